#pragma once

// Components: plain functions of their props, with a type name for diagnostics.
//
//   struct PanelProps {
//     Signal<bool> flag;
//     friend bool operator==(const PanelProps&, const PanelProps&) = default;
//   };
//   Node render_panel(const PanelProps& props);
//   inline constexpr Component<PanelProps> panel{"Tagwright::components::panel", render_panel};
//
//   ... el("div").cls("panels").children(panel({.flag = flag})) ...
//
// A child renders again only when its props compare unequal to those of its last render (by the
// props' operator==) or when a reactive value it read has changed since; otherwise the tree it
// rendered last stands. A child's identity is its position in its parent's tree (no keys): the
// same component at the same position is the same instance, with the same local state.

#include <functional>
#include <memory>
#include <string_view>
#include <utility>

#include "ui/element.h"

namespace tagwright::ui {

// The props of a component that takes none.
struct NoProps {
  friend bool operator==(const NoProps&, const NoProps&) = default;
};

namespace detail {
template <class Props>
class PropsOf final : public ComponentProps {
 public:
  PropsOf(Node (*render)(const Props&), Props props) : render_(render), props_(std::move(props)) {}
  bool same_component(const ComponentProps& other) const override {
    const auto* same = dynamic_cast<const PropsOf*>(&other);
    return same != nullptr && same->render_ == render_;
  }
  bool same_props(const ComponentProps& other) const override {
    return static_cast<const PropsOf&>(other).props_ == props_;
  }
  Node render() const override { return render_(props_); }

 private:
  Node (*render_)(const Props&);
  Props props_;
};
}  // namespace detail

template <class Props>
struct Component {
  // The component's type name, e.g. "Tagwright::components::timeline::timeline_panel".
  std::string_view name;
  Node (*render)(const Props&);

  // This component as a child in a tree, with these props.
  Node operator()(Props props = Props{}) const {
    return Node(ComponentCall{
        name, std::make_shared<const detail::PropsOf<Props>>(render, std::move(props))});
  }
};

// What a Runtime renders at the top: its nodes become the children of the page's body.
struct RootComponent {
  std::string_view name;
  std::function<Node()> render;

  RootComponent(std::string_view name, std::function<Node()> render)
      : name(name), render(std::move(render)) {}
  // A component without props as the root: the application's App.
  RootComponent(const Component<NoProps>& component)  // NOLINT: implicit on purpose
      : name(component.name), render([f = component.render] { return f(NoProps{}); }) {}
};

}  // namespace tagwright::ui
