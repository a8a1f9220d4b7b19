#pragma once

// A message from the page to the program: the page runtime loaded, an event on a node, a piece
// of a large paste, or a batch painted.

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "ui/edit.h"

namespace tagwright::ui {

// What the page says of a windowed list's scroll container after the user scrolled it or a
// batch changed it.
struct ScrollReport {
  // Where the viewport's top lies.
  enum class At {
    row,            // on rendered row `row`, whose top is `offset` px from the viewport's top
    top_spacer,     // in the spacer above the rows, `fraction` of the way down it
    bottom_spacer,  // in the spacer below the rows, `fraction` of the way down it
  };
  double top = 0.0;  // scrollTop
  double viewport_height = 0.0;
  double viewport_width = 0.0;
  // The rows the page shows: `first` and the measured height of each, in order.
  std::uint64_t first = 0;
  std::vector<double> heights{};
  At at = At::row;
  std::uint64_t row = 0;
  double offset = 0.0;
  double fraction = 0.0;
  // Scrolled as far down as it goes.
  bool at_end = false;
  // The report's number, counting up from 1 in the page.
  std::uint64_t number = 0;

  friend bool operator==(const ScrollReport&, const ScrollReport&) = default;
};

// The messages, one struct per type. Events on a node name it by `id`: for click, contextmenu and
// keydown that is the nearest ancestor-or-self listening to it.
namespace page_message {

// The page runtime loaded and is ready for its first batch.
struct Ready {
  friend bool operator==(const Ready&, const Ready&) = default;
};
// The page applied batch `seq` and the frame after it ran.
struct Painted {
  std::uint64_t seq = 0;
  friend bool operator==(const Painted&, const Painted&) = default;
};
struct Click {
  NodeId id = 0;
  friend bool operator==(const Click&, const Click&) = default;
};
// A right click, sent before the page's own menu opens.
struct ContextMenu {
  NodeId id = 0;
  friend bool operator==(const ContextMenu&, const ContextMenu&) = default;
};
// The element's whole current value.
struct Input {
  NodeId id = 0;
  std::string value{};
  friend bool operator==(const Input&, const Input&) = default;
};
// An input event told as an edit of the value the page last reported (or was sent): `removed`
// UTF-16 code units from `start` on are replaced by `text`. Sent for large values, so that a
// keystroke does not carry the whole text.
struct Splice {
  NodeId id = 0;
  std::size_t start = 0;
  std::size_t removed = 0;
  std::string text{};
  friend bool operator==(const Splice&, const Splice&) = default;
};
// A checkbox's checked state.
struct Change {
  NodeId id = 0;
  bool checked = false;
  friend bool operator==(const Change&, const Change&) = default;
};
struct Scroll {
  NodeId id = 0;
  ScrollReport report{};
  friend bool operator==(const Scroll&, const Scroll&) = default;
};
// The key ("ArrowDown", "PageUp", "Home", ...) and how many rows of the list inside the node fit
// in its viewport (1 when there is none).
struct KeyDown {
  NodeId id = 0;
  std::string key{};
  std::uint64_t page_rows = 1;
  friend bool operator==(const KeyDown&, const KeyDown&) = default;
};
// The next piece of a large paste: where it starts in the pasted text (0: a new paste) and the
// text's whole length, in UTF-16 code units.
struct PasteChunk {
  NodeId id = 0;
  std::size_t start = 0;
  std::size_t total = 0;
  std::string text{};
  friend bool operator==(const PasteChunk&, const PasteChunk&) = default;
};
// The last piece of a large paste has been sent.
struct PasteEnd {
  NodeId id = 0;
  friend bool operator==(const PasteEnd&, const PasteEnd&) = default;
};

}  // namespace page_message

using PageMessage = std::variant<page_message::Ready, page_message::Painted, page_message::Click,
                                 page_message::ContextMenu, page_message::Input, page_message::Splice, page_message::Change,
                                 page_message::Scroll, page_message::KeyDown, page_message::PasteChunk,
                                 page_message::PasteEnd>;

}  // namespace tagwright::ui
