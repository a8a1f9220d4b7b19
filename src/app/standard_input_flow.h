#pragma once

// Standard input read as the log (`tagwright -`): what the window keeps about it. UI thread only.

#include <string>

namespace tagwright::app {

struct StandardInputFlow {
  // The name the log's index reads standard input by ("/proc/self/fd/0"); empty when standard
  // input is not being read.
  std::string path;
  // Its writer closed it: no more will flow.
  bool ended = false;

  friend bool operator==(const StandardInputFlow&, const StandardInputFlow&) = default;
};

}  // namespace tagwright::app
