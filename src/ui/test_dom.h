#pragma once

// An in-memory DOM that applies edit batches the way the page runtime does, for tests that run
// with no window. An edit the page could not apply (an unknown id, a node inserted into itself,
// a "before" that is not a child of the parent) throws std::logic_error, so a faulty diff fails
// the test that produced it. So does an element in the wrong namespace for its parent (HTML
// inside SVG, SVG other than <svg> inside HTML), which a browser would not draw.

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/edit.h"

namespace tagwright::ui {

class TestNode {
 public:
  NodeId id() const { return id_; }
  bool is_text() const { return is_text_; }
  // The element's tag; empty for a text node.
  const std::string& tag() const { return tag_; }
  // The namespace the element was made in.
  edit::ElementNamespace ns() const { return ns_; }
  // A text node's content.
  const std::string& data() const { return data_; }

  const std::vector<std::pair<std::string, std::string>>& attributes() const {
    return attributes_;
  }
  std::optional<std::string> attr(std::string_view name) const;
  // The class attribute split at spaces.
  std::vector<std::string> classes() const;
  bool has_class(std::string_view name) const;

  // The properties of controlled inputs, as the page would hold them.
  const std::string& value() const { return value_; }
  bool checked() const { return checked_; }
  // style.height of a spacer, when set.
  std::optional<double> height() const { return height_; }
  bool listens(EventType event) const;
  // Whether the element listens to keydown and takes `key` ("ArrowDown", "Ctrl+F").
  bool takes_key(std::string_view key) const;
  // A list's scroll container: the row its first rendered row stands for, and the scroll the
  // program asked of it with the last batch.
  std::optional<std::uint64_t> list_first() const { return list_first_; }
  const std::optional<edit::ScrollToRow>& scroll_request() const { return scroll_request_; }
  // A paste listener's length from which it takes pastes over.
  std::size_t large_paste_length() const { return large_paste_length_; }

  const TestNode* parent() const { return parent_; }
  const std::vector<TestNode*>& child_nodes() const { return children_; }
  // The children that are elements.
  std::vector<const TestNode*> children() const;
  // The texts of every text node below, in document order.
  std::string text_content() const;

  // The subtree as markup with every text escaped, for failure messages and whole-tree checks.
  // Properties and spacer heights appear as pseudo-attributes: value=, checked, height=.
  std::string markup() const;

 private:
  friend class TestDom;

  NodeId id_ = 0;
  bool is_text_ = false;
  std::string tag_;
  edit::ElementNamespace ns_ = edit::ElementNamespace::html;
  std::string data_;
  std::vector<std::pair<std::string, std::string>> attributes_;
  std::string value_;
  bool checked_ = false;
  std::optional<double> height_;
  std::vector<EventType> listening_;
  std::vector<std::string> keys_;
  std::optional<std::uint64_t> list_first_;
  std::optional<edit::ScrollToRow> scroll_request_;
  std::size_t large_paste_length_ = 0;
  TestNode* parent_ = nullptr;
  std::vector<TestNode*> children_;
};

class TestDom {
 public:
  TestDom();

  void apply(const EditBatch& batch);

  // The mount point, id 0.
  const TestNode& body() const { return *nodes_.at(MOUNT_POINT); }
  // A node the page knows (attached or not); null for an unknown id.
  const TestNode* node(NodeId id) const;
  // Nodes the page knows, the body included.
  std::size_t known_nodes() const { return nodes_.size(); }
  // The element a batch last put the focus into, while it is in the page; else null.
  const TestNode* focused() const;

  // Elements under the body that match a selector, in document order. Selectors are compound
  // parts separated by spaces (descendant): a tag, .class, [attr] and [attr=value] (the value
  // may be quoted), e.g. ".tbl-body div.tbl-row span" or "input[type=checkbox]".
  std::vector<const TestNode*> query_all(std::string_view selector) const;
  // The first match, or null.
  const TestNode* query(std::string_view selector) const;
  // Elements under the body whose own text content is exactly `text`, innermost first.
  std::vector<const TestNode*> find_by_text(std::string_view text) const;

  // What a user does in the page before the page reports it.
  void user_sets_value(NodeId id, std::string value);
  void user_sets_checked(NodeId id, bool checked);

 private:
  TestNode& known(NodeId id);
  void detach(TestNode& node);
  void forget(TestNode& node);

  std::map<NodeId, std::unique_ptr<TestNode>> nodes_;
  std::optional<NodeId> focused_;
};

// The text content of each node, in order.
std::vector<std::string> texts(const std::vector<const TestNode*>& nodes);

}  // namespace tagwright::ui
