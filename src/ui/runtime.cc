#include "ui/runtime.h"

#include <algorithm>

#include "ui/misuse.h"
#include "ui/overloaded.h"
#include "ui/runtime_impl.h"
#include "ui/utf16_splice.h"

namespace tagwright::ui {

namespace {

// Runtimes are single-threaded; these say which one is at work on this thread.
thread_local Runtime::Impl* t_active = nullptr;  // during a render or a handler

// Asks the page for the next piece of a large paste.
constexpr std::string_view PASTE_MORE_SCRIPT = "tagwright.pasteMore()";

// Marks `impl` active for the lifetime of the guard.
class ActiveScope {
 public:
  explicit ActiveScope(Runtime::Impl* impl) : previous_(t_active) { t_active = impl; }
  ~ActiveScope() { t_active = previous_; }
  ActiveScope(const ActiveScope&) = delete;
  ActiveScope& operator=(const ActiveScope&) = delete;

 private:
  Runtime::Impl* previous_;
};

}  // namespace

// ---- Runtime::Impl: instances, reactive values, frames, events

Runtime::Impl::Impl(Surface& surface, RootComponent root)
    : surface_(surface), root_(std::move(root)) {}

Runtime::Impl::~Impl() {
  stop_jobs();
  if (top_) unmount(*top_);
  if (t_active == this) t_active = nullptr;
}

Runtime::Impl& Runtime::Impl::active(std::string_view caller) {
  if (t_active == nullptr) misuse(std::string(caller) + " called outside a component's render or handler");
  return *t_active;
}

void Runtime::Impl::mount() {
  if (mounted_) return;
  ActiveScope scope(this);
  mounted_ = true;
  top_ = std::make_unique<Mounted>();
  top_->kind = Mounted::Kind::component;
  top_->instance = std::make_unique<Instance>();
  Instance& root = *top_->instance;
  root.serial = next_serial_++;
  root.name = root_.name;
  root.node = top_.get();
  instances_[root.serial] = &root;
  render_instance(root);
  attach(*top_, std::nullopt);
  flush();
  run_effects();
}

void Runtime::Impl::render_frame() {
  frame_requested_ = false;
  if (!mounted_) return;
  ActiveScope scope(this);
  std::vector<Instance*> dirty;
  for (std::uint64_t serial : dirty_) {
    const auto it = instances_.find(serial);
    if (it != instances_.end() && it->second->dirty) dirty.push_back(it->second);
  }
  dirty_.clear();
  std::sort(dirty.begin(), dirty.end(),
            [](const Instance* a, const Instance* b) {
              return a->depth != b->depth ? a->depth < b->depth : a->serial < b->serial;
            });
  dirty.erase(std::unique(dirty.begin(), dirty.end()), dirty.end());
  // Ancestors come first; rendering one may re-render or remove a descendant listed later, so
  // each is looked up again before it renders.
  std::vector<std::uint64_t> serials;
  serials.reserve(dirty.size());
  for (const Instance* instance : dirty) serials.push_back(instance->serial);
  for (std::uint64_t serial : serials) {
    const auto it = instances_.find(serial);
    if (it != instances_.end() && it->second->dirty) render_instance(*it->second);
  }
  // Lists the page scrolled: their rows follow, their components do not render again.
  const std::vector<Mounted*> moved(moved_lists_.begin(), moved_lists_.end());
  moved_lists_.clear();
  for (Mounted* list : moved) rewindow(*list);
  flush();
  run_effects();
}

void Runtime::Impl::render_instance(Instance& instance) {
  Instance* const outer = rendering_;
  rendering_ = &instance;
  instance.dirty = false;
  instance.next_hook = 0;
  unsubscribe(instance);
  if (const auto counted = render_counts_.find(instance.name); counted != render_counts_.end()) {
    ++counted->second;
  } else {
    render_counts_.emplace(std::string(instance.name), 1);
  }
  Node output = instance.props ? instance.props->render() : root_.render();
  // The output is reconciled while this component is still the one rendering, so that the rows
  // of its windowed lists, made now, subscribe it to what they read.
  Mounted& node = *instance.node;
  if (node.children.empty()) {
    // The first render builds a subtree that whoever created the instance attaches.
    node.children.push_back(create(&node, output));
  } else {
    std::vector<Node> nodes;
    nodes.push_back(std::move(output));
    reconcile_children(node, nodes);
  }
  rendering_ = outer;
}

void Runtime::Impl::unsubscribe(Instance& instance) {
  for (std::uint64_t id : instance.reads) {
    const auto it = slots_.find(id);
    if (it != slots_.end()) it->second.readers.erase(instance.serial);
  }
  instance.reads.clear();
}

void Runtime::Impl::forget_instance(Instance& instance) {
  unsubscribe(instance);
  for (const Instance::Hook& hook : instance.hooks) slots_.erase(hook.slot);
  instances_.erase(instance.serial);
  if (rendering_ == &instance) rendering_ = nullptr;
}

void Runtime::Impl::mark_dirty(Instance& instance) {
  if (instance.dirty) return;
  instance.dirty = true;
  dirty_.push_back(instance.serial);
  request_frame();
}

void Runtime::Impl::request_frame() {
  if (frame_requested_ || !mounted_) return;
  frame_requested_ = true;
  surface_.request_frame();
}

void Runtime::Impl::flush() {
  if (batch_.ops.empty()) return;
  // Clicks reach the program within a few frames of the page drawing a row.
  std::erase_if(retired_, [&](const auto& entry) { return entry.second.seq + 8 < seq_; });
  batch_.seq = ++seq_;
  EditBatch batch = std::move(batch_);
  batch_ = EditBatch{};
  surface_.apply(batch);
}

void Runtime::Impl::run_after_frame(std::function<void()> effect) {
  if (rendering_ == nullptr) misuse("use_effect called outside a component's render");
  effects_.emplace_back(rendering_->serial, std::move(effect));
}

void Runtime::Impl::run_effects() {
  // An effect may write values and so queue a frame; its own effects wait for that frame.
  for (auto& [serial, effect] : std::exchange(effects_, {})) {
    if (instances_.contains(serial)) effect();
  }
}

Runtime::Impl::Slot& Runtime::Impl::live_slot(std::uint64_t id, const char* what) {
  const auto it = slots_.find(id);
  if (it == slots_.end()) {
    misuse(std::string(what) + " a reactive value whose component is gone (or an unbound handle)");
  }
  return it->second;
}

detail::SignalSlotBase& Runtime::Impl::read_slot(std::uint64_t id) {
  Slot& slot = live_slot(id, "read of");
  if (rendering_ != nullptr) {
    slot.readers.insert(rendering_->serial);
    rendering_->reads.insert(id);
  }
  return *slot.value;
}

detail::SignalSlotBase& Runtime::Impl::write_slot(std::uint64_t id) {
  return *live_slot(id, "write to").value;
}

detail::SignalSlotBase& Runtime::Impl::peek_slot(std::uint64_t id) {
  return *live_slot(id, "read of").value;
}

void Runtime::Impl::slot_changed(std::uint64_t id) {
  const auto it = slots_.find(id);
  if (it == slots_.end()) return;
  for (std::uint64_t serial : it->second.readers) {
    const auto reader = instances_.find(serial);
    if (reader != instances_.end()) mark_dirty(*reader->second);
  }
}

std::uint64_t Runtime::Impl::add_slot(std::unique_ptr<detail::SignalSlotBase> slot) {
  const std::uint64_t id = next_slot_++;
  slots_[id].value = std::move(slot);
  return id;
}

detail::HookedSlot Runtime::Impl::use_signal_slot(
    const std::type_info& type,
    const std::function<std::unique_ptr<detail::SignalSlotBase>()>& make) {
  if (rendering_ == nullptr) misuse("use_signal called outside a component's render");
  Instance& instance = *rendering_;
  if (&instance == building_rows_of_) {
    misuse("use_signal called while building a row of " + std::string(instance.name) +
           ": rows are built whenever the list's window moves, so they cannot hold hooks");
  }
  const std::size_t position = instance.next_hook++;
  if (position < instance.hooks.size()) {
    const Instance::Hook& hook = instance.hooks[position];
    if (*hook.type != type) {
      misuse("use_signal number " + std::to_string(position + 1) + " of " +
             std::string(instance.name) +
             " changed its type between renders: hooks must be called in the same order");
    }
    return {this, hook.slot};
  }
  const std::uint64_t id = add_slot(make());
  instance.hooks.push_back({&type, id});
  return {this, id};
}

void Runtime::Impl::deliver(const PageMessage& message) {
  // Ready and painted are the host's; every other message is an event on a node.
  const std::optional<NodeId> id = std::visit(
      [](const auto& m) -> std::optional<NodeId> {
        if constexpr (requires { m.id; }) return m.id;
        return std::nullopt;
      },
      message);
  if (!id) return;
  ActiveScope scope(this);
  const auto it = elements_.find(*id);
  if (it == elements_.end()) {
    // A row that left the window after the page had drawn it: the user clicked what they saw.
    const auto retired = retired_.find(*id);
    if (retired == retired_.end()) return;
    const Retired& handlers = retired->second;
    if (std::holds_alternative<page_message::Click>(message) && handlers.click) handlers.click();
    if (std::holds_alternative<page_message::ContextMenu>(message) && handlers.context_menu) handlers.context_menu();
    return;
  }
  Mounted& node = *it->second;
  std::visit(detail::Overloaded{
                 [](const page_message::Ready&) {},
                 [](const page_message::Painted&) {},
                 [&](const page_message::Click&) {
                   if (node.handlers.click) node.handlers.click();
                 },
                 [&](const page_message::ContextMenu&) {
                   if (node.handlers.context_menu) node.handlers.context_menu();
                 },
                 [&](const page_message::Input& input) {
                   node.page_value = input.value;
                   value_reported(node);
                 },
                 [&](const page_message::Splice& splice) {
                   // The page edits the value it last reported or was sent, which is page_value; an
                   // edit that does not fit it cannot come from this page and is dropped.
                   if (apply_utf16_splice(node.page_value, splice.start, splice.removed, splice.text)) {
                     value_reported(node);
                   }
                 },
                 [&](const page_message::PasteChunk& chunk) { take_paste_chunk(node, chunk); },
                 [&](const page_message::PasteEnd&) { end_paste(node); },
                 [&](const page_message::Change& change) {
                   node.page_checked = change.checked;
                   if (node.handlers.change) node.handlers.change(change.checked);
                   if (node.rendered_checked && *node.rendered_checked != change.checked && node.owner) {
                     mark_dirty(*node.owner);
                   }
                 },
                 [&](const page_message::Scroll& scroll) { scrolled(node, scroll.report); },
                 [&](const page_message::KeyDown& key) { key_pressed(node, key); },
             },
             message);
}

void Runtime::Impl::key_pressed(Mounted& node, const page_message::KeyDown& key) {
  if (!node.handlers.key) return;
  Mounted* const list = first_list(node);
  KeyPress press{key.key, static_cast<std::size_t>(key.page_rows),
                 [this, list](std::size_t row) { show_row(list, row); }};
  node.handlers.key(press);
}

void Runtime::Impl::value_reported(Mounted& node) {
  // The handler sees the value where it lies: no copy of a large text per keystroke.
  if (node.handlers.input) node.handlers.input(node.page_value);
  // A controlled input shows what its component renders: when the handler did not make the
  // value what the page now holds, the next render puts the rendered value back.
  if (node.rendered_value && *node.rendered_value != node.page_value && node.owner) {
    mark_dirty(*node.owner);
  }
}

void Runtime::Impl::take_paste_chunk(Mounted& node, const page_message::PasteChunk& chunk) {
  if (chunk.start == 0) {
    // A new paste. Reserved up front: growing a text of tens of megabytes by doubling would
    // copy it, and touch fresh memory, in one long step.
    node.paste_buffer.clear();
    node.paste_buffer.reserve(chunk.total);
  }
  node.paste_buffer += chunk.text;
  // The next piece is asked for only now, so that pieces never queue up in the main loop.
  surface_.eval_script(std::string(PASTE_MORE_SCRIPT));
}

void Runtime::Impl::end_paste(Mounted& node) {
  std::string text = std::move(node.paste_buffer);
  node.paste_buffer = std::string();
  if (node.handlers.large_paste) node.handlers.large_paste(std::move(text));
}

void Runtime::Impl::run_posted(const std::function<void()>& task) {
  ActiveScope scope(this);
  task();
}

std::size_t Runtime::Impl::render_count(std::string_view name) const {
  const auto it = render_counts_.find(name);
  return it == render_counts_.end() ? 0 : it->second;
}

// ---- Runtime: forwards to Impl

Runtime::Runtime(Surface& surface, RootComponent root)
    : impl_(std::make_unique<Impl>(surface, std::move(root))) {}
Runtime::~Runtime() = default;
void Runtime::mount() { impl_->mount(); }
void Runtime::remount() { impl_->remount(); }
void Runtime::render_frame() { impl_->render_frame(); }
void Runtime::deliver(const PageMessage& message) { impl_->deliver(message); }
void Runtime::run(const std::function<void()>& task) { impl_->run_posted(task); }
std::size_t Runtime::render_count(std::string_view name) const { return impl_->render_count(name); }
std::size_t Runtime::background_jobs() const { return impl_->background_jobs(); }
detail::SignalStore& Runtime::store() { return *impl_; }

namespace detail {
void unbound_signal() { misuse("a Signal used before use_signal or create_signal gave it a value"); }

void run_after_frame(std::function<void()> effect) {
  Runtime::Impl* impl = t_active;
  if (impl == nullptr) misuse("use_effect called outside a component's render");
  impl->run_after_frame(std::move(effect));
}

HookedSlot use_signal_slot(const std::type_info& type,
                           const std::function<std::unique_ptr<SignalSlotBase>()>& make) {
  Runtime::Impl* impl = t_active;
  if (impl == nullptr) misuse("use_signal called outside a component's render");
  return impl->use_signal_slot(type, make);
}
}  // namespace detail

void eval_script(std::string script) { Runtime::Impl::active("eval_script").surface().eval_script(std::move(script)); }

void copy_text(std::string text) { Runtime::Impl::active("copy_text").surface().copy_text(std::move(text)); }

}  // namespace tagwright::ui
