// Mounting the last rendered tree again into a page that holds none of it: the page was loaded
// afresh after its process was lost, while the component instances, their reactive values and
// the trees they rendered live on here. Every node is created again under the ids it already
// has, with its attributes, controlled value and checked state, spacer height and listeners,
// and attached in document order; what the runtime knows the page holds becomes what it sends.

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
      // The new page shows its lists scrolled to the top: the rows go out as they are, and
      // the list renders again once its window no longer matches that position.
      const ListWindow at_top = compute_list_window(mounted.row_count, ScrollMetrics{}, mounted.options);
      if (at_top != mounted.window && mounted.owner != nullptr) mark_dirty(*mounted.owner);
      break;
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
  emit(edit::CreateElement{id, mounted.tag});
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
  for (EventType event : mounted.listening) emit(edit::Listen{id, event});
  // Unknown until the new page reports it.
  mounted.scroll = ScrollMetrics{};
  for (const auto& child : mounted.children) resend(*child);
  emit(edit::Insert{dom_parent(mounted), id, std::nullopt});
}

}  // namespace tagwright::ui
