// The dictionaries that name the fields, chosen when the window starts and changed while it is
// open: every way a log is loaded parses with them, and a change names the shown log again.

#include "app/vocabulary_switch.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/desktop.h"
#include "app/large_paste.h"
#include "app/sample_messages.h"
#include "engine_log.h"
#include "fixt_session.h"
#include "parser/parse_messages.h"
#include "rows_check.h"
#include "ui/test_renderer.h"

namespace tagwright::app {
namespace {

// The tests compare this vocabulary's address with the state's vocabulary pointer, so they rely on
// each call returning the same object.
const dictionary::Vocabulary& standard() { return dictionary::make_vocabulary(dictionary::DictionaryMode::standard); }
const dictionary::Vocabulary& built_in() { return dictionary::built_in_vocabulary(); }

// FIX 4.2 calls tag 22 IDSource, the built-in names SecurityIDSource.
const std::string LOG = "8=FIX.4.2|35=D|22=1|\n8=FIX.4.2|35=D|22=4|\n8=FIX.4.4|35=D|22=4|\n";

// The state is copied out of the component into globals because the render function takes no
// captures; after each act, g_state holds what the latest render returned.
AppState g_state;
// This is read on every render. When it is null, use_app_state gets no argument, and the first
// test expects that to give the built-in vocabulary.
const dictionary::Vocabulary* g_starting = nullptr;
// Each render reassigns g_state from the hook and draws nothing, so the tests inspect state alone,
// with no markup.
ui::Node render_state_only(const ui::NoProps&) {
  g_state = g_starting ? use_app_state(*g_starting) : use_app_state();
  return ui::nothing();
}
constexpr ui::Component<ui::NoProps> state_only{"Tagwright::tests::vocabulary_state", render_state_only};

// g_starting is set before mount because mount runs the first render, which reads it to choose the
// starting vocabulary.
struct StateOnly {
  ui::TestRenderer r;
  explicit StateOnly(const dictionary::Vocabulary* starting) {
    g_starting = starting;
    r.mount(state_only);
  }
  // Compares the messages currently shown with a fresh parse of `log` under `vocabulary`. The
  // tests count an empty result as a match.
  std::string shown_difference(std::string_view log, const dictionary::Vocabulary& vocabulary) const {
    return test_support::first_difference(g_state.messages.peek().source(), parser::parse_messages(log, vocabulary));
  }
};

// Both starting choices are tried: null, which falls back to built-in, and standard. Each goes
// through three loads: Process on typed text, the sample data and a large paste. Only the paste is
// followed by settle before its messages are compared.
TEST(VocabularySwitch, EveryLoadParsesWithTheStartingVocabulary) {
  for (const dictionary::Vocabulary* starting : {static_cast<const dictionary::Vocabulary*>(nullptr), &standard()}) {
    const dictionary::Vocabulary& expected = starting ? *starting : built_in();
    SCOPED_TRACE(expected.id());
    StateOnly s(starting);
    EXPECT_EQ(g_state.vocabulary.peek(), &expected);
    s.r.act([] {
      g_state.input_text.set(LOG);
      process(g_state);
    });
    EXPECT_EQ(s.shown_difference(LOG, expected), "");
    s.r.act([] { load_sample_data(g_state); });
    EXPECT_EQ(s.shown_difference(sample_text(), expected), "");
    // The log is one byte past LARGE_PASTE_LENGTH, so the paste goes the large-paste way rather
    // than the ordinary one.
    const std::string large = test_support::engine_log({.bytes = LARGE_PASTE_LENGTH + 1});
    s.r.act([&] { load_pasted_log(g_state, large); });
    ASSERT_TRUE(s.r.settle());
    EXPECT_EQ(s.shown_difference(large, expected), "");
  }
}

// LOG has three messages, so selection 1 is still valid after the parse and stays 1, and no
// selection stays none. Text typed after Process is left in input_text, and the switch parses the
// processed log instead of it.
TEST(VocabularySwitch, ProcessedLogsAreParsedAgainKeepingAValidSelection) {
  struct Case {
    std::optional<std::size_t> selected;
    std::optional<std::size_t> kept;
  };
  const Case cases[] = {{1, 1}, {std::nullopt, std::nullopt}};
  for (const Case& c : cases) {
    StateOnly s(nullptr);
    s.r.act([&] {
      g_state.input_text.set(LOG);
      process(g_state);
      g_state.selected_index.set(c.selected);
      g_state.input_text.set("typed after Process: not parsed");
    });
    s.r.act([] { set_vocabulary(g_state, standard()); });
    EXPECT_EQ(g_state.vocabulary.peek(), &standard());
    EXPECT_EQ(s.shown_difference(LOG, standard()), "");
    // Fields 0, 1 and 2 of the first message are 8, 35 and 22, so this checks that tag 22 is named
    // by the standard vocabulary for FIX 4.2.
    EXPECT_EQ(g_state.messages.peek().message(0)->fields[2].tag_name, "IDSource");
    EXPECT_EQ(g_state.selected_index.peek(), c.kept);
    // And back: exactly what the built-in vocabulary gave first.
    s.r.act([] { set_vocabulary(g_state, built_in()); });
    EXPECT_EQ(s.shown_difference(LOG, built_in()), "");
    EXPECT_EQ(g_state.input_text.peek(), "typed after Process: not parsed");
  }
}

// Both steps run in one act, so the switch parses again a log whose Logon (1137) chose the version
// for the message after it. The second message's field 2, tag 1140, must still get that version's
// name.
TEST(VocabularySwitch, ALogonStillNamesTheMessagesAfterItWhenParsedAgain) {
  const std::string log = "8=FIXT.1.1|35=A|1137=8|\n8=FIXT.1.1|35=D|1140=5|\n";
  StateOnly s(nullptr);
  s.r.act([&] {
    g_state.input_text.set(log);
    process(g_state);
    set_vocabulary(g_state, standard());
  });
  EXPECT_EQ(g_state.messages.peek().message(1)->fields[2].tag_name, "MaxTradeVol");
  EXPECT_EQ(s.shown_difference(log, standard()), "");
}

// Text was typed but never processed, so the switch has nothing to parse again and no messages
// appear. The vocabulary still changes.
TEST(VocabularySwitch, NothingShownNothingParsed) {
  StateOnly s(nullptr);
  s.r.act([] {
    g_state.input_text.set(LOG);
    set_vocabulary(g_state, standard());
  });
  EXPECT_EQ(g_state.messages.peek().size(), 0u);
  EXPECT_EQ(g_state.vocabulary.peek(), &standard());
}

// The process id in the name keeps test runs that happen at the same time from sharing one file.
std::string temp_path(const std::string& name) {
  return testing::TempDir() + "tagwright_vocabulary_" + std::to_string(getpid()) + "_" + name;
}

// The vocabulary set on the desktop before mount becomes App's starting one, and a later change
// reaches the open file's rows after settle.
TEST(VocabularySwitch, AnOpenFilesRowsAreReadAgainWithTheNewVocabulary) {
  const std::string path = temp_path("versions.log");
  std::ofstream(path, std::ios::binary) << LOG;
  auto desktop = std::make_shared<Desktop>();
  desktop->set_vocabulary(standard());  // before App renders: the starting vocabulary
  ui::TestRenderer r;
  r.mount(app_on_desktop(desktop));
  desktop->open({path});
  ASSERT_TRUE(r.settle());
  // Clicking the first timeline row selects it, and the text of all panels then includes that
  // message's field names.
  auto detail_of_first_row = [&] {
    r.click(*r.query_all(".panel-timeline .tbl-row").at(0));
    return r.get(".panels").text_content();
  };
  EXPECT_NE(detail_of_first_row().find("IDSource"), std::string::npos);
  desktop->set_vocabulary(built_in());
  ASSERT_TRUE(r.settle());
  const std::string after = detail_of_first_row();
  // Under built-in names, the only "IDSource" is the tail of "SecurityIDSource". For example, if
  // that starts at 40, the first "IDSource" is found at 48.
  EXPECT_EQ(after.find("IDSource"), after.find("SecurityIDSource") + std::string("Security").size());
  std::remove(path.c_str());
}

// A FIXT log opened as a file is named and checked as its paste is: the Logon's DefaultApplVerID
// (1137) chose FIX 4.0, which has no MaxTradeVol (1140) and does not require TransactTime (60) in a
// NewOrderSingle; FIX 5.0 SP2 has and does.
TEST(VocabularySwitch, AnOpenFixtFileIsNamedAndCheckedByItsLogonsVersion) {
  using namespace test_support;
  // Together with the Logon, this makes three rows: Logon, an order lacking TransactTime, and a
  // message carrying 1140.
  const std::string rest =
      "\n" + std::string(ORDER_WITHOUT_TRANSACT_TIME) + "\n8=FIXT.1.1|9=20|35=D|1140=5|10=000|\n";
  struct Case {
    std::string log;
    std::size_t missing_required;  // in the order's detail
    std::string name_of_1140;
  };
  const Case cases[] = {
      {std::string(FIX40_LOGON) + rest, 0, "Unknown"},
      {std::string(FIX50SP2_LOGON) + rest, 1, "MaxTradeVol"},
  };
  const std::string path = temp_path("fixt.log");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.log);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.log;
    auto desktop = std::make_shared<Desktop>();
    desktop->set_vocabulary(standard());
    ui::TestRenderer r;
    r.mount(app_on_desktop(desktop));
    desktop->open({path});
    ASSERT_TRUE(r.settle());
    ASSERT_EQ(r.query_all(".panel-timeline .tbl-row").size(), 3u);
    r.click(*r.query_all(".panel-timeline .tbl-row").at(1));
    EXPECT_EQ(r.query_all(".panel-detail .missing-required").size(), c.missing_required);
    r.click(*r.query_all(".panel-timeline .tbl-row").at(2));
    const std::vector<const ui::TestNode*> rows = r.query_all(".panel-detail .tbl-body .tbl-row");
    std::vector<std::string> names_of_1140;
    // Each detail row holds the tag in its first cell and the name in its second. Exactly one row
    // should be for 1140.
    for (const ui::TestNode* row : rows) {
      if (row->children().at(0)->text_content() == "1140") names_of_1140.push_back(row->children().at(1)->text_content());
    }
    EXPECT_EQ(names_of_1140, std::vector<std::string>{c.name_of_1140});
  }
  std::remove(path.c_str());
}

}  // namespace
}  // namespace tagwright::app
