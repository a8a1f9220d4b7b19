#pragma once

#include "logstore/log_rows.h"

namespace tagwright::app {

// Frees rows no longer shown. A long list (a log of tens of megabytes holds hundreds of megabytes
// of records) is freed on a background thread, when this was its last holder, where its millions
// of frees keep the window responsive, and what it held is then handed back to the system.
void release_rows(logstore::LogRows rows);

// Hands memory that was freed back to the system: the allocator, and the parser's kept region of
// records, otherwise keep it for reuse, and the process would stay as large as its largest log.
void release_freed_memory();

}  // namespace tagwright::app
