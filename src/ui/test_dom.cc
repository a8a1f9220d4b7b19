/*
 * An in-memory page for tests. It applies the runtime's edit batches as a browser would, and tests
 * then query the result and act on it as a user. TestDom keeps each live node in a map by id, with
 * the body at MOUNT_POINT. apply runs a batch's edits in order and throws logic_error on edits a
 * page could not apply: an unknown id, an id created twice, a node inserted into itself, an
 * element in the wrong namespace. Queries parse a small selector language (tags, classes and
 * attributes, joined by spaces) and walk the tree from the body.
 */
#include "ui/test_dom.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <stdexcept>
#include <variant>

#include "ui/overloaded.h"

namespace tagwright::ui {

namespace {

using detail::Overloaded;

// Throws instead of returning, so a test that sent a batch the page could not apply fails at that
// edit.
[[noreturn]] void refuse(const std::string& what) {
  throw std::logic_error("edit the page could not apply: " + what);
}

// Double quotes are escaped because markup always writes attribute values inside double quotes;
// single quotes pass through unchanged.
std::string escape(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// %g drops trailing zeros, so a height of 24.0 prints as "24" and 12.5 as "12.5".
std::string number(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", value);
  return buffer;
}

// One part of a selector: a tag, classes and attributes an element must all have.
struct Compound {
  std::string tag;
  std::vector<std::string> classes;
  std::vector<std::pair<std::string, std::optional<std::string>>> attributes;

  // An empty tag matches any element. An attribute with no value only has to be present; one with
  // a value must equal it exactly. Text nodes never match.
  bool matches(const TestNode& node) const {
    if (node.is_text()) return false;
    if (!tag.empty() && node.tag() != tag) return false;
    for (const auto& name : classes) {
      if (!node.has_class(name)) return false;
    }
    for (const auto& [name, value] : attributes) {
      const auto actual = node.attr(name);
      if (!actual || (value && *actual != *value)) return false;
    }
    return true;
  }
};

bool is_name_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_';
}

// Spaces separate compounds, and runs of spaces are skipped. "ul.rows li[data-row=3]" gives two
// compounds: tag ul with class rows, then tag li with data-row equal to "3". Any other character,
// such as '#' or '>', throws invalid_argument.
std::vector<Compound> parse_selector(std::string_view selector) {
  std::vector<Compound> compounds;
  std::size_t i = 0;
  // Advances i past the name characters at i and throws when there are none, as in ".." or "[=x]".
  const auto name_at = [&]() {
    const std::size_t start = i;
    while (i < selector.size() && is_name_char(selector[i])) ++i;
    if (i == start) throw std::invalid_argument("bad selector: " + std::string(selector));
    return std::string(selector.substr(start, i - start));
  };
  while (i < selector.size()) {
    if (selector[i] == ' ') {
      ++i;
      continue;
    }
    Compound compound;
    if (is_name_char(selector[i])) compound.tag = name_at();
    while (i < selector.size() && selector[i] != ' ') {
      if (selector[i] == '.') {
        ++i;
        compound.classes.push_back(name_at());
      } else if (selector[i] == '[') {
        ++i;
        std::string name = name_at();
        std::optional<std::string> value;
        if (i < selector.size() && selector[i] == '=') {
          ++i;
          // A quoted value ends at the next '"', so it may hold spaces or ']' ([title="a b"]). An
          // unquoted value ends at the first ']'. In both cases i is left on the ']' checked
          // below.
          const bool quoted = i < selector.size() && selector[i] == '"';
          if (quoted) ++i;
          const std::size_t end = selector.find(quoted ? '"' : ']', i);
          if (end == std::string_view::npos) {
            throw std::invalid_argument("bad selector: " + std::string(selector));
          }
          value = std::string(selector.substr(i, end - i));
          i = quoted ? end + 1 : end;
        }
        if (i >= selector.size() || selector[i] != ']') {
          throw std::invalid_argument("bad selector: " + std::string(selector));
        }
        ++i;
        compound.attributes.emplace_back(std::move(name), std::move(value));
      } else {
        throw std::invalid_argument("bad selector: " + std::string(selector));
      }
    }
    compounds.push_back(std::move(compound));
  }
  // A selector made only of spaces yields no compound.
  if (compounds.empty()) throw std::invalid_argument("empty selector");
  return compounds;
}

// Descendant combinators only, so matching the parts from the right against ever higher
// ancestors, each as low as possible, finds a match whenever there is one.
bool matches(const std::vector<Compound>& compounds, const TestNode& node) {
  // The rightmost compound must match the node itself; the earlier ones only need ancestors.
  if (!compounds.back().matches(node)) return false;
  const TestNode* ancestor = node.parent();
  // k runs from size-2 down to 0, so a one-part selector skips the loop. After each match the
  // search moves to that ancestor's parent, so the next compound must match a strictly higher
  // node.
  for (std::size_t k = compounds.size() - 1; k-- > 0;) {
    while (ancestor != nullptr && !compounds[k].matches(*ancestor)) ancestor = ancestor->parent();
    if (ancestor == nullptr) return false;
    ancestor = ancestor->parent();
  }
  return true;
}

// Pre-order walk: each node is visited before its children. The starting node itself is not
// visited.
template <class Visit>
void in_document_order(const TestNode& node, const Visit& visit) {
  for (const TestNode* child : node.child_nodes()) {
    visit(*child);
    in_document_order(*child, visit);
  }
}

// Post-order walk: children come before their parent, so deeper matches are listed first.
template <class Visit>
void children_first(const TestNode& node, const Visit& visit) {
  for (const TestNode* child : node.child_nodes()) {
    children_first(*child, visit);
    visit(*child);
  }
}

}  // namespace

// ---- TestNode

std::optional<std::string> TestNode::attr(std::string_view name) const {
  for (const auto& [existing, value] : attributes_) {
    if (existing == name) return value;
  }
  return std::nullopt;
}

// Splits on single spaces and skips the empty pieces that doubled spaces leave: "a  b" gives {"a",
// "b"}. Once end reaches the size, start passes it and the loop ends.
std::vector<std::string> TestNode::classes() const {
  std::vector<std::string> result;
  const auto value = attr("class");
  if (!value) return result;
  std::size_t start = 0;
  while (start < value->size()) {
    const std::size_t end = std::min(value->find(' ', start), value->size());
    if (end > start) result.push_back(value->substr(start, end - start));
    start = end + 1;
  }
  return result;
}

bool TestNode::has_class(std::string_view name) const {
  const auto all = classes();
  return std::find(all.begin(), all.end(), name) != all.end();
}

// Needs both a keydown listener and the key in the list. keys_ survives Unlisten, so the listener
// check is what turns it off.
bool TestNode::takes_key(std::string_view key) const {
  return listens(EventType::keydown) && std::find(keys_.begin(), keys_.end(), key) != keys_.end();
}

bool TestNode::listens(EventType event) const {
  return std::find(listening_.begin(), listening_.end(), event) != listening_.end();
}

// Elements only. child_nodes also returns text nodes.
std::vector<const TestNode*> TestNode::children() const {
  std::vector<const TestNode*> result;
  for (const TestNode* child : children_) {
    if (!child->is_text()) result.push_back(child);
  }
  return result;
}

std::string TestNode::text_content() const {
  if (is_text_) return data_;
  std::string result;
  for (const TestNode* child : children_) result += child->text_content();
  return result;
}

// Attributes appear in the order they were first set. value, checked and height are set as
// properties, not attributes, and are appended after them; value only when it is non-empty.
std::string TestNode::markup() const {
  if (is_text_) return escape(data_);
  std::string out = "<" + tag_;
  for (const auto& [name, value] : attributes_) out += " " + name + "=\"" + escape(value) + "\"";
  if (!value_.empty()) out += " value=\"" + escape(value_) + "\"";
  if (checked_) out += " checked";
  if (height_) out += " height=\"" + number(*height_) + "\"";
  out += ">";
  for (const TestNode* child : children_) out += child->markup();
  out += "</" + tag_ + ">";
  return out;
}

// ---- TestDom

namespace {

// The namespace a browser draws `tag` in below `parent`.
edit::ElementNamespace namespace_inside(const TestNode& parent, const std::string& tag) {
  // An svg tag always starts the svg namespace. Its descendants stay in svg until a foreignObject,
  // whose children return to html.
  if (tag == "svg") return edit::ElementNamespace::svg;
  if (parent.ns() == edit::ElementNamespace::svg && parent.tag() != "foreignObject") return edit::ElementNamespace::svg;
  return edit::ElementNamespace::html;
}

}  // namespace

// The body has no parent and is the root of every query. It is never matched itself, because walks
// start below it.
TestDom::TestDom() {
  auto body = std::make_unique<TestNode>();
  body->id_ = MOUNT_POINT;
  body->tag_ = "body";
  nodes_.emplace(MOUNT_POINT, std::move(body));
}

const TestNode* TestDom::node(NodeId id) const {
  const auto it = nodes_.find(id);
  return it == nodes_.end() ? nullptr : it->second.get();
}

// Unlike node(), an unknown id throws instead of returning null.
TestNode& TestDom::known(NodeId id) {
  const auto it = nodes_.find(id);
  if (it == nodes_.end()) refuse("unknown node " + std::to_string(id));
  return *it->second;
}

// Takes the node out of its parent's children and clears the link. A node without a parent is left
// as it is.
void TestDom::detach(TestNode& node) {
  if (node.parent_ == nullptr) return;
  auto& siblings = node.parent_->children_;
  siblings.erase(std::find(siblings.begin(), siblings.end(), &node));
  node.parent_ = nullptr;
}

// Drops the node and its whole subtree from the map, clearing each child's parent link on the way.
// It does not detach the node itself; Remove detaches it first.
void TestDom::forget(TestNode& node) {
  for (TestNode* child : node.children_) {
    child->parent_ = nullptr;
    forget(*child);
  }
  nodes_.erase(node.id_);
}

void TestDom::apply(const EditBatch& batch) {
  // A scroll asked for holds for the batch that asks it.
  for (auto& [id, node] : nodes_) node->scroll_request_.reset();
  const auto create = [&](NodeId id) -> TestNode& {
    // MOUNT_POINT is refused explicitly; any id already in the map counts as created twice.
    if (id == MOUNT_POINT || nodes_.count(id) != 0) {
      refuse("node " + std::to_string(id) + " created twice");
    }
    auto node = std::make_unique<TestNode>();
    node->id_ = id;
    return *nodes_.emplace(id, std::move(node)).first->second;
  };
  const auto element = [&](NodeId id) -> TestNode& {
    TestNode& node = known(id);
    if (node.is_text_) refuse("node " + std::to_string(id) + " is a text node");
    return node;
  };
  for (const Edit& op : batch.ops) {
    std::visit(
        Overloaded{
            [&](const edit::CreateElement& e) {
              TestNode& node = create(e.id);
              node.tag_ = e.tag;
              node.ns_ = e.ns;
            },
            [&](const edit::CreateText& e) {
              TestNode& node = create(e.id);
              node.is_text_ = true;
              node.data_ = e.content;
            },
            [&](const edit::SetAttr& e) {
              TestNode& node = element(e.id);
              // An existing attribute is overwritten in place, so markup keeps the order of first
              // setting; a new one is appended.
              for (auto& [name, value] : node.attributes_) {
                if (name == e.name) {
                  value = e.value;
                  return;
                }
              }
              node.attributes_.emplace_back(e.name, e.value);
            },
            [&](const edit::RemoveAttr& e) {
              auto& attributes = element(e.id).attributes_;
              std::erase_if(attributes, [&](const auto& a) { return a.first == e.name; });
            },
            [&](const edit::SetText& e) {
              TestNode& node = known(e.id);
              if (!node.is_text_) refuse("set_text on element " + std::to_string(e.id));
              node.data_ = e.content;
            },
            [&](const edit::SetValue& e) { element(e.id).value_ = e.value; },
            [&](const edit::SetChecked& e) { element(e.id).checked_ = e.checked; },
            [&](const edit::SetHeight& e) { element(e.id).height_ = e.px; },
            [&](const edit::Insert& e) {
              TestNode& parent = element(e.parent);
              TestNode& node = known(e.id);
              // Walks up from the new parent. Meeting the node means it is the parent or one of
              // its ancestors, and inserting it would make a cycle.
              for (const TestNode* up = &parent; up != nullptr; up = up->parent_) {
                if (up == &node) refuse("node " + std::to_string(e.id) + " inserted into itself");
              }
              // An element made as html and inserted under an svg parent other than foreignObject
              // is refused, and so is the opposite case.
              if (!node.is_text_ && node.ns_ != namespace_inside(parent, node.tag_)) {
                refuse("<" + node.tag_ + "> made in the wrong namespace for <" + parent.tag_ + ">");
              }
              // Detaching first lets Insert move an attached node. An insert before the node
              // itself then fails, because the node is no longer among the siblings.
              detach(node);
              auto& siblings = parent.children_;
              // Without a before node, the node is appended as the last child.
              auto position = siblings.end();
              if (e.before) {
                position = std::find(siblings.begin(), siblings.end(), &known(*e.before));
                if (position == siblings.end()) {
                  refuse("node " + std::to_string(*e.before) + " is not a child of " +
                         std::to_string(e.parent));
                }
              }
              siblings.insert(position, &node);
              node.parent_ = &parent;
            },
            [&](const edit::Remove& e) {
              if (e.id == MOUNT_POINT) refuse("the body removed");
              TestNode& node = known(e.id);
              detach(node);
              forget(node);
            },
            [&](const edit::Listen& e) {
              TestNode& node = element(e.id);
              // Repeating a Listen adds no duplicate, but it does replace the paste length and the
              // key list.
              if (!node.listens(e.event)) node.listening_.push_back(e.event);
              if (e.event == EventType::paste) node.large_paste_length_ = e.min_length;
              if (e.event == EventType::keydown) node.keys_ = e.keys;
            },
            [&](const edit::Unlisten& e) {
              std::erase(element(e.id).listening_, e.event);
            },
            [&](const edit::ListRows& e) { element(e.container).list_first_ = e.first; },
            [&](const edit::ScrollToRow& e) { element(e.container).scroll_request_ = e; },
            [&](const edit::Focus& e) { focused_ = element(e.id).id(); },
        },
        op);
  }
}

// Matches come in document order. The body itself is never a candidate.
std::vector<const TestNode*> TestDom::query_all(std::string_view selector) const {
  const std::vector<Compound> compounds = parse_selector(selector);
  std::vector<const TestNode*> result;
  in_document_order(body(), [&](const TestNode& node) {
    if (matches(compounds, node)) result.push_back(&node);
  });
  return result;
}

const TestNode* TestDom::query(std::string_view selector) const {
  const auto all = query_all(selector);
  return all.empty() ? nullptr : all.front();
}

// Every element whose whole text equals `text` matches, including wrappers.
// <li><span>Save</span></li> gives the span, then the li.
std::vector<const TestNode*> TestDom::find_by_text(std::string_view text) const {
  std::vector<const TestNode*> result;
  children_first(body(), [&](const TestNode& node) {
    if (!node.is_text() && node.text_content() == text) result.push_back(&node);
  });
  return result;
}

const TestNode* TestDom::focused() const {
  // Null when nothing has been focused, when the focused node was removed (node() returns null),
  // or when it sits in a subtree detached from the body.
  if (!focused_) return nullptr;
  const TestNode* node = this->node(*focused_);
  // Attached: its chain of parents reaches the body.
  for (const TestNode* up = node; up != nullptr; up = up->parent()) {
    if (up == &body()) return node;
  }
  return nullptr;
}

// Changes the node as the user's typing would, with no edit and nothing sent to the runtime.
// Unknown ids throw.
void TestDom::user_sets_value(NodeId id, std::string value) {
  TestNode& node = known(id);
  node.value_ = std::move(value);
}

void TestDom::user_sets_checked(NodeId id, bool checked) { known(id).checked_ = checked; }

// The text_content of each node, in the order given.
std::vector<std::string> texts(const std::vector<const TestNode*>& nodes) {
  std::vector<std::string> result;
  result.reserve(nodes.size());
  for (const TestNode* node : nodes) result.push_back(node->text_content());
  return result;
}

}  // namespace tagwright::ui
