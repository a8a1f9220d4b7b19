/*
 * Builds LogRows values: a parsed message list, with or without line prefixes, is wrapped in a
 * shared MessageRows, while any other RowSource is held as given.
 */
#include "logstore/log_rows.h"

#include <utility>

#include "logstore/message_rows.h"

namespace tagwright::logstore {

// An empty list still gets a MessageRows, so a default value's size() reads an empty source
// instead of a null pointer.
LogRows::LogRows() : LogRows(std::vector<parser::FixMessage>()) {}

LogRows::LogRows(std::vector<parser::FixMessage> messages)
    : source_(std::make_shared<const MessageRows>(std::move(messages))) {}

LogRows::LogRows(std::vector<parser::FixMessage> messages, std::vector<std::string> prefixes)
    : source_(std::make_shared<const MessageRows>(std::move(messages), std::move(prefixes))) {}

LogRows::LogRows(std::shared_ptr<const RowSource> source) : source_(std::move(source)) {}

}  // namespace tagwright::logstore
