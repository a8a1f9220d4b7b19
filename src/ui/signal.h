#pragma once

// Reactive values. A Signal<T> is a small copyable handle to one value kept by the Runtime.
// Reading it while a component renders subscribes that component; writing it marks every
// subscriber dirty and asks the surface for a frame, so all writes made in one event handler
// show together in the next frame. Two handles are equal when they name the same value.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <string>
#include <typeinfo>
#include <utility>

namespace tagwright::ui {

namespace detail {

struct SignalSlotBase {
  virtual ~SignalSlotBase() = default;
  // Counts the writes: a value's identity for caches keyed on it, cheap whatever the value.
  std::uint64_t version = 0;
};

template <class T>
struct SignalSlot final : SignalSlotBase {
  explicit SignalSlot(T initial) : value(std::move(initial)) {}
  T value;
};

// The part of the Runtime that keeps reactive values; handles reach it through this.
class SignalStore {
 public:
  // The slot of a live value; records a read by the component rendering now, if any.
  virtual SignalSlotBase& read_slot(std::uint64_t id) = 0;
  // The slot of a live value, for writing; no subscription.
  virtual SignalSlotBase& write_slot(std::uint64_t id) = 0;
  // The slot of a live value, for reading without subscribing.
  virtual SignalSlotBase& peek_slot(std::uint64_t id) = 0;
  // After a write: the value's readers are marked dirty and a frame is requested.
  virtual void slot_changed(std::uint64_t id) = 0;
  // A new value that lives as long as the store.
  virtual std::uint64_t add_slot(std::unique_ptr<SignalSlotBase> slot) = 0;

 protected:
  ~SignalStore() = default;
};

struct HookedSlot {
  SignalStore* store;
  std::uint64_t id;
};

// The value behind the next use_signal call of the component rendering now: created by `make`
// on the component's first render, found again by call order afterwards. Calling it outside a
// render, or with a type other than the one this position had before, is a programming error
// and stops the program with a message naming the component.
HookedSlot use_signal_slot(const std::type_info& type,
                           const std::function<std::unique_ptr<SignalSlotBase>()>& make);

// Stops the program: a handle used before it was bound to a value.
[[noreturn]] void unbound_signal();

// Values whose equality costs next to nothing: Signal::set compares them with the value it
// replaces and, when equal, changes nothing and renders no one. Strings and containers are left
// out: comparing a large one on every write would cost more than the render it saves.
template <class T>
struct CheaplyComparable : std::bool_constant<std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_pointer_v<T>> {};
template <class T>
struct CheaplyComparable<std::optional<T>> : CheaplyComparable<T> {};

}  // namespace detail

template <class T>
class Signal {
 public:
  // An unbound handle; it must be assigned from use_signal or Runtime::create_signal before use.
  Signal() = default;
  Signal(detail::SignalStore& store, std::uint64_t id) : store_(&store), id_(id) {}

  // The current value, by reference: no copy of a large value is made. During a render this
  // subscribes the rendering component. The reference holds until the next write.
  const T& get() const { return slot(store().read_slot(id_)).value; }

  // How often the value was written; reading it subscribes like get(). A component that keeps
  // something derived from a large value (use_memo) keys it on this.
  std::uint64_t version() const { return store().read_slot(id_).version; }
  // The current value, by reference, without subscribing whoever renders now: for reads whose
  // change must not render the reader again (a handler's bookkeeping, a value only passed on).
  const T& peek() const { return slot(store().peek_slot(id_)).value; }

  // Replaces the value; its readers render again at the next frame. Writing a number, a flag or
  // an optional of one equal to the value it replaces changes nothing: no version, no render.
  void set(T value) const {
    auto& written = slot(store().write_slot(id_));
    if constexpr (detail::CheaplyComparable<T>::value) {
      if (written.value == value) return;
    }
    written.value = std::move(value);
    ++written.version;
    store_->slot_changed(id_);
  }

  // Edits the value in place with `edit(T&)`; its readers render again at the next frame.
  template <class F>
  void update(F&& edit) const {
    auto& written = slot(store().write_slot(id_));
    std::forward<F>(edit)(written.value);
    ++written.version;
    store_->slot_changed(id_);
  }

  // Tells the value's readers that it changed where no write shows it (the rows behind a list
  // grew): they render again at the next frame, as after a write.
  void notify() const {
    ++store().write_slot(id_).version;
    store_->slot_changed(id_);
  }

  // Identity: the same value of the same runtime, whatever it holds.
  friend bool operator==(const Signal& a, const Signal& b) {
    return a.store_ == b.store_ && a.id_ == b.id_;
  }

 private:
  detail::SignalStore& store() const {
    if (store_ == nullptr) detail::unbound_signal();
    return *store_;
  }
  static detail::SignalSlot<T>& slot(detail::SignalSlotBase& base) {
    return static_cast<detail::SignalSlot<T>&>(base);
  }

  detail::SignalStore* store_ = nullptr;
  std::uint64_t id_ = 0;
};

// A reactive value local to the component instance rendering now (a hook): created with
// `initial` on the instance's first render, the same value on every later render. Hooks are told
// apart by call order, so a component calls its use_signal's in the same order on every render.
// The value lives as long as the instance.
template <class T>
Signal<T> use_signal(T initial) {
  const detail::HookedSlot hooked = detail::use_signal_slot(
      typeid(T), [&]() -> std::unique_ptr<detail::SignalSlotBase> {
        return std::make_unique<detail::SignalSlot<T>>(std::move(initial));
      });
  return Signal<T>(*hooked.store, hooked.id);
}

// A value derived from others, kept by the component instance rendering now (a hook): `compute()`
// runs on the first render and again only when `key` differs from the key of the last time (by
// operator==), so that a large derived value is not rebuilt on renders that did not change its
// inputs. Key it on what it is derived from, e.g. {messages.version(), flag}. The reference holds
// until the next render of the instance.
template <class Key, class F>
const std::invoke_result_t<F&>& use_memo(const Key& key, F&& compute) {
  using Value = std::invoke_result_t<F&>;
  struct Memo {
    std::optional<Key> key;
    Value value{};
  };
  const detail::HookedSlot hooked = detail::use_signal_slot(
      typeid(Memo), [] { return std::make_unique<detail::SignalSlot<Memo>>(Memo{}); });
  Memo& memo = static_cast<detail::SignalSlot<Memo>&>(hooked.store->write_slot(hooked.id)).value;
  if (!memo.key || !(*memo.key == key)) {
    memo.value = compute();
    memo.key = key;
  }
  return memo.value;
}

// use_signal("") holds a std::string, not a pointer.
inline Signal<std::string> use_signal(const char* initial) {
  return use_signal(std::string(initial));
}

}  // namespace tagwright::ui
