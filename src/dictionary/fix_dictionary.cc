/*
 * Implements FixDictionary. keep copies every text it is given into blocks that live as long as
 * the dictionary, so the views held in the tables stay valid. The field tables draw from the
 * huge-page pool when one was given. Lookups answer with an empty view or nullptr for anything not
 * defined, and the enumerations copy entries out into fresh vectors.
 */
#include "dictionary/fix_dictionary.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace tagwright::dictionary {

namespace {

// OWN_BLOCK_BYTES works out to 4096 bytes.
constexpr std::size_t TEXT_BLOCK_BYTES = 64 * 1024;
// A longer text gets a block of its own, so that it never leaves most of a block unused.
constexpr std::size_t OWN_BLOCK_BYTES = TEXT_BLOCK_BYTES / 16;

}  // namespace

FixDictionary::FixDictionary(std::size_t file_bytes) : pool_(std::make_unique<memory::HugePagePool>(file_bytes)) {}

FixDictionary& FixDictionary::operator=(FixDictionary&& other) noexcept {
  if (this != &other) {
    // The dictionary is destroyed and move-constructed in place, so the pmr tables move together
    // with the pool they draw from instead of being assigned element by element into another
    // resource.
    std::destroy_at(this);
    std::construct_at(this, std::move(other));
  }
  return *this;
}

std::string_view FixDictionary::keep(std::string_view text) {
  // An empty text copies nothing and gets an empty view.
  if (text.empty()) return {};
  bool own_block = text.size() > OWN_BLOCK_BYTES;
  // A shared block is opened when there is none, or when a short text would overrun the last one.
  // With 65530 bytes used, a 10-byte text opens a fresh block and leaves 6 bytes unused. This step
  // also guarantees a last block exists, so the insert below has a position before it.
  if (text_blocks_.empty() || (!own_block && last_block_used_ + text.size() > TEXT_BLOCK_BYTES)) {
    text_blocks_.push_back(std::make_unique_for_overwrite<char[]>(TEXT_BLOCK_BYTES));
    last_block_used_ = 0;
  }
  char* copy = nullptr;
  if (own_block) {
    // Before the last block, which goes on taking short texts.
    auto own = std::make_unique_for_overwrite<char[]>(text.size());
    copy = own.get();
    // The long text's block goes before the last one, so back() stays the shared block being
    // filled.
    text_blocks_.insert(text_blocks_.end() - 1, std::move(own));
  } else {
    copy = text_blocks_.back().get() + last_block_used_;
    last_block_used_ += text.size();
  }
  std::memcpy(copy, text.data(), text.size());
  return std::string_view(copy, text.size());
}

void FixDictionary::add_field(int tag, std::string_view name) { fields_[tag].name = keep(name); }

void FixDictionary::add_value(int tag, std::string_view value, std::string_view description) {
  auto& values = fields_[tag].values;
  // A value already listed keeps its key text and takes the new description; the old description's
  // copy stays in the blocks.
  auto found = values.find(value);
  if (found != values.end()) {
    found->second = keep(description);
  } else {
    values.emplace(keep(value), keep(description));
  }
}

void FixDictionary::add_message(MessageDefinition message) {
  // The key is copied first because the message is moved in the same call.
  std::string key = message.msg_type;
  messages_.insert_or_assign(std::move(key), std::move(message));
}

namespace {

void add_missing(std::vector<int>& tags, int tag) {
  if (std::find(tags.begin(), tags.end(), tag) == tags.end()) tags.push_back(tag);
}

}  // namespace

void FixDictionary::add_group(GroupDefinition group) {
  // The first group for a count tag is stored whole. Later ones only add members and delimiters.
  auto [it, inserted] = groups_.try_emplace(group.count_tag, group);
  if (inserted) return;
  // New members are appended in order, and tags already listed are skipped.
  for (int tag : group.member_tags) add_missing(it->second.member_tags, tag);
  // Each differing delimiter is recorded once per count tag.
  if (group.delimiter_tag != it->second.delimiter_tag) {
    add_missing(other_delimiters_[group.count_tag], group.delimiter_tag);
  }
}

std::string_view FixDictionary::field_name(int tag) const {
  auto found = fields_.find(tag);
  return found == fields_.end() ? std::string_view{} : found->second.name;
}

std::string_view FixDictionary::value_description(int tag, std::string_view value) const {
  auto field = fields_.find(tag);
  if (field == fields_.end()) return {};
  auto found = field->second.values.find(value);
  return found == field->second.values.end() ? std::string_view{} : found->second;
}

const MessageDefinition* FixDictionary::message(std::string_view msg_type) const {
  // messages_ is keyed by std::string, so the view is copied into one for the lookup.
  auto found = messages_.find(std::string(msg_type));
  return found == messages_.end() ? nullptr : &found->second;
}

const GroupDefinition* FixDictionary::group(int count_tag) const {
  auto found = groups_.find(count_tag);
  return found == groups_.end() ? nullptr : &found->second;
}

std::vector<int> FixDictionary::defined_tags() const {
  std::vector<int> tags;
  tags.reserve(fields_.size());
  for (const auto& [tag, field] : fields_) tags.push_back(tag);
  return tags;
}

std::vector<std::pair<std::string_view, std::string_view>> FixDictionary::values(int tag) const {
  auto field = fields_.find(tag);
  if (field == fields_.end()) return {};
  return {field->second.values.begin(), field->second.values.end()};
}

std::vector<const MessageDefinition*> FixDictionary::messages() const {
  std::vector<const MessageDefinition*> all;
  all.reserve(messages_.size());
  for (const auto& [msg_type, message] : messages_) all.push_back(&message);
  return all;
}

const std::vector<int>& FixDictionary::other_delimiters(int count_tag) const {
  // A static empty vector lets a reference be returned for a count tag with no other delimiters.
  static const std::vector<int> NONE;
  auto found = other_delimiters_.find(count_tag);
  return found == other_delimiters_.end() ? NONE : found->second;
}

}  // namespace tagwright::dictionary
