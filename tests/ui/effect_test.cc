// use_effect: an effect runs after the frame that rendered its component, never inside the
// render, and again only when its dependencies change.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/test_renderer.h"
#include "ui/ui.h"

namespace tagwright::ui {
namespace {

TEST(Effect, RunsAfterTheFrameThatRenderedItWithThePageAlreadyChanged) {
  TestRenderer r;
  auto title = r.signal(std::string("first"));
  std::vector<std::string> seen;  // the title asked for, and what the page showed at that moment
  std::size_t batches_when_run = 0;
  // title is captured by copy, and text is copied into the effect, so each run keeps the value of
  // its own render.
  r.mount({"root", [&, title] {
             const std::string& text = title.get();
             use_effect(text, [&, text] {
               // Reading the page here shows whether the render's batch was applied before the
               // effect ran.
               seen.push_back(text + " / " + r.get("h1").text_content());
               batches_when_run = r.batches_applied();
             });
             return el("h1").text(text);
           }});
  ASSERT_EQ(seen, (std::vector<std::string>{"first / first"}));
  EXPECT_EQ(batches_when_run, 1u) << "after the first batch was applied";

  // act runs the change and lets the frame and its effect follow before it returns.
  r.act([&] { title.set("second"); });
  EXPECT_EQ(seen, (std::vector<std::string>{"first / first", "second / second"}));
  EXPECT_EQ(batches_when_run, 2u);
}

TEST(Effect, RunsAgainOnlyWhenItsDependenciesChange) {
  TestRenderer r;
  auto dependency = r.signal(1);
  auto other = r.signal(0);
  std::vector<int> runs;
  r.mount({"root", [&, dependency, other] {
             const int value = dependency.get();
             use_effect(value, [&runs, value] { runs.push_back(value); });
             return el("p").text(std::to_string(value) + ":" + std::to_string(other.get()));
           }});
  struct Step {
    const char* action;
    int dependency, other;
    std::vector<int> runs;
  };
  // Every step changes at least one signal, so each renders once; runs grows only where dependency
  // changes.
  const Step steps[] = {
      {"another value renders the component", 1, 5, {1}},
      {"the dependency changes", 2, 5, {1, 2}},
      {"rendered again with the same dependency", 2, 6, {1, 2}},
      {"the dependency changes back", 1, 6, {1, 2, 1}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.action);
    // The render count shows the component did render even in steps where the effect does not run.
    const std::size_t renders = r.render_count("root");
    r.act([&] {
      dependency.set(step.dependency);
      other.set(step.other);
    });
    EXPECT_EQ(r.render_count("root"), renders + 1);
    EXPECT_EQ(runs, step.runs);
  }
}

TEST(Effect, WritesOfAnEffectShowInTheNextFrame) {
  TestRenderer r;
  auto shown = r.signal(std::string("before"));
  r.mount({"root", [shown] {
             // A constant dependency, so the effect runs once, after the first frame; its write
             // shows only after the next step.
             use_effect(0, [shown] { shown.set("after"); });
             return el("p").text(shown.get());
           }});
  EXPECT_EQ(r.get("p").text_content(), "before") << "the first frame shows the render as it was";
  r.step();
  EXPECT_EQ(r.get("p").text_content(), "after");
}

}  // namespace
}  // namespace tagwright::ui
