#pragma once

// The open end of a log that may go on (a followed file): the index and tagwright-decode --follow
// show its messages by the same rule.

#include "logstore/message_entry.h"

namespace tagwright::logstore {

// Whether the last message of a log that may go on counts as complete, so that it is shown now;
// `last` is its span, as the scanner's finish_copy() hands it over. The messages before it are
// complete, each closed by the next "8=FIX". The last one is complete once a delimiter follows its
// CheckSum (10) as its last field, or once the files have been `still` for a while (the writer is
// done with it, or writes no CheckSum). A log of only "8=FIX" and whitespace, read as one message,
// waits for that. The window shows such a row while still, and shows it again when it grows;
// tagwright-decode, which cannot take back what it printed, never asks with `still`.
inline bool last_message_complete(const MessageSpan& last, bool still) {
  return still || ((last.flags & MessageSpan::CHECKSUM_ENDED) && !(last.flags & MessageSpan::WHOLE_LOG));
}

}  // namespace tagwright::logstore
