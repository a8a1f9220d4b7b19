// The diff: makes the last rendered tree match a new one, position by position (lists have no
// keys), and records the edits that bring the page along. A node is patched in place when the
// new one is of the same kind (an element with the same tag, both spacers or neither; the same
// component); otherwise the new node is built, inserted before the old one, and the old one
// removed.

#include <algorithm>
#include <utility>
#include <variant>

#include "ui/overloaded.h"
#include "ui/runtime_impl.h"

namespace tagwright::ui {

using detail::Overloaded;

namespace {

std::size_t index_in_parent(const Mounted& mounted) {
  const auto& siblings = mounted.parent->children;
  const auto it = std::find_if(siblings.begin(), siblings.end(),
                               [&](const auto& sibling) { return sibling.get() == &mounted; });
  return static_cast<std::size_t>(it - siblings.begin());
}

}  // namespace

// Whether `node` can patch `mounted` in place: the same kind of node, an element of the same tag
// (both spacers or neither), the same component.
bool compatible(const Mounted& mounted, const Node& node) {
  using Kind = Mounted::Kind;
  return std::visit(
      Overloaded{
          [&](const Element& e) {
            return mounted.kind == Kind::element && mounted.tag == e.tag() &&
                   mounted.spacer_height.has_value() == e.spacer_height().has_value();
          },
          [&](const Text&) { return mounted.kind == Kind::text; },
          [&](const ComponentCall& c) {
            return mounted.kind == Kind::component && mounted.instance->props != nullptr &&
                   mounted.instance->props->same_component(*c.props);
          },
          [&](const Fragment&) { return mounted.kind == Kind::fragment; },
          [&](const WindowedRows&) { return mounted.kind == Kind::rows; },
      },
      node.content());
}

// The first page node of a subtree, if it has any.
std::optional<NodeId> first_dom(const Mounted& mounted) {
  if (mounted.kind == Mounted::Kind::element || mounted.kind == Mounted::Kind::text) {
    return mounted.id;
  }
  for (const auto& child : mounted.children) {
    if (const auto id = first_dom(*child)) return id;
  }
  return std::nullopt;
}

NodeId Runtime::Impl::dom_parent(const Mounted& mounted) const {
  for (const Mounted* up = mounted.parent; up != nullptr; up = up->parent) {
    if (up->kind == Mounted::Kind::element) return up->id;
  }
  return MOUNT_POINT;
}

// The page node that follows child `index` of `parent` under the same page parent; none means
// the child's nodes go at the end.
std::optional<NodeId> Runtime::Impl::dom_after(const Mounted& parent, std::size_t index) const {
  const Mounted* level = &parent;
  std::size_t position = index;
  while (true) {
    for (std::size_t next = position + 1; next < level->children.size(); ++next) {
      if (const auto id = first_dom(*level->children[next])) return id;
    }
    // Components and fragments have no page node of their own: what follows them follows
    // their last child.
    if (level->kind == Mounted::Kind::element || level->parent == nullptr) return std::nullopt;
    position = index_in_parent(*level);
    level = level->parent;
  }
}

void Runtime::Impl::reconcile_children(Mounted& parent, std::vector<Node>& nodes) {
  auto& children = parent.children;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (i < children.size() && compatible(*children[i], nodes[i])) {
      patch(*children[i], nodes[i]);
    } else if (i < children.size()) {
      auto anchor = first_dom(*children[i]);
      if (!anchor) anchor = dom_after(parent, i);
      std::unique_ptr<Mounted> fresh = create(&parent, nodes[i]);
      attach(*fresh, anchor);
      remove(*children[i]);
      children[i] = std::move(fresh);
    } else {
      children.push_back(create(&parent, nodes[i]));
      attach(*children.back(), dom_after(parent, i));
    }
  }
  while (children.size() > nodes.size()) {
    remove(*children.back());
    children.pop_back();
  }
}

void Runtime::Impl::patch(Mounted& mounted, Node& node) {
  mounted.owner = rendering_;
  std::visit(Overloaded{
                 [&](Element& e) { patch_element(mounted, e); },
                 [&](Text& t) {
                   if (mounted.text != t.content) {
                     emit(edit::SetText{mounted.id, t.content});
                     mounted.text = std::move(t.content);
                   }
                 },
                 [&](ComponentCall& c) {
                   Instance& instance = *mounted.instance;
                   const bool props_changed = !instance.props->same_props(*c.props);
                   if (props_changed) instance.props = std::move(c.props);
                   if (props_changed || instance.dirty) render_instance(instance);
                 },
                 [&](Fragment& f) { reconcile_children(mounted, f.nodes); },
                 [&](WindowedRows& rows) { patch_rows(mounted, rows); },
             },
             node.content());
}

void Runtime::Impl::patch_element(Mounted& mounted, Element& element) {
  patch_attributes(mounted, element);
  patch_controlled(mounted, element);
  patch_listeners(mounted, element);

  // Asked once per request: the element keeps its request while it is rendered again for
  // anything else.
  if (element.focus_request() != 0 && element.focus_request() != mounted.focus_request) emit(edit::Focus{mounted.id});
  mounted.focus_request = element.focus_request();

  reconcile_children(mounted, element.child_nodes());

  if (element.show_row_request() != 0 && element.show_row_request() != mounted.show_row_request) {
    show_row(first_list(mounted), element.row_to_show());
  }
  mounted.show_row_request = element.show_row_request();
}

void Runtime::Impl::patch_attributes(Mounted& mounted, Element& element) {
  for (const auto& attribute : element.attributes()) {
    const auto old = std::find_if(
        mounted.attributes.begin(), mounted.attributes.end(),
        [&](const auto& existing) { return existing.first == attribute.first; });
    if (old == mounted.attributes.end() || old->second != attribute.second) {
      emit(edit::SetAttr{mounted.id, attribute.first, attribute.second});
    }
  }
  for (const auto& [name, value] : mounted.attributes) {
    if (element.attribute(name) == nullptr) emit(edit::RemoveAttr{mounted.id, name});
  }
  mounted.attributes = detail::ElementParts::take_attributes(element);
}

// Controlled properties go out only when the page holds something else; a value the page just
// reported is therefore never sent back. A spacer's height goes out when it changed.
void Runtime::Impl::patch_controlled(Mounted& mounted, Element& element) {
  mounted.rendered_value = detail::ElementParts::take_value(element);
  if (mounted.rendered_value && *mounted.rendered_value != mounted.page_value) {
    mounted.page_value = *mounted.rendered_value;
    emit(edit::SetValue{mounted.id, mounted.page_value});
  }
  mounted.rendered_checked = element.controlled_checked();
  if (mounted.rendered_checked && *mounted.rendered_checked != mounted.page_checked) {
    mounted.page_checked = *mounted.rendered_checked;
    emit(edit::SetChecked{mounted.id, mounted.page_checked});
  }

  if (element.spacer_height() && element.spacer_height() != mounted.spacer_height) {
    emit(edit::SetHeight{mounted.id, *element.spacer_height()});
  }
  mounted.spacer_height = element.spacer_height();
}

// The element listens to the events it has handlers for, and to scroll when it holds a list that
// is windowed now; a listener whose paste limit or keys changed is told again.
void Runtime::Impl::patch_listeners(Mounted& mounted, Element& element) {
  std::vector<EventType> wanted;
  const Handlers& handlers = std::as_const(element).handlers();
  if (handlers.click) wanted.push_back(EventType::click);
  if (handlers.context_menu) wanted.push_back(EventType::contextmenu);
  if (handlers.input) wanted.push_back(EventType::input);
  if (handlers.change) wanted.push_back(EventType::change);
  if (handlers.key) wanted.push_back(EventType::keydown);
  for (const Node& child : element.child_nodes()) {
    const auto* rows = std::get_if<WindowedRows>(&child.content());
    if (rows != nullptr && is_windowed(rows->count, rows->options)) {
      wanted.push_back(EventType::scroll);
      break;
    }
  }
  const bool paste_limit_changed =
      handlers.large_paste && handlers.large_paste_length != mounted.handlers.large_paste_length;
  const bool keys_changed = handlers.key && handlers.keys != mounted.handlers.keys;
  if (handlers.large_paste) wanted.push_back(EventType::paste);
  for (EventType event : wanted) {
    if (std::find(mounted.listening.begin(), mounted.listening.end(), event) ==
            mounted.listening.end() ||
        (event == EventType::paste && paste_limit_changed) || (event == EventType::keydown && keys_changed)) {
      emit(listen_edit(mounted.id, event, handlers));
    }
  }
  for (EventType event : mounted.listening) {
    if (std::find(wanted.begin(), wanted.end(), event) == wanted.end()) {
      emit(edit::Unlisten{mounted.id, event});
    }
  }
  mounted.listening = std::move(wanted);
  mounted.handlers = std::move(element.handlers());
}

namespace {

// <svg> starts the SVG namespace; its descendants stay in it, except below a <foreignObject>.
edit::ElementNamespace namespace_for(const Mounted* parent, const std::string& tag) {
  if (tag == "svg") return edit::ElementNamespace::svg;
  while (parent != nullptr && parent->kind != Mounted::Kind::element) parent = parent->parent;
  if (parent == nullptr || parent->tag == "foreignObject") return edit::ElementNamespace::html;
  return parent->ns;
}

}  // namespace

// Builds the page nodes of a new subtree. Elements get their own children attached at once;
// the subtree's top page nodes are left for the caller to attach.
std::unique_ptr<Mounted> Runtime::Impl::create(Mounted* parent, Node& node) {
  auto mounted = std::make_unique<Mounted>();
  Mounted& m = *mounted;
  m.parent = parent;
  m.owner = rendering_;
  const auto build_detached = [&](std::vector<Node>& nodes) {
    for (Node& child : nodes) m.children.push_back(create(&m, child));
  };
  std::visit(Overloaded{
                 [&](Element& e) {
                   m.kind = Mounted::Kind::element;
                   m.id = next_id_++;
                   m.tag = e.tag();
                   m.ns = namespace_for(parent, m.tag);
                   elements_[m.id] = &m;
                   emit(edit::CreateElement{m.id, m.tag, m.ns});
                   patch_element(m, e);
                 },
                 [&](Text& t) {
                   m.kind = Mounted::Kind::text;
                   m.id = next_id_++;
                   m.text = std::move(t.content);
                   emit(edit::CreateText{m.id, m.text});
                 },
                 [&](ComponentCall& c) {
                   m.kind = Mounted::Kind::component;
                   m.instance = std::make_unique<Instance>();
                   Instance& instance = *m.instance;
                   instance.serial = next_serial_++;
                   instance.name = c.name;
                   instance.props = std::move(c.props);
                   instance.depth = rendering_ != nullptr ? rendering_->depth + 1 : 0;
                   instance.node = &m;
                   instances_[instance.serial] = &instance;
                   render_instance(instance);
                 },
                 [&](Fragment& f) {
                   m.kind = Mounted::Kind::fragment;
                   build_detached(f.nodes);
                 },
                 [&](WindowedRows& rows) {
                   m.kind = Mounted::Kind::rows;
                   m.row_count = rows.count;
                   m.options = rows.options;
                   m.heights.reset(rows.count, rows.options.estimated_row_height);
                   m.window = compute_list_window(m.heights, m.view, rows.options);
                   std::vector<Node> nodes = expand_rows(rows, m.window);
                   build_detached(nodes);
                   m.rows = std::move(rows.row);
                   emit(edit::ListRows{dom_parent(m), m.window.first});
                 },
             },
             node.content());
  return mounted;
}

void Runtime::Impl::attach(Mounted& mounted, std::optional<NodeId> before) {
  if (mounted.kind == Mounted::Kind::element || mounted.kind == Mounted::Kind::text) {
    emit(edit::Insert{dom_parent(mounted), mounted.id, before});
    return;
  }
  for (const auto& child : mounted.children) attach(*child, before);
}

void Runtime::Impl::remove(Mounted& mounted) {
  if (mounted.kind == Mounted::Kind::element || mounted.kind == Mounted::Kind::text) {
    emit(edit::Remove{mounted.id});
  } else {
    for (const auto& child : mounted.children) remove(*child);
  }
  unmount(mounted);
}

// Forgets a subtree: its page ids, its component instances and their reactive values.
void Runtime::Impl::unmount(Mounted& mounted) {
  for (const auto& child : mounted.children) unmount(*child);
  if (mounted.kind == Mounted::Kind::rows) moved_lists_.erase(&mounted);
  if (mounted.kind == Mounted::Kind::element) elements_.erase(mounted.id);
  if (mounted.instance) forget_instance(*mounted.instance);
}

}  // namespace tagwright::ui
