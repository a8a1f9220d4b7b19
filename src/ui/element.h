#pragma once

// Element trees: what a component's render returns. A Node is an element, a text node, a child
// component, a fragment (a run of nodes with no element of its own) or the windowed rows of a
// list. Text is always a text node: the layer has no way to put markup into the page.
//
//   el("div").cls("panel-header").children(
//       el("h2").text("Timeline"),
//       el("input").attr("type", "checkbox").checked(flag).on_change([=](bool on) { ... }))

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "ui/list_window.h"

namespace tagwright::ui {

class Node;

namespace detail {
struct ElementParts;  // the runtime's way to take a rendered element apart
}

// The keys on_key(handler) takes: moving through a list.
inline const std::vector<std::string>& navigation_keys() {
  static const std::vector<std::string> keys = {"ArrowUp", "ArrowDown", "PageUp", "PageDown", "Home", "End"};
  return keys;
}

// A key pressed while an element (or something inside it) had the focus.
struct KeyPress {
  // The key as the element named it: the key's name ("ArrowDown", "Enter", "Escape", a letter in
  // upper case) after the modifiers held, in the order Ctrl+, Alt+, Shift+, Meta+: "Ctrl+F",
  // "Shift+Enter".
  std::string key;
  // How many rows of the list inside the element fit in its viewport (1 when it holds none).
  std::size_t page_rows = 1;
  // Scrolls row `row` of the list inside the element into view, moving as little as needed, once
  // the next frame is in; does nothing when the element holds no list.
  std::function<void(std::size_t row)> show_row;
};

// What an element does with the events it listens to. An element listens to exactly the events
// it has a handler for.
struct Handlers {
  std::function<void()> click;
  // A right click (or the menu key): the page still opens its own menu afterwards.
  std::function<void()> context_menu;
  // The element's whole current value, as the page reports it.
  std::function<void(const std::string&)> input;
  // The checkbox's checked state.
  std::function<void(bool)> change;
  // The keys in `keys`; the page keeps them from doing what they would do on their own.
  std::function<void(const KeyPress&)> key;
  std::vector<std::string> keys;
  // A paste longer than `large_paste_length` UTF-16 code units, which the page did not put into
  // the element: the whole pasted text (lone surrogates as U+FFFD).
  std::function<void(std::string)> large_paste;
  std::size_t large_paste_length = 0;
};

// The rows of a list, made on demand: only those the list's window shows are ever built.
struct WindowedRows {
  std::size_t count = 0;
  std::function<Node(std::size_t)> row;
  ListWindowOptions options;
};

class Element {
 public:
  // Tags and attribute names that could bring script or other documents into the page (script,
  // iframe, object, embed, base, link, meta; on... handlers, srcdoc) are refused as a misuse of
  // the layer (see misuse.h).
  explicit Element(std::string tag);
  Element(const Element&);
  Element(Element&&) noexcept;
  Element& operator=(const Element&);
  Element& operator=(Element&&) noexcept;
  ~Element();

  // The class attribute, as one text: "tbl-row tbl-timeline-row row-selected".
  Element& cls(std::string classes) &;
  Element&& cls(std::string classes) &&;
  // Any other attribute; setting a name again replaces its value.
  Element& attr(std::string name, std::string value) &;
  Element&& attr(std::string name, std::string value) &&;
  // A controlled input's value (textarea, text input): written to the page only when the element
  // holds something else, so the caret stays put and typed text is not sent back.
  Element& value(std::string value) &;
  Element&& value(std::string value) &&;
  // A controlled checkbox's checked state.
  Element& checked(bool checked) &;
  Element&& checked(bool checked) &&;

  // Appends a text node.
  Element& text(std::string content) &;
  Element&& text(std::string content) &&;
  // Appends children: elements, texts (strings become text nodes), components, fragments.
  Element& child(Node node) &;
  Element&& child(Node node) &&;
  template <class... Nodes>
  Element& children(Nodes&&... nodes) & {
    reserve_children(sizeof...(nodes));
    (child(std::forward<Nodes>(nodes)), ...);
    return *this;
  }
  template <class... Nodes>
  Element&& children(Nodes&&... nodes) && {
    reserve_children(sizeof...(nodes));
    (child(std::forward<Nodes>(nodes)), ...);
    return std::move(*this);
  }

  Element& on_click(std::function<void()> handler) &;
  Element&& on_click(std::function<void()> handler) &&;
  // The element (or something inside it) was right-clicked, or the menu key pressed on it: goes to
  // the nearest ancestor-or-self that has this handler, before the right-click menu appears.
  Element& on_context_menu(std::function<void()> handler) &;
  Element&& on_context_menu(std::function<void()> handler) &&;
  Element& on_input(std::function<void(const std::string&)> handler) &;
  Element&& on_input(std::function<void(const std::string&)> handler) &&;
  Element& on_change(std::function<void(bool)> handler) &;
  Element&& on_change(std::function<void(bool)> handler) &&;
  // The navigation keys (navigation_keys()).
  Element& on_key(std::function<void(const KeyPress&)> handler) &;
  Element&& on_key(std::function<void(const KeyPress&)> handler) &&;
  // The keys named in `keys` (see KeyPress::key). A key goes to the nearest element, from the
  // focused one up, that takes it; with the focus on no element, to a top-level element that
  // takes it.
  Element& on_key(std::vector<std::string> keys, std::function<void(const KeyPress&)> handler) &;
  Element&& on_key(std::vector<std::string> keys, std::function<void(const KeyPress&)> handler) &&;
  // Puts the keyboard focus into the element, selecting a text input's text, when it comes into
  // the page with a `request` other than 0 and again whenever `request` changes.
  Element& focus(std::uint64_t request) &;
  Element&& focus(std::uint64_t request) &&;
  // Scrolls row `row` of the list inside this element into view, moving as little as needed,
  // when `request` (other than 0) differs from the one the element was last rendered with.
  Element& show_row(std::uint64_t request, std::size_t row) &;
  Element&& show_row(std::uint64_t request, std::size_t row) &&;
  // A text input that hands over pastes longer than `min_length` UTF-16 code units instead of
  // holding them: the element keeps its value, and `handler` gets the pasted text. Shorter pastes
  // go into the element as usual (and reach on_input).
  Element& on_large_paste(std::size_t min_length, std::function<void(std::string)> handler) &;
  Element&& on_large_paste(std::size_t min_length, std::function<void(std::string)> handler) &&;

  // Appends the rows of a list of `count` rows; `row(i)` builds row i. This element is the list's
  // scroll container, and the rows should be its first children (the page measures the rows it
  // shows, whatever their heights). Up to options.full_render_limit rows every row is built and
  // nothing else is added; beyond it only the rows in and near the viewport are, between two
  // spacer divs. A row keeps its page node while it stays in the window. `row` is called after the render returns, whenever the window
  // moves: capture by value, never references to locals of the render. Rows may read reactive
  // values (the component renders again when they change) but call no use_signal; a row that
  // needs state of its own is a child component.
  Element& windowed_rows(std::size_t count, std::function<Node(std::size_t)> row,
                         ListWindowOptions options = {}) &;
  Element&& windowed_rows(std::size_t count, std::function<Node(std::size_t)> row,
                          ListWindowOptions options = {}) &&;

  const std::string& tag() const { return tag_; }
  const std::vector<std::pair<std::string, std::string>>& attributes() const {
    return attributes_;
  }
  const std::string* attribute(std::string_view name) const;
  const std::optional<bool>& controlled_checked() const { return checked_; }
  std::uint64_t focus_request() const { return focus_request_; }
  std::uint64_t show_row_request() const { return show_row_request_; }
  std::size_t row_to_show() const { return row_to_show_; }
  const Handlers& handlers() const { return handlers_; }
  Handlers& handlers() { return handlers_; }
  const std::vector<Node>& child_nodes() const { return children_; }
  std::vector<Node>& child_nodes() { return children_; }
  // Set only on the spacers of windowed lists.
  const std::optional<double>& spacer_height() const { return spacer_height_; }

 private:
  friend Element spacer(double px);
  friend struct detail::ElementParts;
  void reserve_children(std::size_t more);

  std::string tag_;
  std::vector<std::pair<std::string, std::string>> attributes_;
  std::optional<std::string> value_;
  std::optional<bool> checked_;
  std::optional<double> spacer_height_;
  std::uint64_t focus_request_ = 0;
  std::uint64_t show_row_request_ = 0;
  std::size_t row_to_show_ = 0;
  Handlers handlers_;
  std::vector<Node> children_;
};

// An element with this tag.
Element el(std::string tag);

// A spacer div of a windowed list: its only content is its height.
Element spacer(double px);

struct Text {
  std::string content;
};

// A run of nodes without an element of their own: they become children of the enclosing element.
// An empty fragment holds a place in the tree and puts nothing in the page.
struct Fragment {
  std::vector<Node> nodes;
};

namespace detail {
// A child component's props, with the component that renders them.
class ComponentProps {
 public:
  virtual ~ComponentProps() = default;
  // Rendered by the same component function.
  virtual bool same_component(const ComponentProps& other) const = 0;
  // Props compare equal; only asked of the same component.
  virtual bool same_props(const ComponentProps& other) const = 0;
  virtual Node render() const = 0;
};
}  // namespace detail

// A child component in a tree: made by calling a Component (ui/component.h).
struct ComponentCall {
  std::string_view name;
  std::shared_ptr<const detail::ComponentProps> props;
};

class Node {
 public:
  using Content = std::variant<Element, Text, ComponentCall, Fragment, WindowedRows>;

  Node(Element element) : content_(std::move(element)) {}
  Node(Text text) : content_(std::move(text)) {}
  // Strings become text nodes.
  Node(std::string text) : content_(Text{std::move(text)}) {}
  Node(std::string_view text) : content_(Text{std::string(text)}) {}
  Node(const char* text) : content_(Text{std::string(text)}) {}
  Node(ComponentCall call) : content_(std::move(call)) {}
  Node(Fragment fragment) : content_(std::move(fragment)) {}
  Node(WindowedRows rows) : content_(std::move(rows)) {}

  const Content& content() const { return content_; }
  Content& content() { return content_; }

 private:
  Content content_;
};

// A text node.
inline Node text(std::string content) { return Node(Text{std::move(content)}); }

// The nodes in order, with no element of their own.
template <class... Nodes>
Node fragment(Nodes&&... nodes) {
  Fragment f;
  f.nodes.reserve(sizeof...(nodes));
  (f.nodes.emplace_back(std::forward<Nodes>(nodes)), ...);
  return Node(std::move(f));
}

// Nothing, holding its place: for parts of a tree shown only sometimes, so that the nodes after
// them keep their positions.
inline Node nothing() { return Node(Fragment{}); }

// `node` when `shown`, else nothing().
inline Node when(bool shown, Node node) { return shown ? std::move(node) : nothing(); }

}  // namespace tagwright::ui
