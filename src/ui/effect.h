#pragma once

// Effects: work a component asks for that is not part of its tree (a window title, a file watch),
// done after the frame that rendered it rather than inside the render.
//
//   use_effect(open_file.get(), [=] { desktop->show_title(open_file.peek()); });

#include <functional>
#include <memory>
#include <optional>
#include <typeinfo>
#include <utility>

#include "ui/signal.h"

namespace tagwright::ui {

namespace detail {
// Queues `effect` to run once the frame that the component rendering now belongs to has been
// sent to the page; dropped if the component is gone by then.
void run_after_frame(std::function<void()> effect);
}  // namespace detail

// A hook: `effect()` runs after the frame of the instance's first render, and after the frame of
// a later render only when `deps` differs (by operator==) from the deps of the last time it ran.
// It runs as a handler does: what it writes is shown at the next frame.
template <class Deps, class F>
void use_effect(const Deps& deps, F&& effect) {
  struct Last {
    std::optional<Deps> deps;
  };
  const detail::HookedSlot hooked =
      detail::use_signal_slot(typeid(Last), [] { return std::make_unique<detail::SignalSlot<Last>>(Last{}); });
  Last& last = static_cast<detail::SignalSlot<Last>&>(hooked.store->write_slot(hooked.id)).value;
  if (last.deps && *last.deps == deps) return;
  last.deps = deps;
  detail::run_after_frame(std::function<void()>(std::forward<F>(effect)));
}

}  // namespace tagwright::ui
