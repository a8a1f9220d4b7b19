#pragma once

// The test renderer: a Runtime on an in-memory DOM. Tests mount a root, find nodes, fire events
// through the same path as the page's messages, and step frames, all headless.
//
//   TestRenderer r;
//   auto flag = r.signal(false);
//   r.mount({"demo", [=] { return el("button").text(flag.get() ? "on" : "off")
//                                      .on_click([=] { flag.set(!flag.get()); }); }});
//   r.click(r.get("button"));          // delivers the click and steps one frame
//   EXPECT_EQ(r.get("button").text_content(), "on");

#include <cstddef>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/component.h"
#include "ui/edit.h"
#include "ui/page_message.h"
#include "ui/runtime.h"
#include "ui/signal.h"
#include "ui/surface.h"
#include "ui/test_dom.h"

namespace tagwright::ui {

class TestRenderer final : public Surface {
 public:
  TestRenderer();
  // Mounts `root` at once.
  explicit TestRenderer(RootComponent root);
  ~TestRenderer() override;

  // Renders `root` into the body and applies the first batch. Once.
  void mount(RootComponent root);

  // A reactive value owned by the renderer, for props handed to the component under test.
  template <class T>
  Signal<T> signal(T initial) {
    return runtime_.create_signal(std::move(initial));
  }

  // Runs what background jobs posted so far, then the runtime's frame if one was requested; true
  // when anything ran.
  bool step();
  // Steps until every background job is done and its results are shown; false when that takes
  // longer than `timeout`.
  bool settle(std::chrono::milliseconds timeout = std::chrono::seconds(30));
  // Hands a message to the runtime as the page would, without stepping.
  void deliver(const PageMessage& message);
  // Runs `action` as a handler of the runtime would run, then steps one frame.
  void act(const std::function<void()>& action);

  // User actions; each delivers its event like the page would and then steps one frame.
  // A click goes to the nearest ancestor-or-self that listens to click; false when none does.
  bool click(const TestNode& node);
  // A right click goes to the nearest ancestor-or-self that listens to contextmenu; false when
  // none does.
  bool context_menu(const TestNode& node);
  // Typing: the element's value becomes `value`, then its input event.
  void input(const TestNode& node, std::string value);
  // Toggling a checkbox: its checked state becomes `checked`, then its change event.
  void change(const TestNode& node, bool checked);
  // Pasting `text` at the end of the element's value: longer than the element's large-paste length
  // (in UTF-16 code units), it goes to the program in pieces of `piece` bytes as the page sends
  // it, and the element keeps its value; otherwise it is typed (input). Steps one frame.
  void paste(const TestNode& node, const std::string& text, std::size_t piece = 1 << 20);
  // The scroll container's position and sizes, as the page reports them, with every row
  // `row_height` px high (or as high as `row_height(row)` says) and the spacers as the program
  // set them; then one frame.
  void scroll(const TestNode& node, double top, double viewport_height, double row_height);
  void scroll(const TestNode& node, double top, double viewport_height,
              const std::function<double(const TestNode& row)>& row_height);
  // A key ("ArrowDown", "Ctrl+F", ...) pressed with the focus on `node`: it goes to the nearest
  // ancestor-or-self that takes it (from the body: a top-level element that takes it), with
  // `page_rows` rows to a page; then one frame. False when none takes it.
  bool key(const TestNode& node, std::string key, std::size_t page_rows = 1);
  // The page is lost and loaded afresh: the DOM starts empty and the runtime remounts into it.
  void reload();

  const TestDom& dom() const { return dom_; }
  const TestNode& body() const { return dom_.body(); }
  std::vector<const TestNode*> query_all(std::string_view selector) const {
    return dom_.query_all(selector);
  }
  const TestNode* query(std::string_view selector) const { return dom_.query(selector); }
  // The first match; throws std::runtime_error naming the selector and showing the page when
  // nothing matches.
  const TestNode& get(std::string_view selector) const;
  // The innermost element whose text content is exactly `text`; throws like get.
  const TestNode& get_by_text(std::string_view text) const;
  // The text content of every match, in document order.
  std::vector<std::string> texts(std::string_view selector) const;

  // How often a component rendered. Name it by the component itself, so that a test's count cannot
  // drift from the component's name: render_count(timeline_panel).
  template <typename Props>
  std::size_t render_count(const Component<Props>& component) const {
    return runtime_.render_count(component.name);
  }
  // The same by name, for components a test defines inline under a name of its own.
  std::size_t render_count(std::string_view component_name) const {
    return runtime_.render_count(component_name);
  }
  std::size_t frames_requested() const { return frames_requested_; }
  std::size_t batches_applied() const { return batches_.size(); }
  // Every batch applied, in order.
  const std::vector<EditBatch>& batches() const { return batches_; }
  // Every script handed to eval_script, in order.
  const std::vector<std::string>& scripts() const { return scripts_; }
  // Every text handed to copy_text, in order: the clipboard's contents, newest last.
  const std::vector<std::string>& copied_texts() const { return copied_texts_; }

  Runtime& runtime() { return runtime_; }

  // Surface
  void apply(const EditBatch& batch) override;
  void eval_script(std::string script) override;
  void copy_text(std::string text) override;
  void request_frame() override;
  void post(std::function<void()> task) override;

 private:
  TestDom dom_;
  std::optional<RootComponent> root_;
  // What background jobs posted; declared before the runtime, which waits for its jobs as it goes.
  std::mutex posted_mutex_;
  std::vector<std::function<void()>> posted_;
  Runtime runtime_;
  bool frame_requested_ = false;
  std::size_t frames_requested_ = 0;
  std::vector<EditBatch> batches_;
  std::vector<std::string> scripts_;
  std::vector<std::string> copied_texts_;
  std::uint64_t scroll_reports_ = 0;

  // Delivers `message` for the node itself or its nearest ancestor listening to `event`, as the
  // page dispatches, then steps one frame; false when none listens.
  bool deliver_to_nearest(const TestNode& node, EventType event, const std::function<PageMessage(NodeId)>& message);
};

}  // namespace tagwright::ui
