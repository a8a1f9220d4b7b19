/*
 * Checks a RowSource against the records expected for the same text and returns the first mismatch
 * as "row i: what differs", or an empty string when there is none. Counts are compared first so
 * that both sides can be indexed by the same i. Each row is then checked in a fixed order,
 * starting with the whole record.
 */
#include "rows_check.h"

#include "logstore/message_rows.h"

namespace tagwright::test_support {

std::string first_difference(const logstore::RowSource& rows, const std::vector<parser::FixMessage>& expected) {
  if (rows.size() != expected.size()) {
    return "rows: " + std::to_string(rows.size()) + ", expected " + std::to_string(expected.size());
  }
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const parser::FixMessage& want = expected[i];
    const std::string at = "row " + std::to_string(i) + ": ";
    if (!(*rows.message(i) == want)) return at + "record " + std::string(rows.message(i)->fields.source());
    if (rows.source(i) != want.fields.source()) return at + "source " + rows.source(i);
    if (rows.msg_type(i) != want.msg_type) return at + "MsgType " + rows.msg_type(i);
    std::string scratch;
    if (rows.source_view(i, scratch) != want.fields.source()) return at + "source view " + std::string(rows.source_view(i, scratch));
    if (rows.msg_type_view(i, scratch) != want.msg_type) return at + "MsgType view " + std::string(rows.msg_type_view(i, scratch));
    // The expected ids are derived from the expected record by order_ids_of, so the row's ids are
    // held against that derivation.
    const logstore::OrderIds ids = logstore::order_ids_of(want);
    if (!(rows.order_ids(i) == ids)) return at + "order ids " + rows.order_ids(i).client_order_id;
  }
  return "";
}

}  // namespace tagwright::test_support
