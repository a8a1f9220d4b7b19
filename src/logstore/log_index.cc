#include "logstore/log_index.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "logstore/message_rows.h"
#include "parser/parse_messages.h"

namespace tagwright::logstore {

// A first version that reads the files whole and parses them at once; the index replaces it.
struct LogIndex::State {
  std::vector<std::string> files;
  LogIndexOptions options;
  std::string log;
  std::unique_ptr<MessageRows> rows = std::make_unique<MessageRows>(std::vector<parser::FixMessage>{});
};

std::variant<std::shared_ptr<LogIndex>, OpenError> LogIndex::open(std::vector<std::string> files,
                                                                  LogIndexOptions options) {
  auto state = std::make_unique<State>();
  for (const std::string& file : files) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return OpenError{file, std::strerror(errno)};
    std::ostringstream text;
    text << in.rdbuf();
    state->log += text.str();
  }
  state->files = std::move(files);
  state->options = std::move(options);
  return std::make_shared<LogIndex>(std::move(state));
}

LogIndex::LogIndex(std::unique_ptr<State> state) : state_(std::move(state)) {}
LogIndex::~LogIndex() = default;

void LogIndex::start() {
  state_->rows = std::make_unique<MessageRows>(parser::parse_messages(state_->log));
  if (state_->options.on_change) state_->options.on_change(growth());
}
void LogIndex::cancel() {}
void LogIndex::wait() {}
Growth LogIndex::refresh() { return growth(); }
const std::vector<std::string>& LogIndex::files() const { return state_->files; }

std::size_t LogIndex::size() const { return state_->rows->size(); }
std::shared_ptr<const parser::FixMessage> LogIndex::message(std::size_t i) const { return state_->rows->message(i); }
std::string LogIndex::msg_type(std::size_t i) const { return state_->rows->msg_type(i); }
OrderIds LogIndex::order_ids(std::size_t i) const { return state_->rows->order_ids(i); }
std::string LogIndex::text(std::size_t i) const { return state_->rows->text(i); }
Growth LogIndex::growth() const {
  Growth growth = state_->rows->growth();
  growth.bytes_indexed = growth.bytes_total = state_->log.size();
  return growth;
}

}  // namespace tagwright::logstore
