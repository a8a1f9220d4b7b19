#pragma once

// A message from the page to the program: the page runtime loaded, an event on a node, a piece
// of a large paste, or a batch painted. Only the members of the message's type are meaningful; the rest keep their
// defaults.

#include <cstddef>
#include <cstdint>
#include <string>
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

struct PageMessage {
  enum class Type { ready, click, input, splice, change, scroll, keydown, paste_chunk, paste_end, painted };

  Type type = Type::ready;
  // click, input, change, scroll, keydown: the node the event is delivered to. For click and
  // keydown that is the nearest ancestor-or-self listening to it.
  NodeId id = 0;
  // input: the element's whole current value. splice: the text inserted. paste_chunk: the next
  // piece of the pasted text.
  std::string value{};
  // splice: an input event told as an edit of the value the page last reported (or was sent):
  // `removed` UTF-16 code units from `start` on are replaced by `value`. Sent for large values,
  // so that a keystroke does not carry the whole text.
  std::size_t start = 0;
  std::size_t removed = 0;
  // paste_chunk: where the piece starts in the pasted text (0: a new paste), and the text's whole
  // length, in UTF-16 code units; `start` is shared with splice.
  std::size_t total = 0;
  // change: the checkbox's checked state.
  bool checked = false;
  // scroll
  ScrollReport scroll{};
  // keydown: the key ("ArrowDown", "PageUp", "Home", ...) and how many rows of the list inside
  // the node fit in its viewport (1 when there is none).
  std::string key{};
  std::uint64_t page_rows = 1;
  // painted: the batch that was applied before the frame ran.
  std::uint64_t seq = 0;

  friend bool operator==(const PageMessage&, const PageMessage&) = default;
};

}  // namespace tagwright::ui
