/*
 * Builds Element values for render trees and refuses tags and attribute names that could bring
 * script or other documents into the page. The tag is checked once, at construction; each
 * attribute name is checked whenever it is set. Every setter comes as a pair: the & form changes
 * the element and returns it, and the && form calls the & form, then moves the element out. That
 * lets a chain on a temporary, such as el("div").cls("x").text("y"), end as an rvalue that a Node
 * takes by move.
 */
#include "ui/element.h"

#include <array>
#include <string>

#include "ui/misuse.h"

namespace tagwright::ui {

namespace {

// Elements that would load or run something other than our own page.
constexpr std::array<std::string_view, 8> REFUSED_TAGS = {
    "script", "iframe", "frame", "object", "embed", "base", "link", "meta"};

// Folds only ASCII A to Z; other bytes must match exactly. Texts of different lengths are never
// equal, so "SCRIPT" matches "script" but "scripts" does not.
bool equals_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// An empty tag is refused first. Each refused name is then compared ignoring case, so "IFrame" is
// refused too.
void check_tag(std::string_view tag) {
  if (tag.empty()) misuse("an element needs a tag");
  for (std::string_view refused : REFUSED_TAGS) {
    if (equals_ignoring_case(tag, refused)) {
      misuse("elements <" + std::string(tag) + "> are not allowed");
    }
  }
}

// on... attributes are script; srcdoc is a whole document.
void check_attribute(std::string_view name) {
  if (name.empty()) misuse("an attribute needs a name");
  // The first two letters alone decide, in any case: "onclick", "OnLoad" and every other name
  // starting with "on" are refused.
  if (name.size() >= 2 && equals_ignoring_case(name.substr(0, 2), "on")) {
    misuse("event handler attribute " + std::string(name) +
                                " is not allowed: use on_click, on_input or on_change");
  }
  if (equals_ignoring_case(name, "srcdoc")) {
    misuse("attribute srcdoc is not allowed");
  }
}

}  // namespace

// The tag is checked before the element is used, so every Element, including one made by el(), has
// passed check_tag.
Element::Element(std::string tag) : tag_(std::move(tag)) { check_tag(tag_); }
Element::Element(const Element&) = default;
Element::Element(Element&&) noexcept = default;
Element& Element::operator=(const Element&) = default;
Element& Element::operator=(Element&&) noexcept = default;
Element::~Element() = default;

// Goes through attr, so a second call replaces the whole class text rather than adding classes to
// it.
Element& Element::cls(std::string classes) & { return attr("class", std::move(classes)); }
// Inside the call *this is an lvalue, so the & overload runs; the result is then moved out for the
// rest of the chain.
Element&& Element::cls(std::string classes) && { return std::move(cls(std::move(classes))); }

// Checks the name before storing anything. A name already present, compared exactly and
// case-sensitively, keeps its position and takes the new value. A new name is appended, so
// attributes keep the order they were first set.
Element& Element::attr(std::string name, std::string value) & {
  check_attribute(name);
  for (auto& [existing, old_value] : attributes_) {
    if (existing == name) {
      old_value = std::move(value);
      return *this;
    }
  }
  attributes_.emplace_back(std::move(name), std::move(value));
  return *this;
}
Element&& Element::attr(std::string name, std::string value) && {
  return std::move(attr(std::move(name), std::move(value)));
}

// Held as an optional, so an empty text still makes the input controlled, unlike a value never
// given.
Element& Element::value(std::string value) & {
  value_ = std::move(value);
  return *this;
}
Element&& Element::value(std::string value) && { return std::move(this->value(std::move(value))); }

Element& Element::checked(bool checked) & {
  checked_ = checked;
  return *this;
}
Element&& Element::checked(bool checked) && { return std::move(this->checked(checked)); }

// Each call appends a separate text node; two calls never merge into one node.
Element& Element::text(std::string content) & { return child(Text{std::move(content)}); }
Element&& Element::text(std::string content) && { return std::move(text(std::move(content))); }

// Grows capacity by the count children() is about to append, so a variadic call reallocates at
// most once.
void Element::reserve_children(std::size_t more) { children_.reserve(children_.size() + more); }

Element& Element::child(Node node) & {
  children_.push_back(std::move(node));
  return *this;
}
Element&& Element::child(Node node) && { return std::move(child(std::move(node))); }

// One handler per event: a later call replaces the earlier handler.
Element& Element::on_click(std::function<void()> handler) & {
  handlers_.click = std::move(handler);
  return *this;
}
Element&& Element::on_click(std::function<void()> handler) && {
  return std::move(on_click(std::move(handler)));
}

Element& Element::on_context_menu(std::function<void()> handler) & {
  handlers_.context_menu = std::move(handler);
  return *this;
}
Element&& Element::on_context_menu(std::function<void()> handler) && {
  return std::move(on_context_menu(std::move(handler)));
}

Element& Element::on_input(std::function<void(const std::string&)> handler) & {
  handlers_.input = std::move(handler);
  return *this;
}
Element&& Element::on_input(std::function<void(const std::string&)> handler) && {
  return std::move(on_input(std::move(handler)));
}

Element& Element::on_change(std::function<void(bool)> handler) & {
  handlers_.change = std::move(handler);
  return *this;
}
Element&& Element::on_change(std::function<void(bool)> handler) && {
  return std::move(on_change(std::move(handler)));
}

// Takes its own copy of the shared navigation key list.
Element& Element::on_key(std::function<void(const KeyPress&)> handler) & {
  return on_key(navigation_keys(), std::move(handler));
}
Element&& Element::on_key(std::function<void(const KeyPress&)> handler) && {
  return std::move(on_key(std::move(handler)));
}
// The key list is replaced, not merged, together with the handler.
Element& Element::on_key(std::vector<std::string> keys, std::function<void(const KeyPress&)> handler) & {
  handlers_.key = std::move(handler);
  handlers_.keys = std::move(keys);
  return *this;
}
Element&& Element::on_key(std::vector<std::string> keys, std::function<void(const KeyPress&)> handler) && {
  return std::move(on_key(std::move(keys), std::move(handler)));
}

Element& Element::focus(std::uint64_t request) & {
  focus_request_ = request;
  return *this;
}
Element&& Element::focus(std::uint64_t request) && { return std::move(focus(request)); }

// The request and the row are stored together; only the last call counts.
Element& Element::show_row(std::uint64_t request, std::size_t row) & {
  show_row_request_ = request;
  row_to_show_ = row;
  return *this;
}
Element&& Element::show_row(std::uint64_t request, std::size_t row) && { return std::move(show_row(request, row)); }

Element& Element::on_large_paste(std::size_t min_length, std::function<void(std::string)> handler) & {
  handlers_.large_paste = std::move(handler);
  handlers_.large_paste_length = min_length;
  return *this;
}
Element&& Element::on_large_paste(std::size_t min_length, std::function<void(std::string)> handler) && {
  return std::move(on_large_paste(min_length, std::move(handler)));
}

// However large count is, the list takes a single child position. No row is built here.
Element& Element::windowed_rows(std::size_t count, std::function<Node(std::size_t)> row,
                                ListWindowOptions options) & {
  return child(WindowedRows{count, std::move(row), options});
}
Element&& Element::windowed_rows(std::size_t count, std::function<Node(std::size_t)> row,
                                 ListWindowOptions options) && {
  return std::move(windowed_rows(count, std::move(row), options));
}

// Exact, case-sensitive match. The pointer points into attributes_, so an attr call that appends
// may leave it dangling.
const std::string* Element::attribute(std::string_view name) const {
  for (const auto& [existing, value] : attributes_) {
    if (existing == name) return &value;
  }
  return nullptr;
}

Element el(std::string tag) { return Element(std::move(tag)); }

// A friend, because spacer_height_ is private. The div has no attributes or children, only its
// height.
Element spacer(double px) {
  Element e("div");
  e.spacer_height_ = px;
  return e;
}

}  // namespace tagwright::ui
