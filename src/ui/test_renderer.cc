/*
 * Runs a Runtime with no window: the renderer is the runtime's Surface, so batches land in the
 * in-memory TestDom and are recorded, while scripts, copied texts and frame requests are only
 * recorded. The runtime only does work through step, which first runs the tasks background jobs
 * posted and then renders a frame only if one was requested; settle repeats step until nothing
 * runs and no job is pending. Each user action builds a page message from the DOM's current state,
 * delivers it and steps once. The root under test is wrapped in RootUnderTest beneath the
 * renderer's fixed outer root.
 */
#include "ui/test_renderer.h"

#include <algorithm>
#include <stdexcept>
#include <thread>

#include "ui/utf16_splice.h"

namespace tagwright::ui {

namespace {

// The root under test, rendered as a child of the renderer's own root so that it is counted
// under its own name.
class RootUnderTest final : public detail::ComponentProps {
 public:
  RootUnderTest(const TestRenderer* owner, RootComponent root)
      : owner_(owner), root_(std::move(root)) {}
  // A wrapper of any other type, or from another renderer, is a different component.
  bool same_component(const ComponentProps& other) const override {
    const auto* same = dynamic_cast<const RootUnderTest*>(&other);
    return same != nullptr && same->owner_ == owner_;
  }
  // Always equal, so a new wrapper made on a later frame never counts as changed props.
  bool same_props(const ComponentProps&) const override { return true; }
  Node render() const override { return root_.render(); }

 private:
  const TestRenderer* owner_;
  RootComponent root_;
};

}  // namespace

// The outer root renders nothing until mount sets root_; the lambda reads root_ on each render and
// copies the current root into a fresh wrapper.
TestRenderer::TestRenderer()
    : runtime_(*this, RootComponent("tagwright::ui::TestRenderer", [this]() -> Node {
                 if (!root_) return nothing();
                 return ComponentCall{root_->name, std::make_shared<RootUnderTest>(this, *root_)};
               })) {}

TestRenderer::TestRenderer(RootComponent root) : TestRenderer() { mount(std::move(root)); }

TestRenderer::~TestRenderer() = default;

void TestRenderer::mount(RootComponent root) {
  root_ = std::move(root);
  runtime_.mount();
}

bool TestRenderer::step() {
  std::vector<std::function<void()>> posted;
  {
    // Swapping under the lock and running the tasks outside it lets a task post more tasks without
    // deadlock; those wait for the next step.
    const std::lock_guard lock(posted_mutex_);
    posted.swap(posted_);
  }
  for (const auto& task : posted) task();
  if (!frame_requested_) return !posted.empty();
  // Cleared before rendering, so a frame requested during render_frame is rendered on the next
  // step rather than lost.
  frame_requested_ = false;
  runtime_.render_frame();
  return true;
}

void TestRenderer::reload() {
  // The fresh DOM holds only the body, so remount rebuilds every node from an empty page.
  dom_ = TestDom();
  runtime_.remount();
}

bool TestRenderer::settle(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // The deadline is checked only after a step that did something or while jobs are pending, so a
  // timeout returns false with work still outstanding.
  while (step() || runtime_.background_jobs() > 0) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

void TestRenderer::post(std::function<void()> task) {
  const std::lock_guard lock(posted_mutex_);
  posted_.push_back(std::move(task));
}

void TestRenderer::deliver(const PageMessage& message) { runtime_.deliver(message); }

void TestRenderer::act(const std::function<void()>& action) {
  runtime_.run(action);
  step();
}

bool TestRenderer::deliver_to_nearest(const TestNode& node, EventType event,
                                      const std::function<PageMessage(NodeId)>& message) {
  const TestNode* target = &node;
  while (target != nullptr && !target->listens(event)) target = target->parent();
  if (target == nullptr) return false;
  deliver(message(target->id()));
  step();
  return true;
}

bool TestRenderer::click(const TestNode& node) {
  return deliver_to_nearest(node, EventType::click, [](NodeId id) { return page_message::Click{id}; });
}

bool TestRenderer::context_menu(const TestNode& node) {
  return deliver_to_nearest(node, EventType::contextmenu, [](NodeId id) { return page_message::ContextMenu{id}; });
}

void TestRenderer::input(const TestNode& node, std::string value) {
  // The DOM value changes even without an input listener, as typing into a browser field would.
  dom_.user_sets_value(node.id(), value);
  if (node.listens(EventType::input)) {
    deliver(page_message::Input{node.id(), std::move(value)});
  }
  step();
}

void TestRenderer::paste(const TestNode& node, const std::string& text, std::size_t piece) {
  const std::size_t length = utf16_length(text);
  // Short pastes, and any paste on a node without a paste listener, are typed whole: value "ab"
  // pasted with "c" becomes input "abc".
  if (!node.listens(EventType::paste) || length <= node.large_paste_length()) {
    input(node, node.value() + text);
    return;
  }
  for (std::size_t at = 0; at < text.size();) {
    // Pieces end on character boundaries, as the page's do.
    std::size_t end = std::min(text.size(), at + piece);
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    deliver(page_message::PasteChunk{.id = node.id(),
                                     .start = utf16_length(std::string_view(text).substr(0, at)),
                                     .total = length,
                                     .text = text.substr(at, end - at)});
    at = end;
  }
  // Only the end marker is followed by a step, so the program sees every piece before it renders.
  deliver(page_message::PasteEnd{node.id()});
  step();
}

void TestRenderer::change(const TestNode& node, bool checked) {
  dom_.user_sets_checked(node.id(), checked);
  if (node.listens(EventType::change)) {
    deliver(page_message::Change{node.id(), checked});
  }
  step();
}

void TestRenderer::scroll(const TestNode& node, double top, double viewport_height, double row_height) {
  scroll(node, top, viewport_height, [row_height](const TestNode&) { return row_height; });
}

void TestRenderer::scroll(const TestNode& node, double top, double viewport_height,
                          const std::function<double(const TestNode& row)>& row_height) {
  if (!node.listens(EventType::scroll)) {
    // Nothing is delivered, but a frame is still stepped.
    step();
    return;
  }
  // Lay the container out as the page would: spacer, rows, spacer, top to bottom.
  ScrollReport report;
  report.top = top;
  report.viewport_height = viewport_height;
  report.viewport_width = 500;
  // Numbers start at 1 and rise with each report from this renderer.
  report.number = ++scroll_reports_;
  report.first = node.list_first().value_or(0);
  const auto children = node.children();
  double y = 0.0;
  double top_spacer = 0.0;
  bool found = false;
  for (std::size_t i = 0; i < children.size(); ++i) {
    const TestNode& child = *children[i];
    if (child.height()) {
      if (i == 0) top_spacer = *child.height();
      // Any spacer after the first child is treated as the bottom spacer; its fraction is how far
      // into it top lies.
      if (i > 0 && !found && top >= y && top < y + *child.height()) {
        report.at = ScrollReport::At::bottom_spacer;
        report.fraction = (top - y) / *child.height();
        found = true;
      }
      y += *child.height();
      continue;
    }
    const double h = row_height(child);
    // The first row whose bottom lies below top holds the position; offset is y - top, zero or
    // negative, and row is first plus the rows seen before it.
    if (!found && top < y + h) {
      report.at = ScrollReport::At::row;
      report.row = report.first + report.heights.size();
      report.offset = y - top;
      found = true;
    }
    report.heights.push_back(h);
    y += h;
  }
  // Checked last, so it overrides a match found in the loop; a top spacer of 100 with top 25 gives
  // fraction 0.25. A zero-height or absent top spacer never matches here.
  if (top < top_spacer) {
    report.at = ScrollReport::At::top_spacer;
    report.fraction = top / top_spacer;
  }
  // Needs content taller than the viewport and a bottom edge within 1px of the end: y 1000,
  // viewport 200, top 799 gives 999 >= 999.
  report.at_end = y > viewport_height && top + viewport_height >= y - 1;
  deliver(page_message::Scroll{node.id(), std::move(report)});
  step();
}

bool TestRenderer::key(const TestNode& node, std::string key, std::size_t page_rows) {
  const TestNode* target = &node;
  while (target != nullptr && !target->takes_key(key)) target = target->parent();
  // From the body, when no ancestor takes the key, the first top-level element that takes it gets
  // it, in child order.
  if (target == nullptr && &node == &body()) {
    for (const TestNode* top : body().children()) {
      if (top->takes_key(key)) {
        target = top;
        break;
      }
    }
  }
  if (target == nullptr) return false;
  deliver(page_message::KeyDown{target->id(), std::move(key), page_rows});
  step();
  return true;
}

const TestNode& TestRenderer::get(std::string_view selector) const {
  const TestNode* node = dom_.query(selector);
  if (node == nullptr) {
    throw std::runtime_error("nothing matches \"" + std::string(selector) +
                             "\" in " + body().markup());
  }
  return *node;
}

const TestNode& TestRenderer::get_by_text(std::string_view text) const {
  const auto found = dom_.find_by_text(text);
  if (found.empty()) {
    throw std::runtime_error("no element holds the text \"" + std::string(text) + "\" in " +
                             body().markup());
  }
  return *found.front();
}

std::vector<std::string> TestRenderer::texts(std::string_view selector) const {
  return ui::texts(dom_.query_all(selector));
}

void TestRenderer::apply(const EditBatch& batch) {
  // If the DOM rejects the batch by throwing, the batch is not recorded.
  dom_.apply(batch);
  batches_.push_back(batch);
}

void TestRenderer::eval_script(std::string script) { scripts_.push_back(std::move(script)); }

void TestRenderer::copy_text(std::string text) { copied_texts_.push_back(std::move(text)); }

void TestRenderer::request_frame() {
  // Every request is counted, even one made while a frame is already pending; step still renders
  // one frame for them.
  frame_requested_ = true;
  ++frames_requested_;
}

}  // namespace tagwright::ui
