#include "format/store_columns.h"

namespace tagwright::format {

// Maps each store type to its ClickHouse column type name.
std::string_view clickhouse_type(StoreType type) {
  switch (type) {
    case StoreType::text: return "String";
    case StoreType::uint64: return "UInt64";
    case StoreType::int64: return "Int64";
    case StoreType::uint32_array: return "Array(UInt32)";
    case StoreType::text_array: return "Array(String)";
  }
  // Reached only for a value that is no enumerator, and that value is written as String.
  return "String";
}

}  // namespace tagwright::format
