#pragma once

// A message from the page to the program: the page runtime loaded, an event on a node, or a
// batch painted. Only the members of the message's type are meaningful; the rest keep their
// defaults.

#include <cstdint>
#include <string>

#include "ui/edit.h"

namespace tagwright::ui {

struct PageMessage {
  enum class Type { ready, click, input, change, scroll, painted };

  Type type = Type::ready;
  // click, input, change, scroll: the node the event is delivered to. For click that is the
  // nearest ancestor-or-self listening to click.
  NodeId id = 0;
  // input: the element's whole current value.
  std::string value{};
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
