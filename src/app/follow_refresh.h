#pragma once

// The refresh of the followed file under way on another thread, so that the window starts at
// most one at a time. UI thread only.

#include <memory>

#include "logstore/log_index.h"

namespace tagwright::app {

struct FollowRefresh {
  // The index a job is refreshing; null when none is.
  std::shared_ptr<logstore::LogIndex> index;
  // The files changed again while it ran: it refreshes once more when it ends.
  bool again = false;
};

}  // namespace tagwright::app
