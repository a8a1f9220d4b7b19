#include "checks/group_layout.h"

#include <algorithm>
#include <charconv>
#include <string_view>


namespace tagwright::checks {
namespace {

std::optional<std::uint64_t> count_value(std::string_view text) {
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

bool contains(const std::vector<int>& tags, int tag) { return std::find(tags.begin(), tags.end(), tag) != tags.end(); }

class Layout {
 public:
  Layout(const parser::FieldList& fields, DictionaryList dictionaries)
      : fields_(fields), dictionaries_(dictionaries), places_(fields.size()) {
    tags_.reserve(fields.size());
    for (const parser::FixField& field : fields) tags_.push_back(tag_number(field.tag));
  }

  std::vector<GroupPlace> run() {
    std::size_t at = 0;
    while (at < tags_.size()) {
      const dictionary::GroupDefinition* group = opened_group(tags_[at]);
      at = group != nullptr ? lay_out_group(at, *group, 0) : at + 1;
    }
    return std::move(places_);
  }

 private:
  // The group a count field opens: none for a tag without a definition, and none for a group
  // already open further out, so that a dictionary that nests a group in itself cannot make the
  // layout recurse once per field.
  const dictionary::GroupDefinition* opened_group(int tag) const {
    if (tag == NO_TAG_NUMBER || contains(open_, tag)) return nullptr;
    return find_group(dictionaries_, tag);
  }

  // Lays out the group whose count field is at `count_at`, its entries at `depth` + 1; returns
  // the position of the first field after the group.
  std::size_t lay_out_group(std::size_t count_at, const dictionary::GroupDefinition& group, int depth) {
    open_.push_back(group.count_tag);
    std::size_t at = count_at + 1;
    int delimiter = group.delimiter_tag;
    if (at < tags_.size() && contains(find_other_delimiters(dictionaries_, group.count_tag), tags_[at])) {
      delimiter = tags_[at];
    }
    std::vector<std::size_t> starts;
    while (at < tags_.size() && contains(group.member_tags, tags_[at])) {
      const int tag = tags_[at];
      if (tag == delimiter || starts.empty()) {
        starts.push_back(at);
        places_[at].lacks_delimiter = tag != delimiter;
      }
      places_[at].depth = depth + 1;
      const dictionary::GroupDefinition* nested = opened_group(tag);
      at = nested != nullptr ? lay_out_group(at, *nested, depth + 1) : at + 1;
    }
    for (std::size_t i = 0; i < starts.size(); ++i) {
      places_[starts[i]].entry = i + 1;
      places_[starts[i]].entries = starts.size();
    }
    places_[count_at].count = GroupCount{count_value(fields_[count_at].value), starts.size()};
    open_.pop_back();
    return at;
  }

  const parser::FieldList& fields_;
  DictionaryList dictionaries_;
  std::vector<int> tags_;
  std::vector<GroupPlace> places_;
  std::vector<int> open_;  // count tags of the groups being laid out, outermost first
};

}  // namespace

std::vector<GroupPlace> group_layout(const parser::FieldList& fields, DictionaryList dictionaries) {
  if (dictionaries.empty()) return std::vector<GroupPlace>(fields.size());
  return Layout(fields, dictionaries).run();
}

}  // namespace tagwright::checks
