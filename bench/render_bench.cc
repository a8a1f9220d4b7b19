// The C++ half of a frame on a long list: rendering a component that shows 100,000 rows of six
// short cells (the timeline's shape) through a windowed list, diffing it and turning the edits
// into the page's JSON. No page here: the figures are what the program spends before WebKit
// sees a batch.
//
// Prints the first render, a scroll to the middle, and the frame after one row's class or one
// row's text changed (median and worst of many frames), and, for comparison, the same change in
// a list of 10,000 rows rendered whole; then a keystroke in a controlled textarea holding 1 MB.
//
//   render_bench [--rows N] [--frames N]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "ui/protocol.h"
#include "ui/ui.h"

namespace {

using namespace tagwright::ui;
using Clock = std::chrono::steady_clock;

struct Row {
  std::string time, sender, target, label, client_order_id, detail;
};

std::vector<Row> make_rows(std::size_t count) {
  std::vector<Row> rows;
  rows.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    char time[16];
    std::snprintf(time, sizeof time, "%02zu:%02zu:%02zu.%03zu", i / 3600000 % 24, i / 60000 % 60,
                  i / 1000 % 60, i % 1000);
    rows.push_back({time, "EXEC", "BANZAI", i % 3 == 0 ? "ER FILL" : "NewOrderSingle",
                    std::to_string(1352157882577 + i), "BUY  10000  MSFT"});
  }
  return rows;
}

// Counts what reaches the page and writes it as the host would.
class BenchSurface final : public Surface {
 public:
  void apply(const EditBatch& batch) override {
    ops += batch.ops.size();
    json_bytes += batch_to_json(batch).size();
  }
  void eval_script(std::string) override {}
  void request_frame() override { frame_requested = true; }
  void post(std::function<void()>) override {}

  bool frame_requested = false;
  std::size_t ops = 0;
  std::size_t json_bytes = 0;
};

struct Model {
  Signal<std::vector<Row>> rows;
  Signal<std::optional<std::size_t>> selected;
  ListWindowOptions options;
};

Model* g_model = nullptr;

Node render_list() {
  const Model& m = *g_model;
  const std::size_t count = m.rows.get().size();
  const std::optional<std::size_t> selected = m.selected.get();
  return el("div").cls("table-wrap").children(
      el("div").cls("tbl-body").windowed_rows(
          count,
          [rows = m.rows, selected_index = m.selected, selected](std::size_t i) {
            const Row& row = rows.get()[i];
            return Node(
                el("div")
                    .cls(selected == i ? "tbl-row tbl-timeline-row row-selected"
                                       : "tbl-row tbl-timeline-row")
                    .on_click([selected_index, i] { selected_index.set(i); })
                    .children(el("span").cls("cell-time").text(row.time), el("span").text(row.sender),
                              el("span").text(row.target),
                              el("span").child(el("span").cls("badge badge-green").text(row.label)),
                              el("span").text(row.client_order_id),
                              el("span").cls("cell-detail").text(row.detail)));
          },
          m.options));
}

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Figures {
  double median, worst;
};

Figures summarize(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  return {samples[samples.size() / 2], samples.back()};
}

// A frame: what the runtime does after a write, from the render to the JSON handed to the page.
double frame(Runtime& runtime, BenchSurface& surface) {
  const auto start = Clock::now();
  surface.frame_requested = false;
  runtime.render_frame();
  return ms_since(start);
}

// What the page reports with row `row` at the viewport's top and rows `row_height` px high.
ScrollReport in_view(std::size_t row, double viewport, double row_height) {
  ScrollReport report;
  report.viewport_height = viewport;
  report.viewport_width = 800;
  report.first = row;
  report.heights.assign(static_cast<std::size_t>(viewport / row_height) + 1, row_height);
  report.at = ScrollReport::At::row;
  report.row = row;
  return report;
}

void run(std::size_t row_count, std::size_t frames, bool windowed) {
  BenchSurface surface;
  Runtime runtime(surface, RootComponent("render_bench::list", [] { return render_list(); }));
  Model model{runtime.create_signal(make_rows(row_count)),
              runtime.create_signal(std::optional<std::size_t>()), ListWindowOptions{}};
  if (!windowed) model.options.full_render_limit = row_count;
  g_model = &model;

  std::printf("%zu rows, %s:\n", row_count, windowed ? "windowed" : "rendered whole");
  auto start = Clock::now();
  runtime.mount();
  std::printf("  first render, diff and JSON:            %8.2f ms  (%zu edits, %zu KB of JSON)\n",
              ms_since(start), surface.ops, surface.json_bytes / 1024);

  // The page reports the container's viewport: 900 px, rows of 29 px.
  const double row_height = 29;
  const NodeId body = 2;  // div.table-wrap is 1, div.tbl-body 2
  runtime.deliver(page_message::Scroll{body, in_view(0, 900, row_height)});
  frame(runtime, surface);

  if (windowed) {
    const double middle = row_height * static_cast<double>(row_count / 2);
    runtime.deliver(page_message::Scroll{body, in_view(static_cast<std::size_t>(middle / row_height), 900, row_height)});
    const std::size_t ops = surface.ops;
    const double ms = frame(runtime, surface);
    std::printf("  scroll to the middle:                   %8.2f ms  (%zu edits)\n", ms,
                surface.ops - ops);
  }
  const std::size_t in_view = windowed ? row_count / 2 : 0;

  std::vector<double> class_change;
  std::size_t ops = surface.ops;
  for (std::size_t i = 0; i < frames; ++i) {
    model.selected.set(in_view + i % 20);
    class_change.push_back(frame(runtime, surface));
  }
  const Figures c = summarize(class_change);
  std::printf("  one row's class changed:   median %8.2f ms, worst %6.2f ms  (%.1f edits a frame)\n",
              c.median, c.worst, static_cast<double>(surface.ops - ops) / static_cast<double>(frames));

  std::vector<double> text_change;
  ops = surface.ops;
  for (std::size_t i = 0; i < frames; ++i) {
    model.rows.update([&](std::vector<Row>& rows) {
      rows[in_view + 3].detail = "SELL  " + std::to_string(i) + "  ORCL";
    });
    text_change.push_back(frame(runtime, surface));
  }
  const Figures t = summarize(text_change);
  std::printf("  one row's text changed:    median %8.2f ms, worst %6.2f ms  (%.1f edits a frame)\n",
              t.median, t.worst, static_cast<double>(surface.ops - ops) / static_cast<double>(frames));
  g_model = nullptr;
}

// A keystroke in a controlled textarea that holds `bytes` of text: the input message, the
// handler's write, the re-render of the component that reads the text, the diff and the batch.
void keystroke(std::size_t bytes, std::size_t frames) {
  BenchSurface surface;
  static Signal<std::string> text;
  Runtime runtime(surface, RootComponent("render_bench::input", [] {
                    return Node(el("div").children(
                        el("textarea").cls("fix-input").value(text.get()).on_input(
                            [](const std::string& typed) { text.set(typed); }),
                        el("span").text(std::to_string(text.get().size()) + " characters")));
                  }));
  text = runtime.create_signal(std::string(bytes, 'x'));
  runtime.mount();
  const NodeId textarea = 2;  // the div is 1
  std::string typed = text.get();
  std::vector<double> samples;
  const std::size_t json_before = surface.json_bytes;
  for (std::size_t i = 0; i < frames; ++i) {
    typed.push_back('y');
    const auto start = Clock::now();
    runtime.deliver(page_message::Input{textarea, typed});
    surface.frame_requested = false;
    runtime.render_frame();
    samples.push_back(ms_since(start));
  }
  const Figures k = summarize(samples);
  std::printf("keystroke in a controlled textarea holding %zu KB:\n", bytes / 1024);
  std::printf("  input, handler, render, diff and JSON: median %6.2f ms, worst %6.2f ms  "
              "(%zu bytes of JSON a frame: the value is not sent back)\n",
              k.median, k.worst, (surface.json_bytes - json_before) / frames);
}

}  // namespace

int main(int argc, char** argv) {
  std::size_t rows = 100000;
  std::size_t frames = 200;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--rows") == 0) rows = std::strtoul(argv[i + 1], nullptr, 10);
    if (std::strcmp(argv[i], "--frames") == 0) frames = std::strtoul(argv[i + 1], nullptr, 10);
  }
  std::printf("render_bench: render + diff + batch JSON, C++ side only\n");
  run(rows, frames, true);
  run(10000, 20, false);
  keystroke(1 << 20, 50);
  return 0;
}
