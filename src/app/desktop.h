#pragma once

// The application's link with the window around it, for what the page cannot do: the window's
// title, files to open (the command line, the file chooser, a drop), the clipboard. The window
// sets the functions it offers; App attaches its state after its first frame; the window then
// calls in.
//
//   auto desktop = std::make_shared<Desktop>();
//   desktop->show_title = [window](const std::string& title) { ... };
//   launch(..., app_on_desktop(desktop), ...);
//   desktop->open({"engine.log"});  // once App has rendered; before, it waits for open_pending()

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/export_rows.h"
#include "ui/background.h"
#include "ui/ui.h"

namespace tagwright::app {

class Desktop {
 public:
  // Set by the window: shows `title` in its title bar.
  std::function<void(const std::string& title)> show_title;
  // Set by the window: watches these files for changes and calls follow() when they change, and
  // about every quarter of a second; an empty list stops watching.
  std::function<void(const std::vector<std::string>& files)> watch_files;

  // The vocabulary App starts with (the command line's --dictionary); set before App renders.
  void set_starting_vocabulary(const dictionary::Vocabulary& vocabulary) { starting_vocabulary_ = &vocabulary; }
  const dictionary::Vocabulary& starting_vocabulary() const { return *starting_vocabulary_; }
  // The preferences App starts with: the choice of dictionaries behind the starting vocabulary and
  // the file it is kept in. Set before App renders.
  void set_starting_preferences(PreferencesState preferences) { starting_preferences_ = std::move(preferences); }
  const PreferencesState& starting_preferences() const { return starting_preferences_; }
  // Set by the window: shows the desktop's chooser of dictionary files; `chosen` gets their paths.
  std::function<void(std::function<void(std::vector<std::string> paths)> chosen)> choose_dictionary_files;
  // Set by the window: shows the desktop's save dialog for an export, offering the file
  // `suggested` (a path; a bare name when there is no folder to suggest); `chosen` gets the file,
  // the format and the tags the user chose, and is not called when the dialog is cancelled.
  std::function<void(const std::string& suggested, std::function<void(ExportRequest request)> chosen)>
      choose_export_file;

  // Called by App once, after its first frame: the state the window's requests go to.
  void attach(const AppState& state);
  // The title for the file the panels show (none: empty), unless the window shows it already.
  void show_title_for(const std::string& open_file);
  // Watches the files of `index` (null: none) unless the window watches them already.
  void watch_files_of(const std::shared_ptr<logstore::LogIndex>& index);
  bool attached() const { return state_.has_value(); }

  // Opens the files as one log (open_log_files); kept for open_pending() while App has not
  // rendered yet.
  void open(std::vector<std::string> paths);
  // Opens standard input (or, for tests, the pipe `fd`) as the log (read_standard_input); kept for
  // open_pending() too.
  void open_standard_input(int fd = 0);
  // Opens what open() and open_standard_input() kept. To be called once App has rendered, outside a render.
  void open_pending();

  // Opens the find bar, as Ctrl+F does.
  void find();
  // Opens the preferences, as Ctrl+, does.
  void preferences();
  // Opens the session view, as Ctrl+I does.
  void session_summary();
  // "Export…": the save dialog, then the rows shown written to the chosen file (export_shown_rows).
  void export_rows();
  // Shows the chooser of dictionary files and adds the chosen ones (add_dictionary_files).
  void add_dictionary_files();
  // Names the shown log and everything loaded later by `vocabulary` (app::set_vocabulary), as a
  // Preferences window would ask. Before App has rendered, it becomes the starting vocabulary.
  void set_vocabulary(const dictionary::Vocabulary& vocabulary);
  // The open file changed, or time passed: its new rows are shown (follow_open_file).
  void follow();

  // The selected message's own text, its fields as "tag=value" each followed by SOH: what "Copy as
  // FIX" puts on the clipboard. None when nothing is selected.
  std::optional<std::string> selected_message_as_fix() const;
  // "Copy as FIX (redacted)": that text with the values of the secret tags and of the tags the
  // preferences add hidden (format::redacted_fix); the notice line says how many and that
  // BodyLength and CheckSum no longer match. None when nothing is selected.
  std::optional<std::string> copy_redacted_fix();
  // Whether a message is selected, without building its text (which may be hundreds of megabytes).
  bool has_selected_message() const;

 private:
  std::optional<AppState> state_;
  // The runtime App renders in: the window's requests come from GTK, outside any handler, and
  // run in it as handlers do.
  ui::RuntimeLink runtime_;
  std::vector<std::vector<std::string>> pending_;
  std::optional<int> standard_input_pending_;
  const dictionary::Vocabulary* starting_vocabulary_ = &dictionary::built_in_vocabulary();
  PreferencesState starting_preferences_;
  std::string title_shown_;
  const void* watched_ = nullptr;
};

struct DesktopLinkProps {
  Desktop* desktop = nullptr;
  AppState state;
  friend bool operator==(const DesktopLinkProps&, const DesktopLinkProps&) = default;
};

// Puts nothing in the page: after each frame in which the open file changed, it gives the window
// its title and the files to watch. It alone reads them, so opening a file does not render App.
ui::Node render_desktop_link(const DesktopLinkProps& props);

inline constexpr ui::Component<DesktopLinkProps> desktop_link{"Tagwright::app::desktop_link", render_desktop_link};

// App as the root of a window linked to `desktop`.
ui::RootComponent app_on_desktop(std::shared_ptr<Desktop> desktop);

}  // namespace tagwright::app
