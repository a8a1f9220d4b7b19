#pragma once

// The columns of a message as a row for a store (`tagwright-decode --rows`), named in this one
// table: the row writer writes them in this order, the ClickHouse schema in data/clickhouse and
// the README list them, and a test holds the three to it.

#include <array>
#include <string_view>

namespace tagwright::format {

// Where a column's value comes from.
enum class StoreSource {
  row,             // the message's position in the log, from 0
  file,            // the input it was read from
  session,         // BeginString and the two CompIDs, the lower first
  tag,             // the first value of one tag (StoreColumn::tag); "" when absent
  seq_num,         // MsgSeqNum (34) as a number; 0 when absent or not a number
  msg_type_label,  // the message's name, or an execution label such as "ER FILL"
  time_ms,         // SendingTime (52) in milliseconds since 1970-01-01 UTC; 0 when unreadable
  time_ns,         // the same in nanoseconds, for latencies below a millisecond
  received,        // the receive time as the line prefix writes it (--lines); "" without
  received_ms,     // that time in milliseconds since 1970-01-01 UTC; 0 without a date
  direction,       // "in" or "out" as the line prefix says (--lines); "" without
  tags,            // every field's tag, in order, as numbers (0 for a tag that is not one)
  values,          // every field's value, in order, parallel to tags
  raw,             // the message's own text: every field as TAG=VALUE followed by SOH
};

enum class StoreType { text, uint64, int64, uint32_array, text_array };

struct StoreColumn {
  std::string_view name;
  StoreSource source;
  StoreType type;
  std::string_view tag = {};  // the tag whose first value it takes or reads
};

inline constexpr std::array STORE_COLUMNS = {
    StoreColumn{"row", StoreSource::row, StoreType::uint64},
    StoreColumn{"file", StoreSource::file, StoreType::text},
    StoreColumn{"session", StoreSource::session, StoreType::text},
    StoreColumn{"begin_string", StoreSource::tag, StoreType::text, "8"},
    StoreColumn{"sender_comp_id", StoreSource::tag, StoreType::text, "49"},
    StoreColumn{"target_comp_id", StoreSource::tag, StoreType::text, "56"},
    StoreColumn{"msg_seq_num", StoreSource::seq_num, StoreType::uint64, "34"},
    StoreColumn{"msg_type", StoreSource::tag, StoreType::text, "35"},
    StoreColumn{"msg_type_label", StoreSource::msg_type_label, StoreType::text},
    StoreColumn{"sending_time", StoreSource::tag, StoreType::text, "52"},
    StoreColumn{"sending_time_ms", StoreSource::time_ms, StoreType::int64},
    StoreColumn{"sending_time_ns", StoreSource::time_ns, StoreType::int64},
    StoreColumn{"received", StoreSource::received, StoreType::text},
    StoreColumn{"received_ms", StoreSource::received_ms, StoreType::int64},
    StoreColumn{"direction", StoreSource::direction, StoreType::text},
    StoreColumn{"cl_ord_id", StoreSource::tag, StoreType::text, "11"},
    StoreColumn{"orig_cl_ord_id", StoreSource::tag, StoreType::text, "41"},
    StoreColumn{"order_id", StoreSource::tag, StoreType::text, "37"},
    StoreColumn{"exec_type", StoreSource::tag, StoreType::text, "150"},
    StoreColumn{"ord_status", StoreSource::tag, StoreType::text, "39"},
    StoreColumn{"symbol", StoreSource::tag, StoreType::text, "55"},
    StoreColumn{"side", StoreSource::tag, StoreType::text, "54"},
    StoreColumn{"order_qty", StoreSource::tag, StoreType::text, "38"},
    StoreColumn{"price", StoreSource::tag, StoreType::text, "44"},
    StoreColumn{"last_qty", StoreSource::tag, StoreType::text, "32"},
    StoreColumn{"last_px", StoreSource::tag, StoreType::text, "31"},
    StoreColumn{"text", StoreSource::tag, StoreType::text, "58"},
    StoreColumn{"tags", StoreSource::tags, StoreType::uint32_array},
    StoreColumn{"values", StoreSource::values, StoreType::text_array},
    StoreColumn{"raw", StoreSource::raw, StoreType::text},
};

// The type a column has in ClickHouse: String, UInt64, Int64, Array(UInt32), Array(String).
std::string_view clickhouse_type(StoreType type);

}  // namespace tagwright::format
