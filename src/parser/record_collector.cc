#include "parser/record_collector.h"

#include <algorithm>
#include <new>

#include "memory/huge_pages.h"

namespace tagwright::parser::detail {
namespace {

// Bytes of records (field records and text) a typical log takes per byte of input: its
// text once, and about one compact field record per ten bytes. A log that needs more
// takes further regions.
constexpr std::size_t ARENA_BYTES_PER_LOG_BYTE = 2;

// The vector's size is extrapolated from the log only once this much of it is read,
// so that an odd first message does not set it.
constexpr std::size_t SAMPLE_BYTES = std::size_t{64} << 10;

}  // namespace

RecordCollector::RecordCollector(std::size_t log_size, const dictionary::Vocabulary& vocabulary)
    : log_size_(log_size),
      arena_(new RecordArena(log_size * ARENA_BYTES_PER_LOG_BYTE)),
      builder_(arena_.get(), vocabulary) {}

namespace {

// Converts to the message built from a chunk, so that emplace_back builds it right in
// the vector's storage rather than moving it there.
struct BuiltMessage {
  MessageBuilder& builder;
  std::string_view chunk;
  operator FixMessage() const { return builder.build_log_chunk(chunk); }  // NOLINT(google-explicit-constructor)
};

}  // namespace

void RecordCollector::add(std::string_view chunk, std::size_t log_position) {
  if (messages_.size() == messages_.capacity()) make_room(log_position);
  messages_.emplace_back(BuiltMessage{builder_, chunk});
}

// Grows the vector at least twofold, as push_back would, and to the count the log read
// so far predicts for the whole log (one eighth more), so that a typical log's vector
// is allocated once. Untouched capacity costs only address space; if even that is
// refused, plain doubling.
void RecordCollector::make_room(std::size_t log_position) {
  std::size_t count = messages_.size();
  std::size_t wanted = std::max<std::size_t>(count * 2, 16);
  if (log_position >= SAMPLE_BYTES) {
    double per_byte = static_cast<double>(count) / static_cast<double>(log_position);
    auto predicted = static_cast<std::size_t>(per_byte * static_cast<double>(log_size_) * 1.125);
    wanted = std::max(wanted, predicted);
  }
  try {
    messages_.reserve(wanted);
  } catch (const std::bad_alloc&) {
    messages_.reserve(std::max<std::size_t>(count * 2, 16));
  }
  memory::advise_huge_pages(messages_.data(), messages_.capacity() * sizeof(FixMessage));
}

}  // namespace tagwright::parser::detail
