/*
 * Turns a message and its check results into the ordered rows of the checked field table.
 * shown_fields picks the fields. A field that starts a group entry gets an entry row first, and
 * the missing required tags come after all fields. field_check_text picks one failure per field: a
 * wrong group count comes first, then a wrong BodyLength, then a wrong CheckSum.
 */
#include "components/detail/group_rows.h"

#include "components/detail/shown_fields.h"

namespace tagwright::components::detail {
namespace {

std::string entries(std::size_t count) { return std::to_string(count) + (count == 1 ? " entry" : " entries"); }

std::string count_text(const checks::GroupCount& count) {
  // Without a stated number, e.g. two entries found, this gives "count is not a number; 2 entries
  // found".
  if (!count.stated) return "count is not a number; " + entries(count.found) + " found";
  return entries(*count.stated) + " expected, " + std::to_string(count.found) + " found";
}

std::string should_be(const std::optional<checks::WrongValue>& wrong, std::size_t field) {
  return wrong && wrong->field == field ? "wrong: should be " + wrong->expected : std::string();
}

}  // namespace

std::vector<CheckedRow> checked_rows(const parser::FixMessage& message, const checks::MessageChecks& checks,
                                     bool skip_common_fields) {
  std::vector<CheckedRow> rows;
  for (std::size_t i : shown_fields(message.fields, skip_common_fields)) {
    // A field beyond the layout counts as outside any group: entry 0, depth 0, so it gets no entry
    // row.
    const checks::GroupPlace place = i < checks.layout.size() ? checks.layout[i] : checks::GroupPlace{};
    if (place.entry != 0) rows.push_back({CheckedRow::Kind::entry, i, 0, place.depth});
    rows.push_back({CheckedRow::Kind::field, i, 0, place.depth});
  }
  for (int tag : checks.missing_required) {
    // The tag is turned into its decimal text because is_common_field_tag takes tag text.
    if (skip_common_fields && is_common_field_tag(std::to_string(tag))) continue;
    rows.push_back({CheckedRow::Kind::missing, 0, tag, 0});
  }
  return rows;
}

std::string field_check_text(const checks::MessageChecks& checks, std::size_t field) {
  if (field < checks.layout.size() && checks.layout[field].count && checks.layout[field].count->wrong()) {
    return count_text(*checks.layout[field].count);
  }
  std::string text = should_be(checks.framing.body_length, field);
  return text.empty() ? should_be(checks.framing.check_sum, field) : text;
}

std::string entry_text(const checks::GroupPlace& place) {
  return std::to_string(place.entry) + " of " + std::to_string(place.entries);
}

}  // namespace tagwright::components::detail
