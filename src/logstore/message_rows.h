#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "logstore/row_source.h"

namespace tagwright::logstore {

// The rows of a log parsed whole (a paste, the sample session): a fixed list, settled from the
// start. message(i) hands out the held record itself, without a copy. Making one reads every
// record once (for its types): make a long list off the UI thread.

class MessageRows final : public RowSource {
 public:
  // `prefixes`: the messages' line prefixes when the log was read by lines (one per message), else
  // none.
  explicit MessageRows(std::vector<parser::FixMessage> messages, std::vector<std::string> prefixes = {});

  std::size_t size() const override;
  std::shared_ptr<const parser::FixMessage> message(std::size_t i) const override;
  std::string msg_type(std::size_t i) const override;
  OrderIds order_ids(std::size_t i) const override;
  std::string source(std::size_t i) const override;
  std::string_view msg_type_view(std::size_t i, std::string& scratch) const override;
  std::string_view source_view(std::size_t i, std::string& scratch) const override;
  std::string line_prefix(std::size_t i) const override;
  Growth growth() const override;

 private:
  // A row's MsgType kept beside the records, so that a reader of every row's type (the find
  // bar's "35=D", skipping heartbeats) reads 8 bytes per row instead of a record each: the bytes
  // of a type of up to 7 characters and its size, or LONG_TYPE when the record must say.
  struct ShortType {
    static constexpr std::uint8_t LONG_TYPE = UINT8_MAX;
    std::array<char, 7> bytes{};
    std::uint8_t size = 0;
  };

  std::shared_ptr<const std::vector<parser::FixMessage>> messages_;
  std::vector<ShortType> types_;
  std::vector<std::string> prefixes_;
};

}  // namespace tagwright::logstore
