#pragma once

// The edits one frame makes to the page: what the diff produces, what the page runtime (and the
// test renderer's in-memory DOM) applies. Nodes are addressed by ids the Runtime chooses: positive,
// never reused in a session; id 0 is the mount point, the page's body.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tagwright::ui {

using NodeId = std::uint64_t;
inline constexpr NodeId MOUNT_POINT = 0;

enum class EventType { click, input, change, scroll, keydown, paste, contextmenu };

// "click", "input", "change", "scroll", "keydown", "paste", "contextmenu".
std::string_view event_name(EventType type);

namespace edit {

// The namespace an element is made in: <svg> and every element inside it are SVG (drawn, not laid
// out as HTML), apart from the HTML inside a <foreignObject>.
enum class ElementNamespace { html, svg };

// Create an element, not yet attached.
struct CreateElement {
  NodeId id;
  std::string tag;
  ElementNamespace ns = ElementNamespace::html;
  friend bool operator==(const CreateElement&, const CreateElement&) = default;
};
// Create a text node, not yet attached.
struct CreateText {
  NodeId id;
  std::string content;
  friend bool operator==(const CreateText&, const CreateText&) = default;
};
// Set an attribute (class is an attribute like any other).
struct SetAttr {
  NodeId id;
  std::string name;
  std::string value;
  friend bool operator==(const SetAttr&, const SetAttr&) = default;
};
struct RemoveAttr {
  NodeId id;
  std::string name;
  friend bool operator==(const RemoveAttr&, const RemoveAttr&) = default;
};
// Replace a text node's content.
struct SetText {
  NodeId id;
  std::string content;
  friend bool operator==(const SetText&, const SetText&) = default;
};
// A controlled input's value; the page writes it only when the element holds something else.
struct SetValue {
  NodeId id;
  std::string value;
  friend bool operator==(const SetValue&, const SetValue&) = default;
};
// A controlled checkbox's checked state.
struct SetChecked {
  NodeId id;
  bool checked;
  friend bool operator==(const SetChecked&, const SetChecked&) = default;
};
// element.style.height in pixels: the spacers of windowed lists, the only style ever set.
struct SetHeight {
  NodeId id;
  double px;
  friend bool operator==(const SetHeight&, const SetHeight&) = default;
};
// Attach (or move) `id` as a child of `parent`, before `before` (none: append).
struct Insert {
  NodeId parent;
  NodeId id;
  std::optional<NodeId> before;
  friend bool operator==(const Insert&, const Insert&) = default;
};
// Detach a node; the page forgets it and every id below it.
struct Remove {
  NodeId id;
  friend bool operator==(const Remove&, const Remove&) = default;
};
struct Listen {
  NodeId id;
  EventType event;
  // paste: the page takes over only pastes longer than this many UTF-16 code units; shorter
  // ones go into the element as usual.
  std::size_t min_length = 0;
  // keydown: the keys the page hands over (KeyPress::key names them).
  std::vector<std::string> keys{};
  friend bool operator==(const Listen&, const Listen&) = default;
};
struct Unlisten {
  NodeId id;
  EventType event;
  friend bool operator==(const Unlisten&, const Unlisten&) = default;
};
// Once the batch is in, put the keyboard focus into the element (and select a text input's text).
struct Focus {
  NodeId id;
  friend bool operator==(const Focus&, const Focus&) = default;
};
// The rows of a list in `container` start at row `first`: the page counts rows from there when
// it measures them and says which one is in view.
struct ListRows {
  NodeId container;
  std::uint64_t first;
  friend bool operator==(const ListRows&, const ListRows&) = default;
};
// Once the batch is in, scroll `container` so that row `row` is where `place` says.
struct ScrollToRow {
  enum class Place {
    top,      // its top `offset` px below the viewport's top
    nearest,  // fully in view, moving as little as needed
  };
  NodeId container;
  std::uint64_t row;
  double offset;
  Place place;
  // The page's scroll report this answers: when the page has reported since (the user scrolled on
  // while this was on its way), the scroll is stale and the page drops it. 0: never dropped.
  std::uint64_t answers_report = 0;
  friend bool operator==(const ScrollToRow&, const ScrollToRow&) = default;
};

}  // namespace edit

using Edit = std::variant<edit::CreateElement, edit::CreateText, edit::SetAttr, edit::RemoveAttr,
                          edit::SetText, edit::SetValue, edit::SetChecked, edit::SetHeight,
                          edit::Insert, edit::Remove, edit::Listen, edit::Unlisten,
                          edit::ListRows, edit::ScrollToRow, edit::Focus>;

// One frame's edits, applied in order. `seq` counts the batches of a Runtime up from 1.
struct EditBatch {
  std::uint64_t seq = 0;
  std::vector<Edit> ops;
};

}  // namespace tagwright::ui
