// The ingest into ClickHouse and the answers read back, on two real servers as the shards of one
// cluster: a generated log of about a million messages, whose gaps, rejects and latencies the
// generator knows, goes through `tagwright-decode --rows` into the Distributed table; the rows
// come back byte for byte, the queries of data/clickhouse/answers.sql give the answers of
// `tagwright-decode --summary --json` and of the generator, and the messages of one order selected
// by a query read as the decoder's own filter prints them. Prints the ingest and --rows figures.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "clickhouse_servers.h"
#include "session/latency_figures.h"
#include "session_log.h"

namespace tagwright::clickhouse_test {
namespace {

using nlohmann::json;

constexpr std::size_t SESSIONS = 4;
constexpr std::size_t ORDERS_PER_SESSION = 80'000;  // about a million messages in all

// TAGWRIGHT_CLICKHOUSE_ORDERS, when set, for a quicker run while working on the queries.
std::size_t orders_per_session() {
  const char* asked = std::getenv("TAGWRIGHT_CLICKHOUSE_ORDERS");
  return asked != nullptr ? std::strtoull(asked, nullptr, 10) : ORDERS_PER_SESSION;
}
constexpr int START_SECONDS = 60;

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The lines of a tab-separated answer, each cut at its tabs.
std::vector<std::vector<std::string>> tsv_rows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::vector<std::string> cells;
    std::size_t at = 0;
    while (true) {
      const std::size_t tab = line.find('\t', at);
      cells.push_back(line.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
      if (tab == std::string::npos) break;
      at = tab + 1;
    }
    rows.push_back(std::move(cells));
  }
  return rows;
}

// The queries of answers.sql by name: each begins at a line "-- answer: NAME".
std::map<std::string, std::string> answer_queries(const std::string& file) {
  std::map<std::string, std::string> queries;
  const std::string text = read_file(file);
  constexpr std::string_view MARK = "-- answer: ";
  std::size_t at = text.find(MARK);
  while (at != std::string::npos) {
    const std::size_t name_end = text.find('\n', at);
    const std::string name = text.substr(at + MARK.size(), name_end - at - MARK.size());
    const std::size_t next = text.find(MARK, name_end);
    std::string query = text.substr(name_end + 1, next == std::string::npos ? std::string::npos : next - name_end - 1);
    query.erase(query.find_last_of(';'));
    queries[name] = query;
    at = next;
  }
  return queries;
}

// The messages of the generated log by session ("FIX.4.4 " and the CompIDs, the lower first),
// counted from its text.
std::map<std::string, std::size_t> messages_by_session(const std::string& log) {
  std::map<std::string, std::size_t> counts;
  std::size_t at = 0;
  const auto value = [&](std::size_t from, std::string_view tag) {
    const std::size_t start = log.find(std::string("\x01") + std::string(tag) + "=", from) + tag.size() + 2;
    return log.substr(start, log.find('\x01', start) - start);
  };
  while ((at = log.find("8=FIX.4.4\x01", at)) != std::string::npos) {
    const std::string sender = value(at, "49");
    const std::string target = value(at, "56");
    ++counts["FIX.4.4 " + std::min(sender, target) + " " + std::max(sender, target)];
    at += 10;
  }
  return counts;
}

class ClickhouseStore : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    test_support::SessionLogOptions options;
    options.sessions = SESSIONS;
    options.orders_per_session = orders_per_session();
    options.delimiter = '\x01';
    log_ = std::make_unique<test_support::SessionLog>(test_support::session_log(options));
    servers_ = std::make_unique<ClickhouseServers>(CLICKHOUSE_SERVER_PATH, 2, START_SECONDS);
    if (!servers_->error().empty()) return;
    log_path_ = servers_->folder() + "/engine.log";
    std::ofstream(log_path_, std::ios::binary) << log_->text;
    for (const Server& server : servers_->servers()) {
      int status = 0;
      const std::string out =
          run_shell(client(server) + " --multiquery < " + std::string(SCHEMA_PATH) + " 2>&1", status);
      if (status != 0) {
        setup_error_ = "schema.sql did not load: " + out;
        return;
      }
    }
    const auto start = std::chrono::steady_clock::now();
    int status = 0;
    const std::string out = run_shell(std::string(TAGWRIGHT_DECODE_PATH) + " --rows " + log_path_ + " | " +
                                          client(servers_->servers().front()) +
                                          " --insert_distributed_sync=1"
                                          " --query 'INSERT INTO fix.messages_all FORMAT JSONEachRow' 2>&1",
                                      status);
    const double seconds = seconds_since(start);
    if (status != 0) {
      setup_error_ = "the ingest failed: " + out;
      return;
    }
    std::printf("ingest, tagwright-decode --rows into the Distributed table over 2 shards: %zu messages in %.2f s, "
                "%.0f messages/s\n",
                log_->messages, seconds, static_cast<double>(log_->messages) / seconds);
  }

  static void TearDownTestSuite() {
    servers_.reset();
    log_.reset();
  }

  void SetUp() override {
    ASSERT_EQ(servers_->error(), "");
    ASSERT_EQ(setup_error_, "");
  }

  static std::string client(const Server& server) {
    return "clickhouse-client --host 127.0.0.1 --port " + std::to_string(server.tcp_port);
  }

  // A file holding `query`, for the client to read on its standard input.
  static std::string query_file(const std::string& query) {
    const std::string path = servers_->folder() + "/query.sql";
    std::ofstream(path, std::ios::binary) << query;
    return path;
  }

  // The answer to `query` on the first server, as tab-separated text.
  static std::string ask(const std::string& query, const Server* server = nullptr) {
    int status = 0;
    const std::string out = run_shell(
        client(server != nullptr ? *server : servers_->servers().front()) + " < " + query_file(query) + " 2>&1", status);
    EXPECT_EQ(status, 0) << query << "\n" << out;
    return out;
  }

  static std::string answer(const std::string& name) {
    const std::map<std::string, std::string> queries = answer_queries(ANSWERS_PATH);
    const auto found = queries.find(name);
    EXPECT_NE(found, queries.end()) << name;
    if (found == queries.end()) return {};
    const auto start = std::chrono::steady_clock::now();
    std::string out = ask(found->second + " FORMAT TSV");
    std::printf("answers.sql %s over %zu messages: %.3f s\n", name.c_str(), log_->messages, seconds_since(start));
    return out;
  }

  static const json& summary() {
    static const json parsed = [] {
      int status = 0;
      const std::string out =
          run_shell(std::string(TAGWRIGHT_DECODE_PATH) + " --summary --json " + log_path_, status);
      EXPECT_EQ(status, 0);
      return json::parse(out);
    }();
    return parsed;
  }

  static inline std::unique_ptr<test_support::SessionLog> log_;
  static inline std::unique_ptr<ClickhouseServers> servers_;
  static inline std::string log_path_;
  static inline std::string setup_error_;
};

TEST_F(ClickhouseStore, EveryMessageIsStoredOnceOnTheShardOfItsSession) {
  const std::map<std::string, std::size_t> expected = messages_by_session(log_->text);
  ASSERT_EQ(expected.size(), SESSIONS);
  std::map<std::string, std::size_t> stored;
  std::size_t total = 0;
  for (const Server& server : servers_->servers()) {
    std::size_t on_shard = 0;
    for (const std::vector<std::string>& row :
         tsv_rows(ask("SELECT session, count() FROM fix.messages GROUP BY session FORMAT TSV", &server))) {
      ASSERT_EQ(row.size(), 2U);
      EXPECT_EQ(stored.count(row[0]), 0U) << row[0] << " is on both shards";
      stored[row[0]] = std::stoull(row[1]);
      on_shard += std::stoull(row[1]);
    }
    EXPECT_GT(on_shard, 0U) << "a shard holds nothing";
    total += on_shard;
  }
  EXPECT_EQ(stored, expected);
  EXPECT_EQ(total, log_->messages);
  EXPECT_EQ(std::stoull(ask("SELECT count() FROM fix.messages_all")), log_->messages);
}

TEST_F(ClickhouseStore, EveryMessageComesBackByteForByte) {
  // The log holds each message once on a line of its own, so the raw texts in the log's order
  // are the log itself.
  const std::string back = ask("SELECT raw FROM fix.messages_all ORDER BY row FORMAT TSVRaw");
  ASSERT_EQ(back.size(), log_->text.size());
  const auto [differs, unused] = std::mismatch(back.begin(), back.end(), log_->text.begin());
  EXPECT_TRUE(differs == back.end()) << "first difference at byte " << (differs - back.begin());
  EXPECT_EQ(std::stoull(ask("SELECT uniqExact(row) FROM fix.messages_all")), log_->messages);
}

// A gap as (sender, target, row, expected, received, confirmed).
using GapKey = std::tuple<std::string, std::string, std::uint64_t, std::uint64_t, std::uint64_t, bool>;

TEST_F(ClickhouseStore, TheGapsQueryFindsTheGapsOfTheSummaryAndOfTheGenerator) {
  std::set<GapKey> planted;
  for (const auto& [stream, gaps] : log_->gaps) {
    for (const session::Gap& gap : gaps) {
      planted.insert({stream.first, stream.second, gap.row, gap.expected, gap.received, gap.confirmed});
    }
  }
  std::set<GapKey> summarised;
  for (const json& session : summary()["sessions"]) {
    for (const json& stream : session["streams"]) {
      for (const json& gap : stream["gaps"]) {
        summarised.insert({stream["sender"].get<std::string>(), stream["target"].get<std::string>(),
                           gap["row"].get<std::uint64_t>(), gap["expected"].get<std::uint64_t>(),
                           gap["received"].get<std::uint64_t>(), gap["confirmed"].get<bool>()});
      }
    }
  }
  std::set<GapKey> queried;
  for (const std::vector<std::string>& row : tsv_rows(answer("gaps"))) {
    ASSERT_EQ(row.size(), 8U);
    queried.insert({row[1], row[2], std::stoull(row[4]), std::stoull(row[5]), std::stoull(row[6]), row[7] == "1"});
  }
  EXPECT_GT(planted.size(), orders_per_session() * SESSIONS / 100);  // 4 % of the orders plant one
  EXPECT_EQ(queried, summarised);
  EXPECT_EQ(queried, planted);
}

// A reject as (row, MsgType, row it refers to; -1 for none).
using RejectKey = std::tuple<std::uint64_t, std::string, std::int64_t>;

TEST_F(ClickhouseStore, TheRejectsQueryFindsTheMessageEachRefersTo) {
  std::set<RejectKey> planted;
  for (const test_support::PlantedReject& reject : log_->rejects) {
    planted.insert({reject.row, reject.msg_type, static_cast<std::int64_t>(reject.refers_to)});
  }
  std::set<RejectKey> summarised;
  for (const json& reject : summary()["rejects"]) {
    summarised.insert({reject["row"].get<std::uint64_t>(), reject["msg_type"].get<std::string>(),
                       reject["refers_to"].is_null() ? -1 : reject["refers_to"].get<std::int64_t>()});
  }
  std::set<RejectKey> queried;
  for (const std::vector<std::string>& row : tsv_rows(answer("rejects"))) {
    ASSERT_GE(row.size(), 6U);
    queried.insert({std::stoull(row[1]), row[2], row[5] == "\\N" ? -1 : std::stoll(row[5])});
  }
  EXPECT_GT(planted.size(), orders_per_session() * SESSIONS / 10);  // 15 % of the orders plant one
  EXPECT_EQ(queried, summarised);
  EXPECT_EQ(queried, planted);
}

TEST_F(ClickhouseStore, TheLatencyQueryGivesThePercentilesOfTheSummaryAndOfTheGenerator) {
  // The last line of the answer is the total over every session: kind, count, p50, p95, p99, max
  // in nanoseconds, after the lines of each session.
  std::map<std::string, std::vector<std::int64_t>> queried;
  std::size_t session_lines = 0;
  for (const std::vector<std::string>& row : tsv_rows(answer("latency"))) {
    ASSERT_EQ(row.size(), 7U);
    if (row[0] != "") {
      ++session_lines;
      continue;
    }
    std::vector<std::int64_t>& figures = queried[row[1]];
    for (std::size_t i = 2; i < row.size(); ++i) figures.push_back(std::stoll(row[i]));
  }
  EXPECT_EQ(session_lines, SESSIONS * 3);
  const std::map<std::string, const std::vector<session::Latency>*> planted = {
      {"ack", &log_->latencies.ack}, {"fill", &log_->latencies.fill}, {"cancel", &log_->latencies.cancel}};
  for (const auto& [kind, latencies] : planted) {
    const session::LatencyFigures known = session::latency_figures(*latencies);
    const std::vector<std::int64_t> expected = {static_cast<std::int64_t>(known.count), known.p50_ns, known.p95_ns,
                                                known.p99_ns, known.max_ns};
    EXPECT_EQ(queried[kind], expected) << kind;
    const json& figures = summary()["latency_ms"][kind];
    const auto ns = [&](const char* name) { return std::llround(figures[name].get<double>() * 1e6); };
    EXPECT_EQ(queried[kind], (std::vector<std::int64_t>{figures["count"].get<std::int64_t>(), ns("p50"), ns("p95"),
                                                          ns("p99"), ns("max")}))
        << kind;
  }
}

TEST_F(ClickhouseStore, AnOrdersMessagesSelectedByAQueryReadAsTheDecodersOwnFilterPrintsThem) {
  // An order that was cancelled: its life runs through the cancel's own ClOrdID.
  const std::string id = ask("SELECT orig_cl_ord_id FROM fix.messages_all WHERE msg_type = 'F' "
                             "ORDER BY row LIMIT 1 FORMAT TSVRaw");
  ASSERT_FALSE(id.empty());
  const std::string order = id.substr(0, id.size() - 1);
  std::string query = answer_queries(ANSWERS_PATH).at("order");
  for (std::size_t at = query.find("{order}"); at != std::string::npos; at = query.find("{order}", at)) {
    query.replace(at, 7, order);
  }
  int status = 0;
  const std::string back = run_shell(client(servers_->servers().front()) + " < " +
                                         query_file(query + " FORMAT TSVRaw") + " | " + TAGWRIGHT_DECODE_PATH + " -",
                                     status);
  ASSERT_EQ(status, 0) << back;
  const std::string filtered =
      run_shell(std::string(TAGWRIGHT_DECODE_PATH) + " --filter order:" + order + " " + log_path_, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(back, filtered);
  // Every message of those orders in the log: the order's and its cancel's, in every session
  // that used the same ClOrdID.
  std::size_t expected = 0;
  for (const std::string& field : {"\x01" "11=" + order + "\x01", "\x01" "11=" + order + "-C\x01"}) {
    for (std::size_t at = log_->text.find(field); at != std::string::npos; at = log_->text.find(field, at + 1)) {
      ++expected;
    }
  }
  std::size_t printed = 0;
  for (std::size_t at = back.find("BeginString(8)"); at != std::string::npos; at = back.find("BeginString(8)", at + 1)) {
    ++printed;
  }
  EXPECT_GE(expected, 4U);
  EXPECT_EQ(printed, expected);
}

TEST_F(ClickhouseStore, RowsWriterSpeed) {
  const auto start = std::chrono::steady_clock::now();
  int status = 0;
  run_shell(std::string(TAGWRIGHT_DECODE_PATH) + " --rows " + log_path_ + " > /dev/null", status);
  const double seconds = seconds_since(start);
  ASSERT_EQ(status, 0);
  std::printf("tagwright-decode --rows alone: %zu messages, %.1f MB in %.2f s: %.0f messages/s, %.1f MB/s\n",
              log_->messages, static_cast<double>(log_->text.size()) / 1e6, seconds,
              static_cast<double>(log_->messages) / seconds, static_cast<double>(log_->text.size()) / 1e6 / seconds);
}

}  // namespace
}  // namespace tagwright::clickhouse_test
