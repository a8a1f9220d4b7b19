#pragma once

// A message from the page to the program: the page runtime loaded, an event on a node, a piece
// of a large paste, or a batch painted. Only the members of the message's type are meaningful; the rest keep their
// defaults.

#include <cstddef>
#include <cstdint>
#include <string>

#include "ui/edit.h"

namespace tagwright::ui {

struct PageMessage {
  enum class Type { ready, click, input, splice, change, scroll, paste_chunk, paste_end, painted };

  Type type = Type::ready;
  // click, input, change, scroll: the node the event is delivered to. For click that is the
  // nearest ancestor-or-self listening to click.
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
  // scroll: scrollTop and clientHeight of the node, and the height of its first child element
  // that is not a spacer (0 when it has none).
  double top = 0.0;
  double height = 0.0;
  double row_height = 0.0;
  // painted: the batch that was applied before the frame ran.
  std::uint64_t seq = 0;

  friend bool operator==(const PageMessage&, const PageMessage&) = default;
};

}  // namespace tagwright::ui
