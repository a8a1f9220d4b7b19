// Large texts in the real window: a real ctrl+v of a log too large to edit is loaded directly (the
// notice says so, the text input keeps its text, the timeline holds the whole log), a short paste
// still goes into the text input; and typing into a large value reaches C++ as edits that rebuild
// exactly what the page holds.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/app.h"
#include "app/app_state.h"
#include "app/large_paste.h"
#include "app/notices.h"
#include "engine_log.h"
#include "parser/parse_messages.h"
#include "real_window.h"
#include "ui/page_script.h"
#include "ui/ui.h"

namespace tagwright::gui_test {
namespace {

using nlohmann::json;

const ui::WindowDescription WINDOW{"Tagwright", {1280.0, 900.0}};

TEST(LargePasteWindow, ARealPasteOfALargeLogIsLoadedDirectlyAndClearTakesTheNoticeAway) {
  const std::string log =
      test_support::engine_log({.bytes = app::LARGE_PASTE_LENGTH + 200'000, .delimiter = '\x01', .line_prefix = true});
  const std::vector<parser::FixMessage> expected = parser::parse_messages(log);
  const std::string last_time(expected.back().time);

  RealWindow window(app::App, WINDOW);
  window.click("textarea.fix-input");
  window.type("typed");
  ASSERT_TRUE(window.wait_for("document.querySelector('textarea.fix-input').value === 'typed'"));
  window.set_clipboard(log);
  window.key("ctrl+v");
  ASSERT_TRUE(window.wait_for_text(".notice-line", app::pasted_notice(log.size(), expected.size()), 60s))
      << "notice: " << window.evaluate("document.querySelector('.notice-line')?.textContent ?? null").dump();
  EXPECT_EQ(window.property("textarea.fix-input", "value"), "typed") << "the text input keeps its text";
  // The log's lines start with time stamps: the line offers to read them so, and nothing else.
  EXPECT_EQ(window.evaluate("(() => { const r = document.querySelector('.root').children;"
                            " return [r[1].tagName, r[2].className, r[3].className, r[4].className]; })()"),
            json({"TEXTAREA", "notice-line", "notice-offers", "panels"}));
  EXPECT_EQ(window.evaluate("[...document.querySelectorAll('.notice-offer')].map(b => b.dataset.offer)"),
            json({"lines"}));

  // The timeline holds the whole log: its last row, once scrolled to the end, is the last message.
  window.evaluate("{ const b = document.querySelector('.panel-timeline .tbl-body'); b.scrollTop = b.scrollHeight; } null");
  ASSERT_TRUE(window.wait_for("[...document.querySelectorAll('.panel-timeline .tbl-row .cell-time')]"
                              ".some(s => s.textContent === " + ui::js_template_literal(last_time) + ")"));
  window.settle();
  EXPECT_LT(window.count(".panel-timeline .tbl-row"), 300);

  window.click("button.btn-clear");
  ASSERT_TRUE(window.wait_for("document.querySelector('.notice-line') === null"));
  ASSERT_TRUE(window.wait_for("document.querySelector('.panel-timeline .tbl-row') === null"));

  // A short paste goes into the text input as it always did, and loads nothing.
  const std::string short_log = test_support::engine_log({.bytes = 2'000});
  ASSERT_TRUE(window.paste_into_input(short_log));
  window.settle();
  EXPECT_EQ(window.count(".notice-line"), 0);
  EXPECT_EQ(window.count(".panel-timeline .tbl-row"), 0);
}

// Process after a large paste, as a user follows "paste, then Process": the text box is empty, so
// the pasted log stays shown and the notice line says why nothing changed.
TEST(LargePasteWindow, ProcessAfterALargePasteKeepsThePastedLog) {
  const std::string log = test_support::engine_log({.bytes = app::LARGE_PASTE_LENGTH + 200'000, .delimiter = '\x01'});
  const std::size_t count = parser::parse_messages(log).size();

  RealWindow window(app::App, WINDOW);
  window.set_clipboard(log);
  window.click("textarea.fix-input");
  window.key("ctrl+v");
  ASSERT_TRUE(window.wait_for_text(".notice-line", app::pasted_notice(log.size(), count), 60s));
  window.click(".panel-timeline .tbl-row + .tbl-row");
  ASSERT_TRUE(window.wait_for("document.querySelector('.panel-detail .tbl-row') !== null"));
  window.settle();
  const json shown = window.evaluate("document.querySelector('.panels').textContent");

  window.click("button.btn-process");
  ASSERT_TRUE(window.wait_for_text(".notice-line", app::kept_log_notice("")))
      << window.evaluate("document.querySelector('.notice-line')?.textContent ?? null").dump();
  window.settle();
  EXPECT_EQ(window.evaluate("document.querySelector('.panels').textContent"), shown) << "the panels changed";
  EXPECT_EQ(window.property(".notice-line", "className"), "notice-line");
  EXPECT_TRUE(window.snapshot(testing::TempDir() + "tagwright_process_kept_paste.png"));
}

// A textarea and, beside it, what C++ holds of its value.
ui::Signal<std::string> g_value;

ui::Node render_echo(const ui::NoProps&) {
  g_value = ui::use_signal(std::string());
  const auto value = g_value;
  return ui::el("textarea").value(g_value.get()).on_input([value](const std::string& text) { value.set(text); });
}

constexpr ui::Component<ui::NoProps> echo{"Tagwright::tests::echo", render_echo};

TEST(LargePasteWindow, EditsOfALargeValueRebuildExactlyWhatThePageHolds) {
  RealWindow window(echo, WINDOW);
  // Each step changes the textarea's value as script and reports it as typing would.
  const struct {
    const char* name;
    const char* edit;  // a function of the old value giving the new one
  } steps[] = {
      {"a long value with emoji at both ends", "v => '\\u{1F600}' + 'x'.repeat(6000) + '\\u{1F4C8}'"},
      {"insert at the start", "v => 'A' + v"},
      {"insert at the end", "v => v + 'Z'"},
      {"insert in the middle", "v => v.slice(0, 3000) + '8=FIX|\\u20AC|' + v.slice(3000)"},
      {"an emoji beside one with the same high half", "v => v.slice(0, 1) + '\\u{1F601}' + v.slice(1)"},
      {"replace an emoji by its neighbour", "v => v.slice(0, 3) + '\\u{1F602}' + v.slice(5)"},
      {"drop the low half of the last emoji", "v => v.slice(0, -2) + v.slice(-1)"},
      {"type right after a lone high half", "v => v.slice(0, -2) + 'q' + v.slice(-2)"},
      {"replace a run", "v => v.slice(0, 100) + 'y'.repeat(50) + v.slice(400)"},
      {"delete everything", "v => ''"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    window.evaluate(std::string("{ const t = document.querySelector('textarea'); t.value = (") + step.edit +
                    ")(t.value); t.dispatchEvent(new Event('input', {bubbles: true})); } null");
    ASSERT_TRUE(window.settle());
    const json page = window.evaluate("document.querySelector('textarea').value.toWellFormed()");
    ASSERT_TRUE(page.is_string());
    const std::string& held = g_value.peek();
    EXPECT_TRUE(held == page.get<std::string>())
        << "C++ holds " << held.size() << " bytes, the page " << page.get<std::string>().size()
        << "; they first differ at byte "
        << std::mismatch(held.begin(), held.end(), page.get<std::string>().begin(), page.get<std::string>().end()).first -
               held.begin();
  }
}

}  // namespace
}  // namespace tagwright::gui_test
