/*
 * Tests the preferences dialog by mounting preferences_view with its props in a signal and
 * checking the modes, the file list, the reading options and the requests its controls make. The
 * View fixture replaces every callback with one that appends a word to `calls`, so each test
 * compares one ordered list of requests. The view only asks through these callbacks, so the props
 * stay as each test built them.
 */
#include "components/preferences/preferences_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/test_renderer.h"

namespace tagwright::components::preferences {
namespace {

using dictionary::DictionaryMode;
using ui::TestNode;

// The view with the props a signal holds, and a record of what its controls asked for.
struct View {
  ui::TestRenderer r;
  ui::Signal<PreferencesProps> props = r.signal(PreferencesProps{});
  std::vector<std::string> calls;

  explicit View(PreferencesProps shown) {
    // The mode is recorded by its integer value, so the expected "mode 1" and "mode 2" depend on
    // the enum's numbering.
    shown.set_mode = [this](DictionaryMode mode) { calls.push_back("mode " + std::to_string(static_cast<int>(mode))); };
    shown.add_files = [this] { calls.push_back("add"); };
    shown.remove_file = [this](std::size_t i) { calls.push_back("remove " + std::to_string(i)); };
    shown.close = [this] { calls.push_back("close"); };
    shown.set_detect_separators = [this](bool on) { calls.push_back(on ? "separators on" : "separators off"); };
    props.set(std::move(shown));
    r.mount({"prefs", [p = props] { return preferences_view(p.get()); }});
  }
  // The radios come in document order, and their indexes line up with the modes listed in the
  // first test.
  std::vector<const TestNode*> radios() const { return r.query_all(".preferences input[type=radio]"); }
};

TEST(PreferencesView, ShowsTheModesWithTheCurrentOneChosen) {
  const DictionaryMode modes[] = {DictionaryMode::built_in, DictionaryMode::standard,
                                  DictionaryMode::standard_and_files};
  // Each mode gets a fresh View. Only the radio at the chosen index is checked, while the labels,
  // the about text and the dialog role stay the same for every choice.
  for (std::size_t chosen = 0; chosen < 3; ++chosen) {
    View view({.mode = modes[chosen], .about = "Data: FIX"});
    EXPECT_EQ(view.r.texts(".pref-mode-label"),
              (std::vector<std::string>{"Built-in", "Standard FIX dictionaries", "Standard plus my dictionary files"}));
    const auto radios = view.radios();
    ASSERT_EQ(radios.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(radios[i]->checked(), i == chosen) << chosen << " " << i;
    EXPECT_EQ(view.r.get(".pref-about").text_content(), "Data: FIX");
    EXPECT_EQ(view.r.get(".preferences").attr("role"), "dialog");
  }
}

TEST(PreferencesView, ListsTheFilesAsTextAndSaysWhenThereAreNone) {
  // Default props: an empty file list shows the placeholder text, and no error means no error
  // element.
  View none({});
  EXPECT_EQ(none.r.get(".pref-files").text_content(), "No dictionary files yet.");
  EXPECT_TRUE(none.r.query_all(".pref-error").empty());

  // The second path looks like markup, to check that it is shown as text.
  const std::vector<std::string> files = {"/venues/a.xml", "</script><b>venue</b>.xml"};
  View some({.files = files, .error = "/venues/b.xml:3: not XML"});
  EXPECT_EQ(some.r.texts(".pref-file-path"), files);
  // There is one Remove button per file, in the order of `files`.
  EXPECT_EQ(some.r.texts(".pref-remove"), (std::vector<std::string>{"Remove", "Remove"}));
  EXPECT_EQ(some.r.get(".pref-error").text_content(), "/venues/b.xml:3: not XML");
  // A path that looks like markup stays text.
  EXPECT_TRUE(some.r.query_all(".pref-file-path b").empty());
}

TEST(PreferencesView, ControlsAndKeysAskForWhatTheyDo) {
  View view({.mode = DictionaryMode::built_in, .files = {"/a.xml", "/b.xml"}});
  // Radios 1 and 2 each report their own mode even though built_in is current, since the view only
  // asks.
  view.r.change(*view.radios()[1], true);
  view.r.change(*view.radios()[2], true);
  view.r.click(view.r.get(".pref-add"));
  // Remove on the second file reports index 1, the file's position in `files`.
  view.r.click(*view.r.query_all(".pref-remove")[1]);
  view.r.click(view.r.get(".pref-close"));
  // Escape on any control asks to close, which gives the second "close". Enter is not taken.
  EXPECT_TRUE(view.r.key(view.r.get(".pref-add"), "Escape"));
  EXPECT_FALSE(view.r.key(view.r.get(".pref-add"), "Enter"));
  EXPECT_EQ(view.calls, (std::vector<std::string>{"mode 1", "mode 2", "add", "remove 1", "close", "close"}));
}

// "Detect separators", in the section "Reading": a checkbox that shows the choice and asks for
// the other one.
TEST(PreferencesView, DetectSeparatorsShowsTheChoiceAndAsksForTheOther) {
  // A fresh View per value means `calls` holds only this round's request.
  for (const bool on : {false, true}) {
    View view({.detect_separators = on});
    EXPECT_EQ(view.r.texts(".pref-reading-head"), std::vector<std::string>{"Reading"});
    EXPECT_EQ(view.r.texts(".pref-option-label"), (std::vector<std::string>{"Read log lines", "Detect separators"}));
    const TestNode& box = view.r.get("input.pref-option-detect-separators");
    EXPECT_EQ(box.checked(), on);
    // Changing the box to the opposite of its shown value asks for that new value.
    view.r.change(box, !on);
    EXPECT_EQ(view.calls, std::vector<std::string>{on ? "separators off" : "separators on"});
  }
}

}  // namespace
}  // namespace tagwright::components::preferences
