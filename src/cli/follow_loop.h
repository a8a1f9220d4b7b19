#pragma once

// tagwright-decode --follow: reads the files as one log, then what is appended to the last one,
// until the program is stopped (SIGINT, SIGTERM). Kept apart from the decoding: it only decides
// when bytes arrive, when a log ends (rotation) and when to stop.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tagwright::cli {

// A file opened for following, named as the user gave it.
struct FollowInput {
  std::string name;
  int fd = -1;
};

// What the follow loop feeds.
class FollowTarget {
 public:
  virtual ~FollowTarget() = default;
  // The next bytes of the log.
  virtual void add(std::string_view bytes) = 0;
  // Nothing more is there for now: prints the messages known to be whole (delimited after their
  // CheckSum, or closed by the next "8=FIX") and puts the output out. Never a message that may
  // still be written on.
  virtual void show_whole() = 0;
  // The log read so far ends here (its file was rotated or truncated): prints its last message
  // as it is; the next bytes begin a new log.
  virtual void end_log() = 0;
};

// Reads the inputs (opened, in order; the loop takes them over and closes them) into `target`,
// the last one followed: a regular file as it grows, read to its end when renamed away before
// the new file of its name is read from its start, read again from its start when truncated; a
// FIFO or another stream as it flows, a FIFO again whenever a new writer opens it. `report`
// writes a line on standard error. Returns the signal that stopped it (SIGINT, SIGTERM), or 0
// when a stream that is no FIFO ended; either way the log's last message is still pending.
int follow_inputs(std::vector<FollowInput> inputs, FollowTarget& target,
                  const std::function<void(const std::string&)>& report);

}  // namespace tagwright::cli
