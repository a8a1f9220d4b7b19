// Mounting the last rendered tree again into a page that holds none of it: the page was loaded
// afresh after its process was lost, while the component instances, their reactive values and
// the trees they rendered live on here. Every node is created again under the ids it already
// has, with its attributes, controlled value and checked state, spacer height and listeners,
// and attached in document order; what the runtime knows the page holds becomes what it sends.
// Lists are scrolled back to the rows that were in view.

#include "ui/runtime_impl.h"

namespace tagwright::ui {

void Runtime::Impl::remount() {
  if (!mounted_) {
    mount();
    return;
  }
  resend(*top_);
  flush();
}

void Runtime::Impl::resend(Mounted& mounted) {
  switch (mounted.kind) {
    case Mounted::Kind::text:
      emit(edit::CreateText{mounted.id, mounted.text});
      emit(edit::Insert{dom_parent(mounted), mounted.id, std::nullopt});
      return;
    case Mounted::Kind::element:
      resend_element(mounted);
      return;
    case Mounted::Kind::rows: {
      // The rows go out as they are, and the new page is asked to scroll the list back to the
      // row the user was looking at (or to its end).
      const NodeId container = dom_parent(mounted);
      emit(edit::ListRows{container, mounted.window.first});
      for (const auto& child : mounted.children) resend(*child);
      if (mounted.view.anchor == ListView::Anchor::row) {
        emit(edit::ScrollToRow{container, mounted.view.row, mounted.view.offset, edit::ScrollToRow::Place::top});
      } else if (mounted.view.anchor == ListView::Anchor::end && mounted.row_count > 0) {
        emit(edit::ScrollToRow{container, mounted.row_count - 1, 0.0, edit::ScrollToRow::Place::nearest});
      }
      mounted.viewport_width = 0.0;
      return;
    }
    case Mounted::Kind::component:
    case Mounted::Kind::fragment:
      break;
  }
  // Components, fragments and rows have no page node: their children go where they would.
  for (const auto& child : mounted.children) resend(*child);
}

void Runtime::Impl::resend_element(Mounted& mounted) {
  const NodeId id = mounted.id;
  emit(edit::CreateElement{id, mounted.tag, mounted.ns});
  for (const auto& [name, value] : mounted.attributes) emit(edit::SetAttr{id, name, value});
  if (mounted.rendered_value) {
    mounted.page_value = *mounted.rendered_value;
    emit(edit::SetValue{id, mounted.page_value});
  } else {
    mounted.page_value.clear();
  }
  if (mounted.rendered_checked) {
    mounted.page_checked = *mounted.rendered_checked;
    emit(edit::SetChecked{id, mounted.page_checked});
  } else {
    mounted.page_checked = false;
  }
  if (mounted.spacer_height) emit(edit::SetHeight{id, *mounted.spacer_height});
  for (EventType event : mounted.listening) emit(listen_edit(id, event, mounted.handlers));
  for (const auto& child : mounted.children) resend(*child);
  emit(edit::Insert{dom_parent(mounted), id, std::nullopt});
}

}  // namespace tagwright::ui
