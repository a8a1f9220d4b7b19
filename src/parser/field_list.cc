/*
 * Builds and owns the storage behind a FieldList: one block holding a message's fixed-size field
 * records, followed either by its text or by a pointer to a malloc'ed text kept apart. The block
 * comes from ::operator new or from a RecordArena; in the arena case the list holds a share of the
 * arena instead of freeing the block itself. width_ names which of three record types the block
 * holds, and record_bytes, text_data, operator[] and operator== switch on it to find where the
 * text begins. Copies always get a fresh heap block with the text inline, while moves hand over
 * the block and leave the source an empty list.
 */
#include "parser/field_list.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace tagwright::parser {

// Fills every field of a list from its parts, and the callers set ownership (text_apart_, arena_)
// afterwards. A list with neither record bytes nor text holds no block, so its destructor has
// nothing to free.
template <typename Record>
FieldList FieldList::over_block(std::byte* block, std::size_t count, std::size_t text_size,
                                dictionary::VocabularyId vocabulary, dictionary::ApplVerCode default_appl_ver_id) {
  FieldList list;
  list.block_ = count * sizeof(Record) + text_size == 0 ? nullptr : block;
  list.size_ = count;
  list.text_size_ = text_size;
  list.vocabulary_ = vocabulary;
  // Stored as a plain number; the move operations reset it to 0.
  list.appl_ver_ = static_cast<std::size_t>(default_appl_ver_id);
  list.width_ = std::is_same_v<Record, detail::CompactFieldRecord>  ? Width::compact
                : std::is_same_v<Record, detail::NarrowFieldRecord> ? Width::narrow
                                                                    : Width::wide;
  return list;
}

template <typename Record>
FieldList FieldList::from_records(std::span<const Record> records, std::string_view text,
                                  detail::RecordArena* arena, dictionary::VocabularyId vocabulary,
                                  dictionary::ApplVerCode default_appl_ver_id) {
  const std::size_t record_bytes = records.size_bytes();
  const std::size_t bytes = record_bytes + text.size();
  // Nothing to copy: the list keeps only its count of records and no block.
  if (bytes == 0) return over_block<Record>(nullptr, records.size(), 0, vocabulary, default_appl_ver_id);
  // One block for records and text. Both the arena and ::operator new return storage
  // aligned for any record; the records start the block, so they stay aligned.
  std::byte* block = arena != nullptr ? arena->allocate(bytes) : static_cast<std::byte*>(::operator new(bytes));
  // Guarded because memcpy from an empty span's null data is undefined even for zero bytes.
  if (record_bytes != 0) std::memcpy(block, records.data(), record_bytes);
  if (!text.empty()) std::memcpy(block + record_bytes, text.data(), text.size());
  return arena != nullptr
             ? in_arena_block<Record>(block, records.size(), text.size(), arena, vocabulary, default_appl_ver_id)
             : over_block<Record>(block, records.size(), text.size(), vocabulary, default_appl_ver_id);
}

// The text is taken as it is, not copied: the block holds the records and then the text's address,
// so each record's offsets into the text still hold.
template <typename Record>
FieldList FieldList::over_taken_text(std::span<const Record> records, memory::MallocBytes text, std::size_t text_size,
                                     dictionary::VocabularyId vocabulary,
                                     dictionary::ApplVerCode default_appl_ver_id) {
  const std::size_t record_bytes = records.size_bytes();
  // Room for the pointer is always made, even with no records, since the text must be reachable to
  // be freed.
  auto* block = static_cast<std::byte*>(::operator new(record_bytes + sizeof(const char*)));
  if (record_bytes != 0) std::memcpy(block, records.data(), record_bytes);
  const char* text_data = text.release();
  std::memcpy(block + record_bytes, &text_data, sizeof text_data);
  FieldList list = over_block<Record>(block, records.size(), text_size, vocabulary, default_appl_ver_id);
  // over_block drops the block when records and text are both empty, but this block still holds
  // the pointer that free_block must free, so it is set again.
  list.block_ = block;
  list.text_apart_ = true;
  return list;
}

template <typename Record>
FieldList FieldList::in_arena_block(std::byte* block, std::size_t count, std::size_t text_size,
                                    detail::RecordArena* arena, dictionary::VocabularyId vocabulary,
                                    dictionary::ApplVerCode default_appl_ver_id) {
  FieldList list = over_block<Record>(block, count, text_size, vocabulary, default_appl_ver_id);
  // Keeps the arena alive while this list lives; an empty list has no block in it and takes no
  // share.
  if (list.block_ != nullptr) list.arena_ = arena->share();
  return list;
}

// The three record widths are instantiated here, matching the three values width_ can hold.
template FieldList FieldList::from_records(std::span<const detail::CompactFieldRecord>, std::string_view,
                                           detail::RecordArena*, dictionary::VocabularyId, dictionary::ApplVerCode);
template FieldList FieldList::from_records(std::span<const detail::NarrowFieldRecord>, std::string_view,
                                           detail::RecordArena*, dictionary::VocabularyId, dictionary::ApplVerCode);
template FieldList FieldList::from_records(std::span<const detail::WideFieldRecord>, std::string_view,
                                           detail::RecordArena*, dictionary::VocabularyId, dictionary::ApplVerCode);
template FieldList FieldList::over_taken_text(std::span<const detail::CompactFieldRecord>, memory::MallocBytes,
                                              std::size_t, dictionary::VocabularyId, dictionary::ApplVerCode);
template FieldList FieldList::over_taken_text(std::span<const detail::NarrowFieldRecord>, memory::MallocBytes,
                                              std::size_t, dictionary::VocabularyId, dictionary::ApplVerCode);
template FieldList FieldList::over_taken_text(std::span<const detail::WideFieldRecord>, memory::MallocBytes,
                                              std::size_t, dictionary::VocabularyId, dictionary::ApplVerCode);
template FieldList FieldList::in_arena_block<detail::CompactFieldRecord>(std::byte*, std::size_t, std::size_t,
                                                                         detail::RecordArena*, dictionary::VocabularyId,
                                                                         dictionary::ApplVerCode);
template FieldList FieldList::in_arena_block<detail::NarrowFieldRecord>(std::byte*, std::size_t, std::size_t,
                                                                        detail::RecordArena*, dictionary::VocabularyId,
                                                                        dictionary::ApplVerCode);
template FieldList FieldList::in_arena_block<detail::WideFieldRecord>(std::byte*, std::size_t, std::size_t,
                                                                      detail::RecordArena*, dictionary::VocabularyId,
                                                                      dictionary::ApplVerCode);

// Example: five compact records take 5 * sizeof(CompactFieldRecord) bytes, and the text, or its
// pointer, starts right at that offset.
std::size_t FieldList::record_bytes() const {
  switch (width_) {
    case Width::compact: return size_ * sizeof(detail::CompactFieldRecord);
    case Width::narrow: return size_ * sizeof(detail::NarrowFieldRecord);
    case Width::wide: break;
  }
  return size_ * sizeof(detail::WideFieldRecord);
}

namespace {

// The text of a list whose block ends with a pointer to it, at `after_records`.
[[gnu::noinline]] const char* text_apart(const std::byte* after_records) {
  const char* text = nullptr;
  std::memcpy(&text, after_records, sizeof text);
  return text;
}

}  // namespace

// Null for a list with no block; otherwise the text follows the records or, for a taken text, is
// reached through the pointer stored there.
const char* FieldList::text_data() const {
  if (block_ == nullptr) return nullptr;
  const std::byte* after_records = block_ + record_bytes();
  if (text_apart_) [[unlikely]] return text_apart(after_records);
  return reinterpret_cast<const char*>(after_records);
}

void FieldList::free_block() noexcept {
  // The text is freed first: its address is read from the block, which is gone once deleted.
  if (text_apart_) [[unlikely]] std::free(const_cast<char*>(text_data()));
  // An arena's block stays in the arena; resetting arena_ below gives back this list's share
  // instead.
  if (!arena_) ::operator delete(block_);
  block_ = nullptr;
  text_apart_ = false;
  arena_ = detail::ArenaRef();
}

FieldList::~FieldList() { free_block(); }

// The copy holds no arena share and no taken text: its block comes from ::operator new, so it is
// freed like any plain block.
FieldList::FieldList(const FieldList& other)
    : size_(other.size_),
      text_size_(other.text_size_),
      vocabulary_(other.vocabulary_),
      appl_ver_(other.appl_ver_),
      width_(other.width_) {
  // The copy holds its text after its records, wherever the other's lies.
  const std::size_t record_bytes = other.record_bytes();
  // A source with nothing to hold gives a copy with no block, the same as over_block gives.
  if (other.block_ && record_bytes + text_size_ != 0) {
    block_ = static_cast<std::byte*>(::operator new(record_bytes + text_size_));
    if (record_bytes != 0) std::memcpy(block_, other.block_, record_bytes);
    if (text_size_ != 0) std::memcpy(block_ + record_bytes, other.text_data(), text_size_);
  }
}

FieldList& FieldList::operator=(const FieldList& other) {
  // Built in a temporary, then moved in: if the allocation throws, this list is unchanged.
  if (this != &other) *this = FieldList(other);
  return *this;
}

// The moved-from list is left as a fresh empty one, with compact width, the built-in vocabulary
// and no block, so its destructor frees nothing.
FieldList::FieldList(FieldList&& other) noexcept
    : block_(std::exchange(other.block_, nullptr)),
      arena_(std::move(other.arena_)),
      size_(std::exchange(other.size_, 0)),
      text_size_(other.text_size_),
      text_apart_(other.text_apart_),
      vocabulary_(other.vocabulary_),
      appl_ver_(other.appl_ver_),
      width_(other.width_) {
  other.text_size_ = 0;
  other.text_apart_ = false;
  other.vocabulary_ = dictionary::BUILT_IN_VOCABULARY;
  other.appl_ver_ = 0;
  other.width_ = Width::compact;
}

FieldList& FieldList::operator=(FieldList&& other) noexcept {
  if (this != &other) {
    // Frees this list's own block, taken text and arena share before taking the other's.
    free_block();
    block_ = std::exchange(other.block_, nullptr);
    arena_ = std::move(other.arena_);
    size_ = std::exchange(other.size_, 0);
    text_size_ = other.text_size_;
    text_apart_ = other.text_apart_;
    vocabulary_ = other.vocabulary_;
    appl_ver_ = other.appl_ver_;
    width_ = other.width_;
    other.text_size_ = 0;
    other.text_apart_ = false;
    other.vocabulary_ = dictionary::BUILT_IN_VOCABULARY;
    other.appl_ver_ = 0;
    other.width_ = Width::compact;
  }
  return *this;
}

namespace {

template <typename Record>
FixField field_from(const Record& record, const char* text, dictionary::VocabularyId vocabulary) {
  const char* tag = text + record.tag_start;
  // The value starts one byte past the tag, after its "=". Example: in "8=FIX.4.4|35=D|", a record
  // with tag_start 10, tag_size 2 and value_size 1 gives tag "35" at offset 10 and value "D" at
  // offset 13.
  FixField field{std::string_view(tag, record.tag_size),
                 std::string_view(tag + record.tag_size + 1, record.value_size), {}, {}};
  // Names and descriptions are stored as ids: those of the built-in vocabulary are looked up
  // directly, any other through its Vocabulary.
  if (vocabulary == dictionary::BUILT_IN_VOCABULARY) {
    field.tag_name = dictionary::text(record.tag_name);
    field.value_description = dictionary::text(record.value_description);
  } else {
    const dictionary::Vocabulary& texts = dictionary::vocabulary(vocabulary);
    field.tag_name = texts.text(record.tag_name);
    field.value_description = texts.text(record.value_description);
  }
  return field;
}

}  // namespace

// Every field read comes here: the text's place and the record are worked out inline.
[[gnu::flatten]] FixField FieldList::operator[](std::size_t index) const {
  switch (width_) {
    case Width::compact: return field_from(records<detail::CompactFieldRecord>()[index], text_data(), vocabulary());
    case Width::narrow: return field_from(records<detail::NarrowFieldRecord>()[index], text_data(), vocabulary());
    case Width::wide: break;
  }
  return field_from(records<detail::WideFieldRecord>()[index], text_data(), vocabulary());
}

bool operator==(const FieldList& a, const FieldList& b) {
  // Lists of different length or default ApplVerID are never equal.
  if (a.size_ != b.size_ || a.appl_ver_ != b.appl_ver_) return false;
  // Compact and narrow records have no padding: identical records and texts mean identical
  // fields. This is the common case of a message compared with its own copy. Ids mean the same
  // texts only within one vocabulary.
  if (a.width_ == b.width_ && a.width_ != FieldList::Width::wide && a.text_size_ == b.text_size_ &&
      a.vocabulary_ == b.vocabulary_ &&
      (a.size_ == 0 ||
       (std::memcmp(a.block_, b.block_, a.record_bytes()) == 0 && a.source() == b.source()))) {
    return true;
  }
  // Reached for wide records, for lists that differ in width, text size or vocabulary, and for
  // records that differ byte for byte yet may still name equal fields: each field is then compared
  // by its contents.
  for (std::size_t i = 0; i < a.size_; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

}  // namespace tagwright::parser
