// The preferences in App: Ctrl+, opens them, a change of dictionaries names the shown message
// again at once and is kept for the next start, a dictionary file that fails to load changes
// nothing but the error, and Escape closes them.

#include "app/preferences.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/desktop.h"
#include "app/shown_preferences.h"
#include "components/preferences/preferences_view.h"
#include "ui/test_renderer.h"

namespace tagwright::app {
namespace {

using dictionary::DictionaryMode;

// A FIXT.1.1 Logon: the built-in names leave DefaultApplVerID (1137) "Unknown", and the venue's
// own tag 9071 is unknown to every standard dictionary.
const std::string LOGON = "8=FIXT.1.1|9=70|35=A|49=BROKER|56=VENUE|34=1|52=20261215-09:30:00|98=0|108=30|1137=9|9071=Q|10=000|";

// A minimal dictionary file that defines only field 9071, with the single value Q. Once loaded, it
// names 9071 "VenueQueue" in the detail table, which no standard dictionary does.
const std::string VENUE_XML = R"(<fix type="FIXT" major="1" minor="1">
 <header/><trailer/>
 <messages/>
 <components/>
 <fields>
  <field number="9071" name="VenueQueue" type="CHAR"><value enum="Q" description="QUEUED"/></field>
 </fields>
</fix>
)";

// Makes a directory for this process and this test, built from the pid and the test name. It is
// emptied and created anew on each call, so a choice file kept by an earlier run is never read by
// the next test.
std::filesystem::path temp_dir() {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("tagwright-preferences-" + std::to_string(getpid()) + "-" +
                    testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// App linked with a desktop whose file chooser answers `chooser_answer`, started as the program
// starts it from the choice kept in `kept`.
struct Window {
  std::shared_ptr<Desktop> desktop = std::make_shared<Desktop>();
  // The paths handed to the chooser when "Add file…" is clicked. It is read at the moment of the
  // click, so a test sets it just before each click.
  std::vector<std::string> chooser_answer;
  ui::TestRenderer r;

  // Starts the app the way the program does, from whatever is kept at `kept`. It then processes
  // LOGON and selects its timeline row, so the detail table already shows the logon's tags before
  // any step of a test. std::get throws if starting_dictionaries returns its other alternative, so
  // every use here expects a start that succeeds, even with a broken kept choice.
  explicit Window(const std::filesystem::path& kept) {
    auto start = starting_dictionaries({}, kept);
    auto& [vocabulary, preferences] = std::get<StartingDictionaries>(start);
    desktop->set_starting_vocabulary(*vocabulary);
    desktop->set_starting_preferences(preferences);
    // The chooser answers synchronously and captures `this`, so the Window must outlive every
    // click that opens the chooser.
    desktop->choose_dictionary_files = [this](std::function<void(std::vector<std::string>)> chosen) {
      chosen(chooser_answer);
    };
    r.mount(app_on_desktop(desktop));
    r.input(r.get("textarea.fix-input"), LOGON);
    r.click(r.get_by_text("Process"));
    r.click(r.get(".panel-timeline .tbl-row"));
  }
  // The detail table's Tag Description of `tag`.
  std::string name_of(const std::string& tag) const {
    for (const ui::TestNode* row : r.query_all(".panel-detail .tbl-body .tbl-row")) {
      const auto cells = row->children();
      if (cells.size() >= 2 && cells[0]->text_content() == tag) return cells[1]->text_content();
    }
    return "(no row)";
  }
  void press(const std::string& key) { r.key(r.get(".toolbar"), key); }
  // Checked state of the three mode radios in document order. By these tests, index 0 is the
  // built-in names, 1 is DictionaryMode::standard and 2 is standard_and_files.
  std::vector<bool> radios() const {
    std::vector<bool> checked;
    for (const ui::TestNode* radio : r.query_all(".preferences input[type=radio]")) checked.push_back(radio->checked());
    return checked;
  }
};

TEST(Preferences, ChangesNameTheShownMessageAtOnceAndAreKeptForTheNextStart) {
  const auto dir = temp_dir();
  // The kept file sits under a subdirectory that does not exist yet, so writing the choice has to
  // create its parent directory.
  const auto kept = dir / "tagwright" / "dictionaries.json";
  {
    // The inner scope ends this Window before `again` starts, so the second start sees only what
    // was written to `kept`.
    Window window(kept);
    EXPECT_EQ(window.r.query(".preferences"), nullptr) << "no preferences until asked for";
    EXPECT_EQ(window.name_of("1137"), "Unknown");
    window.press("Ctrl+,");
    ASSERT_NE(window.r.query(".preferences"), nullptr);
    EXPECT_EQ(window.r.dom().focused(), window.r.query(".preferences"));
    EXPECT_EQ(window.radios(), (std::vector<bool>{true, false, false}));

    // Checking the second radio alone re-names the shown message. 1137 becomes DefaultApplVerID
    // without pressing Process again, while the venue tag stays Unknown.
    window.r.change(*window.r.query_all(".preferences input[type=radio]")[1], true);
    EXPECT_EQ(window.name_of("1137"), "DefaultApplVerID");
    EXPECT_EQ(window.name_of("9071"), "Unknown");
    EXPECT_EQ(window.radios(), (std::vector<bool>{false, true, false}));
    // The choice is written as soon as it changes, before the preferences are closed.
    EXPECT_EQ(read_dictionary_choice(kept).choice, (DictionaryChoice{DictionaryMode::standard, {}}));

    window.press("Escape");
    EXPECT_EQ(window.r.query(".preferences"), nullptr);
  }
  // The next start begins with the kept choice.
  Window again(kept);
  // `again` opens with DefaultApplVerID, so the kept standard mode was used at start.
  EXPECT_EQ(again.name_of("1137"), "DefaultApplVerID");
  again.press("Ctrl+,");
  EXPECT_EQ(again.radios(), (std::vector<bool>{false, true, false}));
  std::filesystem::remove_all(dir);
}

TEST(Preferences, AFileThatFailsToLoadChangesNothingButTheErrorAndAGoodOneIsAskedFirst) {
  const auto dir = temp_dir();
  const auto kept = dir / "dictionaries.json";
  const std::string broken = (dir / "broken.xml").string();
  // A truncated dictionary whose field number is not a number, so loading it fails.
  std::ofstream(broken) << "<fix><fields><field number=\"x\"";
  const std::string venue = (dir / "venue.xml").string();
  std::ofstream(venue) << VENUE_XML;

  Window window(kept);
  window.press("Ctrl+,");
  window.chooser_answer = {broken};
  window.r.click(window.r.get_by_text("Add file\u2026"));
  // rfind with position 0 is a starts-with test: the error must begin with the broken file's path
  // followed by a colon.
  EXPECT_EQ(window.r.get(".pref-error").text_content().rfind(broken + ":", 0), 0u)
      << window.r.get(".pref-error").text_content();
  EXPECT_EQ(window.radios(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(window.r.get(".pref-files").text_content(), "No dictionary files yet.");
  EXPECT_EQ(window.name_of("1137"), "Unknown");
  // A refused file writes nothing, so not even the kept file exists.
  EXPECT_FALSE(std::filesystem::exists(kept)) << "nothing kept from a refused change";

  window.chooser_answer = {venue};
  window.r.click(window.r.get_by_text("Add file\u2026"));
  EXPECT_TRUE(window.r.query_all(".pref-error").empty());
  EXPECT_EQ(window.r.texts(".pref-file-path"), std::vector<std::string>{venue});
  // Adding a loadable file switches the mode to the third radio by itself.
  EXPECT_EQ(window.radios(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(window.name_of("9071"), "VenueQueue");
  EXPECT_EQ(window.name_of("1137"), "DefaultApplVerID") << "the standard dictionaries answer after the file";
  EXPECT_EQ(read_dictionary_choice(kept).choice, (DictionaryChoice{DictionaryMode::standard_and_files, {venue}}));

  // Removing the only file keeps standard_and_files with an empty list rather than going back to
  // another mode.
  window.r.click(window.r.get(".pref-remove"));
  EXPECT_EQ(window.name_of("9071"), "Unknown");
  EXPECT_EQ(read_dictionary_choice(kept).choice, (DictionaryChoice{DictionaryMode::standard_and_files, {}}));

  // A kept file that is gone by the next start: the built-in names, and the preferences say why.
  window.chooser_answer = {venue};
  // The venue file is added again and then deleted. A new start from this kept choice must fall
  // back to the built-in names, and its preferences must name the missing path.
  window.r.click(window.r.get_by_text("Add file\u2026"));
  std::filesystem::remove(venue);
  Window later(kept);
  EXPECT_EQ(later.name_of("1137"), "Unknown");
  later.press("Ctrl+,");
  EXPECT_EQ(later.radios(), (std::vector<bool>{true, false, false}));
  EXPECT_NE(later.r.get(".pref-error").text_content().find(venue), std::string::npos);
  std::filesystem::remove_all(dir);
}

// A kept choice that cannot be used at start is said on the notice line, as a failure, before
// anything is loaded, and not only inside Preferences, which a user may never open.
TEST(Preferences, AKeptChoiceThatFailsAtStartIsSaidOnTheNoticeLine) {
  const auto dir = temp_dir();
  const auto kept = dir / "dictionaries.json";
  const std::string gone = (dir / "gone.xml").string();
  const std::string intro = "The dictionaries kept in Preferences could not be used: ";
  const std::string built_in = " \u2014 the built-in names are used.";
  struct Case {
    const char* name;
    std::function<void()> make;
    std::string notice;  // empty: no notice line
  };
  const std::vector<Case> cases = {
      {"nothing kept", [] {}, ""},
      {"a choice that loads", [&] { write_dictionary_choice(kept, {DictionaryMode::standard, {}}); }, ""},
      {"a kept file gone", [&] { write_dictionary_choice(kept, {DictionaryMode::standard_and_files, {gone}}); },
       intro + gone + ": cannot be read: No such file or directory" + built_in},
      {"a directory in the place of the kept choice", [&] { std::filesystem::create_directories(kept); },
       intro + kept.string() + ": cannot be read: Is a directory" + built_in},
      {"a malformed kept choice", [&] { std::ofstream(kept) << "[1, 2]"; },
       intro + kept.string() + ": not a JSON object" + built_in},
  };
  for (const Case& c : cases) {
    // Labels every failure below with the case's name.
    SCOPED_TRACE(c.name);
    // Resets `kept` before each case, including the directory made by the fourth case, which
    // remove would not clear.
    std::filesystem::remove_all(kept);
    c.make();
    // A failing kept choice still starts. It is checked below by pointer identity against the
    // built-in vocabulary, not by its contents.
    auto start = std::get<StartingDictionaries>(starting_dictionaries({}, kept));
    if (!c.notice.empty()) {
      EXPECT_EQ(start.vocabulary, &dictionary::built_in_vocabulary());
    }
    auto desktop = std::make_shared<Desktop>();
    desktop->set_starting_vocabulary(*start.vocabulary);
    desktop->set_starting_preferences(start.preferences);
    ui::TestRenderer r;
    r.mount(app_on_desktop(desktop));
    const ui::TestNode* line = r.query(".notice-line");
    if (c.notice.empty()) {
      // Google Test evaluates the streamed message only when the expectation fails, so `line` is
      // dereferenced only when it is not null.
      EXPECT_EQ(line, nullptr) << line->text_content();
      continue;
    }
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text_content(), c.notice);
    EXPECT_TRUE(line->has_class("notice-error"));
    // Preferences say the same reason.
    r.key(r.get(".toolbar"), "Ctrl+,");
    // The preferences error is the notice without its intro, with the built-in tail included. In
    // the malformed case it reads "<kept>: not a JSON object — the built-in names are used."
    EXPECT_EQ(intro + r.get(".pref-error").text_content(), c.notice);
  }
  std::filesystem::remove_all(dir);
}

TEST(Preferences, ARefusedChangeRendersThePreferencesAloneNotApp) {
  const auto dir = temp_dir();
  const std::string broken = (dir / "broken.xml").string();
  std::ofstream(broken) << "<fix><fields><field number=\"x\"";
  Window window(dir / "dictionaries.json");
  window.press("Ctrl+,");
  // Render counts are taken after the preferences are open, so only the refused file's renders are
  // compared.
  const std::size_t app = window.r.render_count(App.name);
  const std::size_t shown = window.r.render_count(shown_preferences.name);
  const std::size_t view = window.r.render_count(components::preferences::preferences_view.name);

  window.chooser_answer = {broken};
  window.r.click(window.r.get_by_text("Add file\u2026"));
  ASSERT_NE(window.r.query(".pref-error"), nullptr);
  // A refused change re-renders shown_preferences and preferences_view exactly once each and App
  // not at all.
  EXPECT_EQ(window.r.render_count(App.name), app);
  EXPECT_EQ(window.r.render_count(shown_preferences.name), shown + 1);
  EXPECT_EQ(window.r.render_count(components::preferences::preferences_view.name), view + 1);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tagwright::app
