/*
 * Renders the preferences dialog from PreferencesProps in a fixed order: the head with Close, the
 * three dictionary modes as radio buttons, the file list, the two reading options, any error, the
 * about line and the redaction input. Each helper builds one part and hands the props' functions
 * to its handlers. The view keeps no state, so a choice shows only once the owner changes the
 * props and renders again.
 */
#include "components/preferences/preferences_view.h"

#include <array>
#include <utility>

#include "components/preferences/reading_option.h"

namespace tagwright::components::preferences {

using dictionary::DictionaryMode;
using ui::el;

namespace {

// One radio button of the dictionary mode: the mode it sets, its label, and the hint shown beside
// it.
struct ModeChoice {
  DictionaryMode mode;
  std::string_view label;
  std::string_view hint;
};

// The order here is the order on screen, and the declared size, 3, must match the entries.
constexpr std::array<ModeChoice, 3> MODES = {{
    {DictionaryMode::built_in, "Built-in", "The fixed vocabulary of common tags, the same for every FIX version."},
    {DictionaryMode::standard, "Standard FIX dictionaries",
     "Every field of FIX 4.0 to 5.0 SP2 and FIXT 1.1, chosen by each message's version; repeating groups and "
     "checks."},
    {DictionaryMode::standard_and_files, "Standard plus my dictionary files",
     "QuickFIX data dictionary files asked first, in the order below, then the standard ones."},
}};

// Checks the radio whose mode equals the current one. set_mode is copied into the change handler.
ui::Node mode_row(const ModeChoice& choice, DictionaryMode current,
                  const std::function<void(DictionaryMode)>& set_mode) {
  return el("label").cls("pref-mode").children(
      el("input")
          .attr("type", "radio")
          .attr("name", "dictionary-mode")
          .checked(choice.mode == current)
          .on_change([set_mode, mode = choice.mode](bool on) {
            // Only a change to checked sets the mode, so a radio being unchecked cannot set its
            // own mode again.
            if (on) set_mode(mode);
          }),
      el("span").cls("pref-mode-label").text(std::string(choice.label)),
      el("span").cls("pref-hint").text(std::string(choice.hint)));
}

ui::Node file_rows(const PreferencesProps& props) {
  // With no files there is a hint line instead of an empty list.
  if (props.files.empty()) return el("div").cls("pref-files pref-hint").text("No dictionary files yet.");
  std::vector<ui::Node> rows;
  rows.reserve(props.files.size());
  // The loop runs by index because Remove passes a position, not a path: if the same path were
  // listed twice, only the row clicked is removed.
  for (std::size_t i = 0; i < props.files.size(); ++i) {
    // The full path is also the title, so a path cut short by the layout can still be read on
    // hover.
    rows.push_back(el("li").cls("pref-file").children(
        el("span").cls("pref-file-path").attr("title", props.files[i]).text(props.files[i]),
        el("button")
            .cls("btn pref-remove")
            .attr("aria-label", "Remove " + props.files[i])
            .on_click([remove = props.remove_file, i] { remove(i); })
            .text("Remove")));
  }
  // The rows go in as one Fragment child of the list.
  return el("ul").cls("pref-files").child(ui::Fragment{std::move(rows)});
}

// The redaction part: the tags to hide as typed, passed on each input, then any error in reading
// them.
ui::Node redaction_rows(const PreferencesProps& props) {
  return ui::fragment(
      el("span").cls("pref-subtitle").text("Copy as FIX (redacted)"),
      el("label").cls("pref-redacted").children(
          el("span").cls("pref-hint").text("Also hide the values of tags:"),
          el("input")
              .cls("pref-redacted-tags")
              .attr("type", "text")
              .attr("aria-label", "Tags to hide")
              .attr("placeholder", "e.g. 1128 58")
              .attr("spellcheck", "false")
              .value(props.redacted_tags)
              .on_input(props.type_redacted_tags)),
      ui::when(!props.redacted_tags_error.empty(),
               el("div").cls("pref-error pref-redacted-error").attr("role", "alert").text(props.redacted_tags_error)));
}

}  // namespace

// The modes are built in MODES order; each row is checked when its mode equals props.mode.
ui::Node render_preferences_view(const PreferencesProps& props) {
  std::vector<ui::Node> modes;
  // set_mode is shared by all three rows, which differ only in the mode they pass.
  for (const ModeChoice& choice : MODES) modes.push_back(mode_row(choice, props.mode, props.set_mode));
  // tabindex -1 lets focus_request move the focus onto the dialog itself, so that Escape reaches
  // its key handler.
  return el("div")
      .cls("preferences")
      .attr("role", "dialog")
      .attr("aria-label", "Preferences")
      .attr("tabindex", "-1")
      .focus(props.focus_request)
      .on_key({"Escape"}, [close = props.close](const ui::KeyPress&) { close(); })
      .children(
          el("div").cls("pref-head").children(
              el("span").cls("pref-title").text("Dictionaries"),
              el("button").cls("btn pref-close").attr("title", "Close (Escape)").on_click(props.close).text("Close")),
          el("div").cls("pref-modes").attr("role", "radiogroup").child(ui::Fragment{std::move(modes)}),
          el("div").cls("pref-files-head").children(
              el("span").cls("pref-subtitle").text("My dictionary files"),
              el("button").cls("btn pref-add").on_click(props.add_files).text("Add file\u2026")),
          file_rows(props),
          el("div").cls("pref-reading-head").child(el("span").cls("pref-subtitle").text("Reading")),
          reading_option({.name = "read-log-lines",
                          .label = "Read log lines",
                          .hint = "The time stamp before each message on its line is its receive time.",
                          .on = props.read_log_lines,
                          .set = props.set_read_log_lines}),
          reading_option({.name = "detect-separators",
                          .label = "Detect separators",
                          .hint = "Fields separated by <SOH>, [SOH], \\001, ;, a tab or a blank are read as if "
                                  "separated by SOH.",
                          .on = props.detect_separators,
                          .set = props.set_detect_separators}),
          ui::when(!props.error.empty(), el("div").cls("pref-error").attr("role", "alert").text(props.error)),
          el("div").cls("pref-about").text(props.about),
          redaction_rows(props));
}

}  // namespace tagwright::components::preferences
