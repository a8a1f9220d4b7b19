// The page runtime in the real web view, fed hand-written edit batches: what each edit does to
// the DOM, which messages the page sends back, and what the page refuses to do.

#include <gtest/gtest.h>

#include "raw_page.h"

namespace tagwright::gui_test {
namespace {

using nlohmann::json;

TEST(PageRuntime, AnnouncesItselfAndBuildsTheTreeABatchDescribes) {
  RawPage page;
  page.apply(json::parse(R"([
    ["element", 1, "div"], ["set_attr", 1, "class", "panel"],
    ["element", 2, "span"], ["text", 3, "hello"],
    ["insert", 2, 3, null], ["insert", 1, 2, null], ["insert", 0, 1, null]
  ])"));
  auto& d = page.driver();
  EXPECT_EQ(d.text("div.panel > span"), "hello");
  EXPECT_EQ(d.evaluate("location.href"), "tagwright://app/");
}

}  // namespace
}  // namespace tagwright::gui_test
