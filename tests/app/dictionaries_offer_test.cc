// The notice line's offer of the standard dictionaries: made when fields of the log shown have no
// built-in name and the standard dictionaries name them, with their count; taken, it chooses the
// standard dictionaries as Preferences would; never made where it would change nothing.

#include "app/dictionaries_offer.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/app.h"
#include "app/app_state.h"
#include "app/open_files.h"
#include "app/preferences.h"
#include "dictionary/dictionary.h"
#include "format/thousands.h"
#include "ui/test_renderer.h"

namespace tagwright::app {
namespace {

using dictionary::DictionaryMode;

AppState g_state;
ui::Node render_state_only(const ui::NoProps&) {
  g_state = use_app_state();
  return ui::nothing();
}
constexpr ui::Component<ui::NoProps> state_only{"Tagwright::tests::dictionaries_state_only", render_state_only};

const NoticeOffer* dictionaries_offer() {
  for (const NoticeOffer& offer : g_state.offers.peek()) {
    if (offer.key == DICTIONARIES_OFFER_KEY) return &offer;
  }
  return nullptr;
}

// Tags of FIX 5.0 SP2 and FIXT 1.1; those the built-in names lack are the ones planted to be
// counted. ApplVerID (1128) is written once in each message, never planted: a second one would
// change the message's version.
const std::vector<std::string> STANDARD_TAGS = {"1137", "1300", "30", "62", "167", "200", "541", "5"};
// Tags no standard dictionary names: planted, never counted.
const std::vector<std::string> VENUE_TAGS = {"9071", "29999"};

bool built_in_names(const std::string& tag) { return dictionary::tag_name(tag) != "Unknown"; }

// A FIXT.1.1 session (its Logon says DefaultApplVerID 9, FIX 5.0 SP2) of `messages` orders, each
// with a random number of planted fields; `counted` is how many planted fields have no built-in
// name.
struct PlantedLog {
  std::string text;
  std::size_t counted = 0;
};

PlantedLog planted_log(std::size_t messages, std::uint32_t seed) {
  std::mt19937 random(seed);
  PlantedLog log;
  const auto field = [&](std::string text, const std::string& tag) {
    const bool standard = tag == "1128" || std::find(STANDARD_TAGS.begin(), STANDARD_TAGS.end(), tag) != STANDARD_TAGS.end();
    if (standard && !built_in_names(tag)) {
      ++log.counted;
    }
    return text + "|";
  };
  log.text = "8=FIXT.1.1|9=70|35=A|49=BROKER|56=VENUE|34=1|98=0|108=30|" + field("1137=9", "1137") + "10=000|\n";
  for (std::size_t i = 0; i < messages; ++i) {
    std::string message = "8=FIXT.1.1|9=100|35=D|49=BROKER|56=VENUE|34=" + std::to_string(i + 2) + "|" +
                          field("1128=9", "1128") + "11=ORD" + std::to_string(i) + "|55=IBM|54=1|38=100|";
    const std::size_t planted = random() % 5;
    for (std::size_t p = 0; p < planted; ++p) {
      const bool venue = random() % 4 == 0;
      const std::string& tag =
          venue ? VENUE_TAGS[random() % VENUE_TAGS.size()] : STANDARD_TAGS[random() % STANDARD_TAGS.size()];
      message += field(tag + "=X" + std::to_string(p), tag);
    }
    log.text += message + "10=000|\n";
  }
  return log;
}

std::string expected_offer(std::size_t fields) {
  return format::with_thousands(fields) + " fields have no name here; the standard FIX dictionaries name them: use them";
}

TEST(DictionariesOffer, CountsTheFieldsOnlyTheStandardDictionariesName) {
  std::size_t unnamed = 0;
  for (const std::string& tag : STANDARD_TAGS) unnamed += built_in_names(tag) ? 0 : 1;
  ASSERT_GE(unnamed, 4u) << "the built-in names must lack several of the planted tags";
  for (const std::uint32_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    const PlantedLog log = planted_log(600, seed);
    ASSERT_GT(log.counted, 1000u) << "a count with a thousands separator";
    ui::TestRenderer r{state_only};
    r.act([&] {
      g_state.input_text.set(log.text);
      process(g_state);
    });
    ASSERT_TRUE(r.settle());
    ASSERT_NE(dictionaries_offer(), nullptr);
    EXPECT_EQ(dictionaries_offer()->text, expected_offer(log.counted));
  }
}

TEST(DictionariesOffer, CountsAnOpenedFileWhole) {
  const PlantedLog log = planted_log(3000, 4);
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("tagwright-dictionaries-" + std::to_string(getpid()) + ".log");
  std::ofstream(file, std::ios::binary) << log.text;
  ui::TestRenderer r{state_only};
  r.act([&] { open_log_files(g_state, {file.string()}); });
  ASSERT_TRUE(r.settle());
  ASSERT_NE(dictionaries_offer(), nullptr);
  EXPECT_EQ(dictionaries_offer()->text, expected_offer(log.counted));
  std::filesystem::remove(file);
}

TEST(DictionariesOffer, TakenChoosesTheStandardDictionariesAndNamesTheFields) {
  ui::TestRenderer r{App};
  r.input(r.get("textarea.fix-input"), planted_log(3, 5).text);
  r.click(r.get_by_text("Process"));
  ASSERT_TRUE(r.settle());
  r.click(*r.query_all(".panel-timeline .tbl-row").at(0));
  const auto name_of_1137 = [&] {
    const auto names = r.texts(".panel-detail .tbl-row .badge");
    const auto tags = r.texts(".panel-detail .tbl-row .tag-num");
    for (std::size_t i = 0; i < tags.size() && i < names.size(); ++i) {
      if (tags[i] == "1137") return names[i];
    }
    return std::string("(no field 1137)");
  };
  EXPECT_EQ(name_of_1137(), "Unknown");
  ASSERT_EQ(r.query_all("button.notice-offer[data-offer=dictionaries]").size(), 1u);
  r.click(r.get("button.notice-offer[data-offer=dictionaries]"));
  ASSERT_TRUE(r.settle());
  EXPECT_TRUE(r.query_all("button.notice-offer[data-offer=dictionaries]").empty());
  r.click(*r.query_all(".panel-timeline .tbl-row").at(0));
  EXPECT_EQ(name_of_1137(), "DefaultApplVerID");
  r.key(r.get(".root"), "Ctrl+,");
  EXPECT_EQ(r.query_all("input[name=dictionary-mode]").at(1)->checked(), true) << "as Preferences would choose";
}

TEST(DictionariesOffer, IsNotMadeWhereItWouldNameNothing) {
  struct Case {
    const char* what;
    std::string text;
    DictionaryMode mode;
  };
  const Case cases[] = {
      {"every field named", "8=FIX.4.4|9=40|35=D|49=A|56=B|11=X|55=IBM|54=1|38=100|10=000|", DictionaryMode::built_in},
      {"only venue tags", "8=FIX.4.4|9=40|35=D|49=A|56=B|9071=Q|29999=R|10=000|", DictionaryMode::built_in},
      {"standard in use", planted_log(5, 6).text, DictionaryMode::standard},
      {"nothing", "", DictionaryMode::built_in},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui::TestRenderer r{state_only};
    r.act([&] {
      choose_dictionary_mode(g_state, c.mode);
      g_state.input_text.set(c.text);
      process(g_state);
    });
    ASSERT_TRUE(r.settle());
    EXPECT_EQ(dictionaries_offer(), nullptr);
  }
}

}  // namespace
}  // namespace tagwright::app
