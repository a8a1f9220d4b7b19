// Logs whose fields are separated by another text than SOH, in the window: the notice line offers
// to read them with their separator only where a log plainly has one, one click reads the log
// shown again with it (and keeps the preference), and with the preference on a paste, a large
// paste and an opened file give exactly the records of the same text written with SOH.

#include "app/separator_reading.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/app.h"
#include "app/app_state.h"
#include "app/large_paste.h"
#include "app/open_files.h"
#include "app/preferences.h"
#include "app/sample_messages.h"
#include "app/saved_dictionary_choice.h"
#include "engine_log.h"
#include "parser/parse_messages.h"
#include "rows_check.h"
#include "ui/test_renderer.h"

namespace tagwright::app {
namespace {

// `log` with `separator` wherever it has SOH.
std::string written_with(const std::string& log, const std::string& separator) {
  std::string out;
  for (char c : log) {
    if (c == '\x01') {
      out += separator;
    } else {
      out += c;
    }
  }
  return out;
}

// App's state alone, started with `preferences`, to read the records and the offers themselves.
PreferencesState g_preferences;
AppState g_state;
ui::Node render_state_only(const ui::NoProps&) {
  g_state = use_app_state(dictionary::built_in_vocabulary(), g_preferences);
  return ui::nothing();
}
constexpr ui::Component<ui::NoProps> state_only{"Tagwright::tests::separator_state_only", render_state_only};

struct State {
  ui::TestRenderer r;
  explicit State(PreferencesState preferences = {}) {
    g_preferences = std::move(preferences);
    r.mount(state_only);
  }
  void process(const std::string& text) {
    r.act([&] {
      g_state.input_text.set(text);
      app::process(g_state);
    });
    EXPECT_TRUE(r.settle());
  }
  const NoticeOffer* offer() const {
    for (const NoticeOffer& offer : g_state.offers.peek()) {
      if (offer.key == SEPARATOR_OFFER_KEY) return &offer;
    }
    return nullptr;
  }
  void take_offer() {
    ASSERT_NE(offer(), nullptr);
    const auto take = offer()->take;
    r.act([&] { take(); });
    EXPECT_TRUE(r.settle());
  }
  // Every record shown, as tag=value texts.
  std::vector<std::vector<std::string>> records() const {
    std::vector<std::vector<std::string>> out;
    const logstore::LogRows& rows = g_state.messages.peek();
    for (std::size_t i = 0; i < rows.size(); ++i) {
      std::vector<std::string>& fields = out.emplace_back();
      for (const parser::FixField& field : rows.message(i)->fields) {
        fields.push_back(std::string(field.tag) + "=" + std::string(field.value));
      }
    }
    return out;
  }
};

// One message as people paste it; a Text value holds a blank, a semicolon and a "9" after a blank
// (not a field: no "=" follows its digits).
const std::vector<std::string> FIELDS = {"8=FIX.4.4", "9=74",      "35=D",  "49=BUY_SIDE", "56=VENUE",
                                         "58=two words; 9 lots", "55=IBM", "10=123"};

std::string message_with(const std::string& separator) {
  std::string text;
  for (const std::string& field : FIELDS) text += field + separator;
  return text;
}

TEST(SeparatorOffer, EachShapeIsOfferedInItsOwnWordsAndReadsAsTheMessageItIs) {
  struct Case {
    std::string separator;
    std::string offer;
  };
  const Case cases[] = {
      {"<SOH>", "Fields are separated by \"<SOH>\": read them that way"},
      {"[SOH]", "Fields are separated by \"[SOH]\": read them that way"},
      {"\\001", "Fields are separated by \"\\001\": read them that way"},
      {";", "Fields are separated by \";\": read them that way"},
      {"\t", "Fields are separated by a tab: read them that way"},
      {" ", "Fields are separated by a blank: read them that way"},
      {"~~", "Fields are separated by \"~~\": read them that way"},
      {"\x02", "Fields are separated by \"\\x02\": read them that way"},
      {"<SOH>\x1f", "Fields are separated by \"<SOH>\\x1f\": read them that way"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offer);
    State s;
    const std::string one = message_with(c.separator);
    s.process(one + "\n" + one + "\n" + one + "\n");
    ASSERT_NE(s.offer(), nullptr);
    EXPECT_EQ(s.offer()->text, c.offer);
    s.take_offer();
    EXPECT_EQ(s.offer(), nullptr) << "taken, the offer is withdrawn";
    EXPECT_TRUE(g_state.preferences.peek().detect_separators);
    EXPECT_EQ(s.records(), std::vector<std::vector<std::string>>(3, FIELDS));
  }
}

TEST(SeparatorOffer, IsMadeOnlyWhereALogPlainlyHasAnotherSeparator) {
  const std::string soh = message_with("\x01");
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"SOH", soh + "\n" + soh},
      {"a pipe", message_with("|") + "\n" + message_with("|")},
      {"^A", message_with("^A")},
      {"the sample", sample_text()},
      {"no FIX message", "hello; world; 9=1; 35=2;"},
      {"messages that disagree", message_with(";") + "\n" + message_with("<SOH>")},
      {"nothing", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    State s;
    s.process(c.text);
    EXPECT_EQ(s.offer(), nullptr);
  }
  // A log that needs it, with the preference on: read without asking.
  PreferencesState on;
  on.detect_separators = true;
  State s(on);
  s.process(message_with("<SOH>"));
  EXPECT_EQ(s.offer(), nullptr);
  EXPECT_EQ(s.records(), std::vector<std::vector<std::string>>(1, FIELDS));
}

TEST(SeparatorOffer, IsWithdrawnWhenAnotherLogIsShown) {
  State s;
  s.process(message_with("[SOH]"));
  ASSERT_NE(s.offer(), nullptr);
  s.r.act([] { load_sample_data(g_state); });
  EXPECT_EQ(s.offer(), nullptr);
  s.process(message_with("[SOH]"));
  ASSERT_NE(s.offer(), nullptr);
  s.r.act([] { clear(g_state); });
  EXPECT_EQ(s.offer(), nullptr);
}

// A log of generated messages written with any separator, read with the preference on, gives
// exactly the records of the same log written with SOH: pasted, pasted too large to edit, opened.
TEST(SeparatorReading, GivesTheRecordsOfTheSameLogWrittenWithSoh) {
  const std::vector<std::string> separators = {"<SOH>", "[SOH]", "\\001", ";", "\t", " ", "^^", "#|#"};
  std::mt19937 random(20261216);
  PreferencesState on;
  on.detect_separators = true;
  for (std::uint32_t seed = 1; seed <= 4; ++seed) {
    const std::string separator = separators[random() % separators.size()];
    SCOPED_TRACE("seed " + std::to_string(seed) + ", separator \"" + separator + "\"");
    const std::string soh = test_support::engine_log({.bytes = 40'000, .delimiter = '\x01', .seed = seed});
    const std::vector<parser::FixMessage> expected = parser::parse_messages(soh);
    const std::string written = written_with(soh, separator);
    ASSERT_NE(written, soh);

    State s(on);
    s.process(written);
    EXPECT_EQ(test_support::first_difference(g_state.messages.peek().source(), expected), "") << "Process";

    // Made large with more of the same log: the large paste is parsed off the UI thread.
    std::string large_soh;
    while (large_soh.size() <= LARGE_PASTE_LENGTH) large_soh += soh;
    s.r.act([&] { load_pasted_log(g_state, written_with(large_soh, separator)); });
    ASSERT_TRUE(s.r.settle());
    EXPECT_EQ(test_support::first_difference(g_state.messages.peek().source(), parser::parse_messages(large_soh)),
              "")
        << "large paste";

    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("tagwright-separated-" + std::to_string(getpid()) + ".log");
    std::ofstream(file, std::ios::binary) << written;
    s.r.act([&] { open_log_files(g_state, {file.string()}); });
    ASSERT_TRUE(s.r.settle());
    EXPECT_EQ(test_support::first_difference(g_state.messages.peek().source(), expected), "") << "opened file";
    EXPECT_EQ(g_state.open_file.peek(), file.filename().string()) << "the file keeps its name";
    std::filesystem::remove(file);
  }
}

// The offer taken on a large paste and on an opened file reads them again with the separator.
TEST(SeparatorOffer, TakenReadsAPasteOrAFileAgain) {
  const std::string soh = test_support::engine_log({.bytes = LARGE_PASTE_LENGTH + 1000, .delimiter = '\x01', .seed = 9});
  const std::vector<parser::FixMessage> expected = parser::parse_messages(soh);
  const std::string written = written_with(soh, "<SOH>");
  {
    State s;
    s.r.act([&] { load_pasted_log(g_state, written); });
    ASSERT_TRUE(s.r.settle());
    s.take_offer();
    EXPECT_EQ(test_support::first_difference(g_state.messages.peek().source(), expected), "");
    EXPECT_TRUE(g_state.shows_loaded_log.peek());
  }
  {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("tagwright-offer-" + std::to_string(getpid()) + ".log");
    std::ofstream(file, std::ios::binary) << written;
    State s;
    s.r.act([&] { open_log_files(g_state, {file.string()}); });
    ASSERT_TRUE(s.r.settle());
    s.take_offer();
    EXPECT_EQ(test_support::first_difference(g_state.messages.peek().source(), expected), "");
    EXPECT_EQ(g_state.open_file.peek(), file.filename().string());
    std::filesystem::remove(file);
  }
}

// The preference is kept beside the dictionaries' choice: taking the offer writes it, a later
// change of dictionaries keeps it, and a file without it (an older program's) reads as off.
TEST(SeparatorPreference, IsKeptBesideTheDictionariesChoice) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("tagwright-separator-pref-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  const std::filesystem::path file = dir / "dictionaries.json";
  std::filesystem::create_directories(dir);
  std::ofstream(file) << R"({"mode": "built_in", "files": []})";
  EXPECT_FALSE(kept_detect_separators(file));
  {
    auto start = std::get<StartingDictionaries>(starting_dictionaries({}, file));
    EXPECT_FALSE(start.preferences.detect_separators);
    State s(start.preferences);
    s.process(message_with("<SOH>"));
    s.take_offer();
  }
  EXPECT_TRUE(kept_detect_separators(file));
  EXPECT_TRUE(std::get<StartingDictionaries>(starting_dictionaries({}, file)).preferences.detect_separators);
  DictionaryChoice standard;
  standard.mode = dictionary::DictionaryMode::standard;
  ASSERT_EQ(write_dictionary_choice(file, standard), "");
  EXPECT_TRUE(kept_detect_separators(file)) << "writing the dictionaries keeps the other keys";
  const SavedChoice read = read_dictionary_choice(file);
  EXPECT_EQ(read.error, "") << "a reader that does not know the key reads the file all the same";
  EXPECT_EQ(read.choice, standard);
  {
    State s(std::get<StartingDictionaries>(starting_dictionaries({}, file)).preferences);
    s.r.act([] { set_detect_separators(g_state, false); });
  }
  EXPECT_FALSE(kept_detect_separators(file));
  EXPECT_EQ(read_dictionary_choice(file).choice, standard);
  std::filesystem::remove_all(dir);
}

// In App: the offer is a button on the notice line; clicking it shows the messages read with
// their separator, and Preferences show the choice.
TEST(SeparatorOffer, IsAButtonInTheWindowAndThePreferenceShowsIt) {
  ui::TestRenderer r{App};
  const std::string one = message_with("<SOH>");
  r.input(r.get("textarea.fix-input"), one + "\n" + one);
  r.click(r.get_by_text("Process"));
  ASSERT_TRUE(r.settle());
  EXPECT_EQ(r.query_all(".panel-timeline .tbl-row").size(), 2u);
  EXPECT_EQ(r.texts("button.notice-offer[data-offer=separator]"),
            std::vector<std::string>{"Fields are separated by \"<SOH>\": read them that way"});
  r.click(r.get("button.notice-offer[data-offer=separator]"));
  ASSERT_TRUE(r.settle());
  EXPECT_TRUE(r.query_all("button.notice-offer[data-offer=separator]").empty());
  const auto rows = r.query_all(".panel-timeline .tbl-row");
  ASSERT_EQ(rows.size(), 2u);
  r.click(*rows[0]);
  EXPECT_EQ(r.texts(".panel-detail .tbl-row .tag-num"),
            (std::vector<std::string>{"8", "9", "35", "49", "56", "58", "55", "10"}));
  r.key(r.get(".root"), "Ctrl+,");
  const ui::TestNode& option = r.get("input.pref-option-detect-separators");
  EXPECT_TRUE(option.checked());
  r.change(option, false);
  EXPECT_FALSE(r.get("input.pref-option-detect-separators").checked());
}

}  // namespace
}  // namespace tagwright::app
