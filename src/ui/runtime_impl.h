#pragma once

// The Runtime's insides, shared by runtime.cc (instances, reactive values, frames, events) and
// reconcile.cc (the diff). Not part of the layer's interface.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "ui/background.h"
#include "ui/component.h"
#include "ui/edit.h"
#include "ui/element.h"
#include "ui/list_window.h"
#include "ui/runtime.h"
#include "ui/signal.h"
#include "ui/surface.h"

namespace tagwright::ui {

struct Mounted;

namespace detail {
// Attributes are set only through Element::attr, which refuses script; the runtime alone moves
// them out of a rendered element it no longer needs.
struct ElementParts {
  static std::vector<std::pair<std::string, std::string>>&& take_attributes(Element& element) {
    return std::move(element.attributes_);
  }
  // A controlled value can be large (a pasted log): it is moved into the mounted node, not copied.
  static std::optional<std::string>&& take_value(Element& element) { return std::move(element.value_); }
};
}  // namespace detail

// One component in the tree: its props, hooks, subscriptions and the tree it rendered last.
struct Instance {
  struct Hook {
    const std::type_info* type;
    std::uint64_t slot;
  };

  std::uint64_t serial = 0;
  std::string_view name;
  std::shared_ptr<const detail::ComponentProps> props;  // null for the root
  int depth = 0;                                        // parents render before children
  bool dirty = false;
  std::vector<Hook> hooks;
  std::size_t next_hook = 0;
  std::unordered_set<std::uint64_t> reads;  // slots read during the last render
  Mounted* node = nullptr;
};

// A node of the last rendered tree, with what the page is known to hold for it.
struct Mounted {
  enum class Kind { element, text, component, fragment, rows };

  Kind kind = Kind::fragment;
  Mounted* parent = nullptr;
  Instance* owner = nullptr;  // the component whose render made this node
  std::vector<std::unique_ptr<Mounted>> children;

  // element, text
  NodeId id = 0;
  // element
  std::string tag;
  edit::ElementNamespace ns = edit::ElementNamespace::html;
  std::vector<std::pair<std::string, std::string>> attributes;
  std::optional<std::string> rendered_value;  // what the last render asked for
  std::optional<bool> rendered_checked;
  std::string page_value;  // what the page holds: last sent or last reported
  std::string paste_buffer;  // a large paste arriving in pieces
  bool page_checked = false;
  std::optional<double> spacer_height;
  Handlers handlers;
  std::vector<EventType> listening;
  // text
  std::string text;
  // component
  std::unique_ptr<Instance> instance;
  // rows: the list as last rendered, what the page said of its viewport, and a scroll to ask of
  // the page with the next batch. While windowed, children are the top spacer, the rows
  // [window.first, window.last) and the bottom spacer.
  std::size_t row_count = 0;
  ListWindowOptions options;
  ListWindow window;
  std::function<Node(std::size_t)> rows;  // builds row i, as the last render gave it
  RowHeights heights;
  ListView view;
  double viewport_width = 0.0;
  std::optional<edit::ScrollToRow> pending_scroll;
  // element: the last focus and row-showing requests rendered
  std::uint64_t focus_request = 0;
  std::uint64_t show_row_request = 0;
};

// What the page is told when an element starts listening to `event`: for paste the length from
// which it takes pastes over, for keydown the keys it takes.
inline edit::Listen listen_edit(NodeId id, EventType event, const Handlers& handlers) {
  edit::Listen listen{id, event};
  if (event == EventType::paste) listen.min_length = handlers.large_paste_length;
  if (event == EventType::keydown) listen.keys = handlers.keys;
  return listen;
}

// The first list in a subtree (the node itself included), or null.
Mounted* first_list(Mounted& node);
// The first page node of a subtree, if it has any.
std::optional<NodeId> first_dom(const Mounted& mounted);
// Whether `node` can be patched into `mounted` in place (see reconcile.cc).
bool compatible(const Mounted& mounted, const Node& node);

class Runtime::Impl final : public detail::SignalStore {
 public:
  Impl(Surface& surface, RootComponent root);
  ~Impl();

  void mount();
  void remount();
  void render_frame();
  void deliver(const PageMessage& message);
  std::size_t render_count(std::string_view name) const;
  Surface& surface() { return surface_; }

  // detail::SignalStore
  detail::SignalSlotBase& read_slot(std::uint64_t id) override;
  detail::SignalSlotBase& write_slot(std::uint64_t id) override;
  detail::SignalSlotBase& peek_slot(std::uint64_t id) override;
  void slot_changed(std::uint64_t id) override;
  std::uint64_t add_slot(std::unique_ptr<detail::SignalSlotBase> slot) override;

  detail::HookedSlot use_signal_slot(
      const std::type_info& type, const std::function<std::unique_ptr<detail::SignalSlotBase>()>& make);
  // use_effect: `effect` runs once the frame of the component rendering now has been sent.
  void run_after_frame(std::function<void()> effect);

  // The runtime whose render or handler runs now, else the newest live one.
  // The runtime whose render, handler or posted task is running; stops the program, naming
  // `caller`, when there is none.
  static Impl& active(std::string_view caller);

  // background.cc: jobs on threads of their own; runtime.cc: what they post, run on the UI thread.
  void start_job(std::function<void(BackgroundJob&)> work);
  // What jobs and RuntimeLinks share with this runtime; made when first asked for.
  const std::shared_ptr<detail::BackgroundLink>& link();
  void finish_job(std::uint64_t id);
  void run_posted(const std::function<void()>& task);
  std::size_t background_jobs() const { return jobs_.size(); }

 private:
  struct Slot {
    std::unique_ptr<detail::SignalSlotBase> value;
    std::unordered_set<std::uint64_t> readers;  // instance serials
  };

  // runtime.cc
  Slot& live_slot(std::uint64_t id, const char* what);
  void mark_dirty(Instance& instance);
  void request_frame();
  void render_instance(Instance& instance);
  void unsubscribe(Instance& instance);
  void forget_instance(Instance& instance);
  void flush();
  // Runs the effects the frame just sent queued, for the instances still mounted.
  void run_effects();
  void stop_jobs();
  void value_reported(Mounted& node);
  void take_paste_chunk(Mounted& node, const page_message::PasteChunk& chunk);
  void end_paste(Mounted& node);

  // remount.cc
  void resend(Mounted& mounted);
  void resend_element(Mounted& mounted);

  // reconcile.cc
  void reconcile_children(Mounted& parent, std::vector<Node>& nodes);
  void patch(Mounted& mounted, Node& node);
  void patch_element(Mounted& mounted, Element& element);
  void patch_attributes(Mounted& mounted, Element& element);
  void patch_controlled(Mounted& mounted, Element& element);
  void patch_listeners(Mounted& mounted, Element& element);
  // Whether the rows may render differently than last time: yes when their component rendered,
  // no when only the window moved (a row reads nothing that changed, or its component would be
  // rendering).
  enum class RowsChanged { no, yes };
  void patch_rows(Mounted& mounted, WindowedRows& rows, RowsChanged changed = RowsChanged::yes);
  void shift_rows(Mounted& mounted, WindowedRows& rows, const ListWindow& window, RowsChanged changed);
  void rewindow(Mounted& list);
  Node make_row(const WindowedRows& rows, std::size_t row);
  std::unique_ptr<Mounted> build_row(Mounted& list, const WindowedRows& rows, std::size_t row);
  void retire(Mounted& row);
  void scrolled(Mounted& container, const ScrollReport& report);
  void key_pressed(Mounted& node, const page_message::KeyDown& key);
  // Scrolls `row` of `list` (none: nothing) into view with the next batch.
  void show_row(Mounted* list, std::size_t row);
  std::unique_ptr<Mounted> create(Mounted* parent, Node& node);
  void attach(Mounted& mounted, std::optional<NodeId> before);
  void remove(Mounted& mounted);
  void unmount(Mounted& mounted);
  std::vector<Node> expand_rows(const WindowedRows& rows, const ListWindow& window);
  NodeId dom_parent(const Mounted& mounted) const;
  std::optional<NodeId> dom_after(const Mounted& parent, std::size_t index) const;
  void emit(Edit edit) { batch_.ops.push_back(std::move(edit)); }

  Surface& surface_;
  RootComponent root_;
  std::unique_ptr<Mounted> top_;  // the root component's node
  bool mounted_ = false;
  bool frame_requested_ = false;
  std::uint64_t seq_ = 0;
  NodeId next_id_ = 1;
  std::uint64_t next_slot_ = 1;
  std::uint64_t next_serial_ = 1;
  EditBatch batch_;
  Instance* rendering_ = nullptr;  // the component whose render runs now
  Instance* building_rows_of_ = nullptr;  // whose windowed rows are being built now
  std::unordered_map<std::uint64_t, Slot> slots_;
  std::unordered_map<std::uint64_t, Instance*> instances_;  // live, by serial
  std::vector<std::uint64_t> dirty_;                         // serials, maybe stale
  std::vector<std::pair<std::uint64_t, std::function<void()>>> effects_;  // by instance serial
  // Lists whose window the page moved; only their rows are built again, not their component.
  std::unordered_set<Mounted*> moved_lists_;
  std::unordered_map<NodeId, Mounted*> elements_;           // live, by page id
  // Click and right-click handlers of rows that left a list's window lately, by page id, with the
  // batch that removed them: the page may still show such a row when the user clicks it.
  struct Retired {
    std::function<void()> click;
    std::function<void()> context_menu;
    std::uint64_t seq;
  };
  std::unordered_map<NodeId, Retired> retired_;
  std::map<std::string, std::size_t, std::less<>> render_counts_;
  std::shared_ptr<detail::BackgroundLink> link_;  // made with the first job or RuntimeLink
  std::map<std::uint64_t, std::thread> jobs_;      // started and not yet joined
  std::uint64_t next_job_ = 1;
};

}  // namespace tagwright::ui
