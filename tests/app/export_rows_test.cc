// "Export…" in the application, headless: the rows the timeline shows (after " Skip heartbeats" and
// "Only matches") written as CSV and as JSON Lines, read back and compared with what the log's
// generator planted; a failure or Escape leaves nothing behind and the notice line says why.

#include "app/export_rows.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/app.h"
#include "app/desktop.h"
#include "planted_rows.h"
#include "ui/test_renderer.h"

namespace tagwright::app {
namespace {

namespace fs = std::filesystem;
using test_support::KeptRow;
using test_support::planted_log;
using test_support::PlantedLog;
using test_support::read_csv;

// Reads the whole file as bytes, so CSV line endings arrive untouched.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each test gets its own folder under gtest's temporary directory, emptied first so a previous run
// leaves nothing that entries_of would count.
fs::path fresh_folder(const std::string& name) {
  const fs::path folder = fs::path(::testing::TempDir()) / ("export_rows_test_" + name);
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

// Sorted, so tests can compare the list whole. With an error_code, a missing folder gives an empty
// list instead of throwing.
std::vector<std::string> entries_of(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The window's App on a desktop whose save dialog answers with `answer`.
struct Window {
  // Shared with the App the renderer mounts, so tests can trigger opening and exporting the way
  // the desktop would.
  std::shared_ptr<Desktop> desktop = std::make_shared<Desktop>();
  ui::TestRenderer r;
  ExportRequest answer;
  std::string suggested;

  // The save dialog is replaced by a hook that records the suggested path and answers at once with
  // `answer`, which therefore must be set before an export starts.
  Window() {
    desktop->choose_export_file = [this](const std::string& offered, std::function<void(ExportRequest)> chosen) {
      suggested = offered;
      chosen(answer);
    };
    r.mount(app_on_desktop(desktop));
  }
  // Settles so the log is loaded and shown before the test reads the timeline.
  void open(const fs::path& log) {
    desktop->open({log.string()});
    ASSERT_TRUE(r.settle());
  }
  // Opens the find bar with Ctrl+F, types the query, lets the search settle, then ticks the bar's
  // Only matches box.
  void only_matches(const std::string& query) {
    ASSERT_TRUE(r.key(r.body(), "Ctrl+F"));
    r.input(r.get(".find-input"), query);
    ASSERT_TRUE(r.settle());
    r.change(r.get(".find-bar input[type=checkbox]"), true);
  }
  void skip_heartbeats() { r.change(r.get(".panel-timeline input[type=checkbox]"), true); }
  std::size_t timeline_count() const { return r.query_all(".panel-timeline .tbl-row").size(); }
  // Empty when no notice line is shown.
  std::string notice() const {
    const ui::TestNode* line = r.query(".notice-line");
    return line == nullptr ? "" : line->text_content();
  }
  // Sets the answer first, because the dialog hook reads it during export_rows.
  void export_to(ExportRequest request) {
    answer = std::move(request);
    desktop->export_rows();
  }
};

// Always named engine.log; the export dialog's suggestion engine.csv is derived from this name.
fs::path write_log(const fs::path& folder, const std::string& text) {
  const fs::path path = folder / "engine.log";
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

TEST(ExportRows, CsvHoldsTheRowsShownAfterOnlyMatchesAndSkipHeartbeatsWithTheTagsAsked) {
  const PlantedLog log = planted_log(400);
  const fs::path folder = fresh_folder("csv");
  Window w;
  w.open(write_log(folder, log.text));
  w.only_matches("1=KEEP");
  w.skip_heartbeats();
  ASSERT_TRUE(w.r.settle());
  const fs::path target = folder / "rows.csv";
  // Tag 9999 appears in none of the messages, so its column is present but every cell in it is
  // empty.
  w.export_to({target.string(), ExportFormat::csv, {"58", "44", "9999"}});
  // The suggestion uses the log's folder and name, with .csv in place of .log.
  EXPECT_EQ(w.suggested, (folder / "engine.csv").string());
  ASSERT_TRUE(w.r.settle());
  EXPECT_EQ(w.notice(), "Exported " + std::to_string(log.kept.size()) + " rows to rows.csv.");

  const auto read = read_csv(read_file(target));
  ASSERT_TRUE(read) << "not RFC 4180";
  const std::vector<std::vector<std::string>>& rows = *read;
  // One header line plus one line per row that survives both filters.
  ASSERT_EQ(rows.size(), log.kept.size() + 1);
  const std::vector<std::string> header = {"Row", "Time", "Sender", "Target", "Message", "Client order ID",
                                           "Detail", "58", "44", "9999"};
  EXPECT_EQ(rows[0], header);
  for (std::size_t i = 0; i < log.kept.size(); ++i) {
    const KeptRow& kept = log.kept[i];
    const std::vector<std::string>& row = rows[i + 1];
    SCOPED_TRACE(kept.client_order_id);
    ASSERT_EQ(row.size(), header.size());
    // The Row column is the message's position in the log, not its place among the filtered rows.
    EXPECT_EQ(row[0], std::to_string(kept.position));
    // The timeline's Time: SendingTime's time of day.
    EXPECT_EQ(row[1], kept.time.substr(kept.time.find('-') + 1));
    EXPECT_EQ(row[2], kept.sender);
    EXPECT_EQ(row[3], kept.target);
    EXPECT_EQ(row[5], kept.client_order_id);
    // The Text cell is compared with the planted text's CSV form, which the JSON test shows can
    // differ from the text as planted.
    EXPECT_EQ(row[7], kept.text->cell);
    EXPECT_EQ(row[8], kept.price);
    EXPECT_EQ(row[9], "");
  }
  // Only the file: no temporary one beside it.
  EXPECT_EQ(entries_of(folder), (std::vector<std::string>{"engine.log", "rows.csv"}) );
}

TEST(ExportRows, JsonLinesHoldTheSameRowsAsTheirMessagesObjects) {
  const PlantedLog log = planted_log(200);
  const fs::path folder = fresh_folder("jsonl");
  Window w;
  w.open(write_log(folder, log.text));
  w.only_matches("1=KEEP");
  ASSERT_TRUE(w.r.settle());
  const fs::path target = folder / "rows.jsonl";
  w.export_to({target.string(), ExportFormat::json_lines, {}});
  ASSERT_TRUE(w.r.settle());

  // Without " Skip heartbeats" the heartbeats that match are rows too.
  std::istringstream lines(read_file(target));
  std::vector<nlohmann::json> objects;
  // One JSON object per line.
  for (std::string line; std::getline(lines, line);) objects.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(objects.size(), log.kept.size() + log.kept_heartbeats);
  EXPECT_EQ(w.notice(), "Exported " + std::to_string(objects.size()) + " rows to rows.jsonl.");
  std::size_t order = 0;
  for (const nlohmann::json& object : objects) {
    // Heartbeats are skipped here because log.kept lists only the other rows; the non-heartbeat
    // objects come in log.kept's order.
    if (object.at("msg_type") == "0") continue;
    ASSERT_LT(order, log.kept.size());
    const KeptRow& kept = log.kept[order++];
    EXPECT_EQ(object.at("client_order_id"), kept.client_order_id);
    EXPECT_EQ(object.at("sender"), kept.sender);
    std::string text;
    for (const nlohmann::json& field : object.at("fields")) {
      // The Text value is taken from the message's fields array; if tag 58 occurred more than
      // once, the last one would win.
      if (field.at("tag") == "58") text = field.at("value").get<std::string>();
    }
    // As the log writes it: JSON has no formulas to guard against.
    EXPECT_EQ(text, kept.text->planted);
  }
  EXPECT_EQ(order, log.kept.size());
}

TEST(ExportRows, AFailureLeavesNothingAndTheNoticeSaysWhy) {
  const PlantedLog log = planted_log(50);
  const fs::path folder = fresh_folder("failures");
  const fs::path log_path = write_log(folder, log.text);
  const fs::path read_only = folder / "read-only";
  fs::create_directories(read_only);
  // Read and enter, but no write, so creating a file inside fails for anyone but root.
  chmod(read_only.c_str(), 0555);
  const fs::path taken = folder / "a-folder.csv";
  fs::create_directories(taken);
  const struct {
    const char* name;
    fs::path target;
    const char* reason;
    bool skip_as_root;
  } cases[] = {
      {"a folder that does not exist", folder / "missing" / "rows.csv", "No such file or directory", false},
      {"a folder that is a file", log_path / "rows.csv", "Not a directory", false},
      // Written whole, then the rename fails: the temporary file must go.
      {"a target that is a folder", taken, "Is a directory", false},
      // Root writes anywhere.
      {"a folder without write permission", read_only / "rows.csv", "Permission denied", true},
  };
  Window w;
  w.open(log_path);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Root ignores the missing write permission, so that case would not fail.
    if (c.skip_as_root && geteuid() == 0) continue;
    w.export_to({c.target.string(), ExportFormat::csv, {}});
    ASSERT_TRUE(w.r.settle());
    // The reason is the system's error text, and the notice is styled as an error.
    EXPECT_EQ(w.notice(), "Cannot export to " + c.target.string() + ": " + c.reason + ".");
    EXPECT_EQ(w.r.get(".notice-line").has_class("notice-error"), true);
  }
  EXPECT_TRUE(entries_of(read_only).empty());
  EXPECT_TRUE(entries_of(taken).empty());
  // Counting the entries proves that no case left a file, temporary or final, beside the log.
  EXPECT_EQ(entries_of(folder).size(), 3u) << "only engine.log and the two folders";
  // Gives write permission back so the folder can be removed by a later run.
  chmod(read_only.c_str(), 0755);
}

// An export long enough to show its progress, and what happens to it half way.
TEST(ExportRows, EscapeOrTheFolderRemovedHalfWayLeavesNothing) {
  // Enough messages that the export is still running when the test catches its progress notice.
  const PlantedLog log = planted_log(150'000);
  const fs::path folder = fresh_folder("halfway");
  const fs::path log_path = write_log(folder, log.text);
  const struct {
    const char* name;
    bool remove_folder;
    std::string notice;
  } cases[] = {
      {"Escape", false, "Export stopped: nothing was written."},
      {"the folder removed", true, "Cannot export to " + (folder / "out" / "rows.csv").string() +
                                       ": No such file or directory."},
  };
  Window w;
  w.open(log_path);
  // Escape is taken only while an export is running.
  EXPECT_FALSE(w.r.get(".root").takes_key("Escape"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path out = folder / "out";
    fs::create_directories(out);
    w.export_to({(out / "rows.csv").string(), ExportFormat::csv, {"58"}});
    // Steps the renderer until the notice starts with "Exporting ", giving up after 60 seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (w.notice().rfind("Exporting ", 0) != 0 && std::chrono::steady_clock::now() < deadline) {
      w.r.step();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(w.notice().rfind("Exporting ", 0), 0u) << w.notice();
    EXPECT_TRUE(w.r.get(".root").takes_key("Escape"));
    // Either removes the target folder from under the export or stops it with Escape.
    if (c.remove_folder) {
      fs::remove_all(out);
    } else {
      ASSERT_TRUE(w.r.key(w.r.body(), "Escape"));
    }
    ASSERT_TRUE(w.r.settle());
    EXPECT_EQ(w.notice(), c.notice);
    EXPECT_FALSE(w.r.get(".root").takes_key("Escape"));
    // Neither the target file nor a temporary file may remain.
    EXPECT_TRUE(entries_of(out).empty());
    fs::remove_all(out);
  }
  EXPECT_EQ(entries_of(folder), std::vector<std::string>{"engine.log"});
}

// export_tags keeps only the tokens made wholly of digits, split on spaces, tabs and commas. For
// example, "38 Price x1 -5 44" gives 38 and 44, and an empty text gives no tags.
TEST(ExportRows, TheTagsListedAreTheNumbersAmongBlanksAndCommas) {
  const struct {
    const char* listed;
    std::vector<std::string> tags;
  } cases[] = {
      {"", {}},
      {"38 44 39 150 58", {"38", "44", "39", "150", "58"}},
      {" 38,44 ,, 39\t58 ", {"38", "44", "39", "58"}},
      {"38 Price x1 -5 44", {"38", "44"}},
  };
  for (const auto& c : cases) EXPECT_EQ(export_tags(c.listed), c.tags) << c.listed;
}

}  // namespace
}  // namespace tagwright::app
