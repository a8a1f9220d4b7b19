#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "session/session_summary.h"

namespace tagwright::session {

// The latest row of each MsgSeqNum of one stream's numbering: a Reject's RefSeqNum is looked up
// here. Numbers run on by one, so they are kept in a vector from the first; a number far from
// the rest (a jump of millions) goes to a map instead of stretching the vector.
class SeqRows {
 public:
  void clear();
  void set(std::uint64_t seq, Row row);
  std::optional<Row> get(std::uint64_t seq) const;

 private:
  static constexpr Row NONE = UINT64_MAX;
  std::uint64_t base_ = 0;
  std::vector<Row> rows_;
  std::unordered_map<std::uint64_t, Row> far_;
};

}  // namespace tagwright::session
