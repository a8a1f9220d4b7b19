// Background jobs: work on a thread of its own, what it posts handled on the UI thread inside the
// Runtime, and nothing handled once that Runtime is gone.

#include "ui/background.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "ui/test_renderer.h"
#include "ui/ui.h"

namespace tagwright::ui {
namespace {

TEST(Background, AJobsResultIsShownOnTheUiThreadAtTheNextStep) {
  TestRenderer r;
  auto result = r.signal(std::string("none"));
  const std::thread::id ui_thread = std::this_thread::get_id();
  std::atomic<bool> worked_elsewhere = false;
  std::thread::id posted_on;
  r.mount({"job", [&, result] {
             return el("button").text(result.get()).on_click([&, result] {
               run_in_background([&, result](BackgroundJob& job) {
                 worked_elsewhere = std::this_thread::get_id() != ui_thread;
                 job.post([&, result] {
                   posted_on = std::this_thread::get_id();
                   result.set("done");
                 });
               });
             });
           }});
  r.click(r.get("button"));
  ASSERT_TRUE(r.settle());
  EXPECT_TRUE(worked_elsewhere);
  EXPECT_EQ(posted_on, ui_thread);
  EXPECT_EQ(r.get("button").text_content(), "done");
  EXPECT_EQ(r.runtime().background_jobs(), 0u);
}

// A surface that keeps what is posted to it, to run after the runtime is gone.
class KeepingSurface final : public Surface {
 public:
  void apply(const EditBatch&) override {}
  void eval_script(std::string) override {}
  void request_frame() override {}
  void post(std::function<void()> task) override {
    const std::lock_guard lock(mutex);
    tasks.push_back(std::move(task));
  }
  std::size_t posted() {
    const std::lock_guard lock(mutex);
    return tasks.size();
  }
  std::mutex mutex;
  std::vector<std::function<void()>> tasks;
};

// The only element of the roots below: the runtime numbers elements from 1.
constexpr NodeId BUTTON = 1;

TEST(Background, WhatIsPostedAfterTheRuntimeIsGoneIsDropped) {
  KeepingSurface surface;
  auto ran = std::make_shared<std::atomic<int>>(0);
  {
    Runtime runtime(surface, RootComponent("root", [ran] {
                      return Node(el("button").on_click([ran] {
                        run_in_background([ran](BackgroundJob& job) { job.post([ran] { ++*ran; }); });
                      }));
                    }));
    runtime.mount();
    runtime.deliver(page_message::Click{BUTTON});
    while (surface.posted() < 2) std::this_thread::yield();  // the result, then the job's end
  }
  for (const auto& task : surface.tasks) task();
  EXPECT_EQ(*ran, 0);
}

TEST(Background, ARuntimeGoingAwayStopsItsJobsAndWaitsForThem) {
  KeepingSurface surface;
  std::atomic<bool> started = false;
  std::atomic<bool> saw_cancel = false;
  {
    Runtime runtime(surface, RootComponent("root", [&] {
                      return Node(el("button").on_click([&] {
                        run_in_background([&](BackgroundJob& job) {
                          started = true;
                          while (!job.cancelled()) std::this_thread::yield();
                          saw_cancel = true;
                        });
                      }));
                    }));
    runtime.mount();
    runtime.deliver(page_message::Click{BUTTON});
    while (!started) std::this_thread::yield();
  }
  EXPECT_TRUE(saw_cancel) << "the runtime waited for its job to stop";
}

}  // namespace
}  // namespace tagwright::ui
