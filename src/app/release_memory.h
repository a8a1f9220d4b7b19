#pragma once

#include <vector>

#include "components/common/log_rows.h"
#include "parser/fix_message.h"

namespace tagwright::app {

// Frees a list of messages that is no longer shown. A long one (a log of tens of megabytes holds
// hundreds of megabytes of records) is freed on a background thread, where its millions of frees
// keep the window responsive, and what it held is then handed back to the system.
void release_messages(std::vector<parser::FixMessage> messages);

// The same for rows no longer shown: freed in the background when this was their last holder.
void release_rows(components::LogRows rows);

// Hands memory that was freed back to the system: the allocator otherwise keeps it for reuse, and
// the process would stay as large as its largest log.
void release_freed_memory();

}  // namespace tagwright::app
