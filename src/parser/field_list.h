#pragma once

// The ordered fields of one parsed message, stored compactly.
//
// A FieldList has one block of memory holding a copy of the message's text and, in
// front of it, one small record per field: where its tag and value lie in that text
// and the dictionary ids of its tag name and value description (10 bytes a field in
// a text of up to 64 KiB). Reading a field builds a FixField of views from its record.
//
// The block is the list's own, or lies in a RecordArena the list holds a share of
// (the records of one parse_messages call); either way it never moves, so views of
// the text stay valid while the list lives, also when the list is moved. Copies are
// deep: the copy has its own block. A long text may instead stay in the buffer it was
// read into, which the list then owns: its block holds the records and where the text is,
// so that the message is never held twice.
//
// The ids are those of the vocabulary that named the fields, which the list keeps by
// its small id (see dictionary/vocabulary.h), so that reading a field gives that
// vocabulary's texts. Beside it the list keeps the session's DefaultApplVerID (1137)
// that chose those names, so that whoever asks the dictionaries about the message
// later (its checks) asks the same ones.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string_view>

#include "dictionary/message_version.h"
#include "dictionary/text_ids.h"
#include "dictionary/vocabulary.h"
#include "memory/malloc_bytes.h"
#include "parser/fix_field.h"
#include "parser/record_arena.h"

namespace tagwright::parser {

namespace detail {

// A field's place in the message text and its dictionary ids. The compact record serves
// every text up to 64 KiB - 1, the narrow one every text up to 4 GiB - 1, the wide one
// any longer text, so no offset ever wraps.
template <typename Offset>
struct FieldRecord {
  Offset tag_start;
  Offset tag_size;
  Offset value_size;  // the value starts one byte (the "=") after the tag
  dictionary::TextId tag_name;
  dictionary::TextId value_description;
};
using CompactFieldRecord = FieldRecord<std::uint16_t>;
using NarrowFieldRecord = FieldRecord<std::uint32_t>;
using WideFieldRecord = FieldRecord<std::uint64_t>;
static_assert(sizeof(CompactFieldRecord) == 10);
static_assert(sizeof(NarrowFieldRecord) == 16);
static_assert(alignof(WideFieldRecord) <= RecordArena::ALIGNMENT);

inline constexpr std::size_t COMPACT_TEXT_LIMIT = UINT16_MAX;
inline constexpr std::size_t NARROW_TEXT_LIMIT = UINT32_MAX;

}  // namespace detail

class FieldList {
 public:
  // Iterates the fields in order, yielding FixField values:
  //   for (const FixField& field : message.fields) ...
  class iterator {
   public:
    using iterator_concept = std::random_access_iterator_tag;
    using iterator_category = std::input_iterator_tag;
    using value_type = FixField;
    using difference_type = std::ptrdiff_t;
    using reference = FixField;

    iterator() = default;
    FixField operator*() const { return (*list_)[index_]; }
    FixField operator[](difference_type n) const { return (*list_)[index_ + n]; }
    iterator& operator++() { ++index_; return *this; }
    iterator operator++(int) { iterator old = *this; ++index_; return old; }
    iterator& operator--() { --index_; return *this; }
    iterator operator--(int) { iterator old = *this; --index_; return old; }
    iterator& operator+=(difference_type n) { index_ += n; return *this; }
    iterator& operator-=(difference_type n) { index_ -= n; return *this; }
    friend iterator operator+(iterator it, difference_type n) { return it += n; }
    friend iterator operator+(difference_type n, iterator it) { return it += n; }
    friend iterator operator-(iterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(const iterator& a, const iterator& b) {
      return static_cast<difference_type>(a.index_) - static_cast<difference_type>(b.index_);
    }
    friend bool operator==(const iterator& a, const iterator& b) { return a.index_ == b.index_; }
    friend auto operator<=>(const iterator& a, const iterator& b) { return a.index_ <=> b.index_; }

   private:
    friend class FieldList;
    iterator(const FieldList* list, std::size_t index) : list_(list), index_(index) {}
    const FieldList* list_ = nullptr;
    std::size_t index_ = 0;
  };
  using const_iterator = iterator;
  using value_type = FixField;
  using size_type = std::size_t;

  FieldList() = default;
  FieldList(const FieldList& other);
  FieldList& operator=(const FieldList& other);
  FieldList(FieldList&& other) noexcept;
  FieldList& operator=(FieldList&& other) noexcept;
  ~FieldList();

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // The field at `index` (< size()).
  FixField operator[](std::size_t index) const;
  FixField front() const { return (*this)[0]; }
  FixField back() const { return (*this)[size_ - 1]; }
  iterator begin() const { return {this, 0}; }
  iterator end() const { return {this, size_}; }

  // The message's source text, which every field's tag and value view; owned by this list.
  std::string_view source() const { return {text_data(), text_size_}; }

  // The vocabulary whose ids the records hold.
  dictionary::VocabularyId vocabulary() const { return static_cast<dictionary::VocabularyId>(vocabulary_); }

  // The DefaultApplVerID (1137) under which the vocabulary named the fields: that of the latest
  // Logon before the message in its log. None for the built-in vocabulary, which names every
  // version alike.
  dictionary::ApplVerCode default_appl_ver_id() const { return static_cast<dictionary::ApplVerCode>(appl_ver_); }

  // Same DefaultApplVerID, same number of fields, each pair equal (tag, value, tag name, value
  // description): a message named under another session default is another record.
  friend bool operator==(const FieldList& a, const FieldList& b);

  // Builds a list over a copy of `text` from records whose offsets are relative to
  // `text`, in a block of its own or, given an arena, in the arena, with ids of
  // `vocabulary` chosen under `default_appl_ver_id`. For the parser; records must lie
  // inside `text`.
  template <typename Record>
  static FieldList from_records(std::span<const Record> records, std::string_view text,
                                detail::RecordArena* arena = nullptr,
                                dictionary::VocabularyId vocabulary = dictionary::BUILT_IN_VOCABULARY,
                                dictionary::ApplVerCode default_appl_ver_id = dictionary::ApplVerCode::none);

  // Builds a list from records whose offsets are relative to the `text_size` bytes of `text`,
  // which it takes over where they lie instead of copying them, in a block of its own, with ids
  // of `vocabulary` chosen under `default_appl_ver_id`. For the parser.
  template <typename Record>
  static FieldList over_taken_text(std::span<const Record> records, memory::MallocBytes text, std::size_t text_size,
                                   dictionary::VocabularyId vocabulary,
                                   dictionary::ApplVerCode default_appl_ver_id = dictionary::ApplVerCode::none);

  // Builds a list over a block of `arena` that holds `count` records followed by a text of
  // `text_size` bytes, written there by the parser; offsets are relative to that text. Like
  // from_records with an arena, on the thread that allocates from it (see RecordArena::share).
  template <typename Record>
  static FieldList in_arena_block(std::byte* block, std::size_t count, std::size_t text_size,
                                  detail::RecordArena* arena, dictionary::VocabularyId vocabulary,
                                  dictionary::ApplVerCode default_appl_ver_id = dictionary::ApplVerCode::none);

 private:
  enum class Width : std::uint8_t { compact, narrow, wide };

  template <typename Record>
  static FieldList over_block(std::byte* block, std::size_t count, std::size_t text_size,
                              dictionary::VocabularyId vocabulary, dictionary::ApplVerCode default_appl_ver_id);
  template <typename Record>
  const Record* records() const { return reinterpret_cast<const Record*>(block_); }
  std::size_t record_bytes() const;
  const char* text_data() const;
  void free_block() noexcept;

  std::byte* block_ = nullptr;
  detail::ArenaRef arena_;  // holds block_ when set; otherwise block_ is this list's own
  std::size_t size_ = 0;
  // Together one word: texts up to 2 TiB, whether the text lies apart from the records (the
  // block ends with a pointer to it, the list owns it), any vocabulary id, the session default,
  // the record width.
  std::size_t text_size_ : 41 = 0;
  bool text_apart_ : 1 = false;
  std::size_t vocabulary_ : 16 = dictionary::BUILT_IN_VOCABULARY;
  std::size_t appl_ver_ : dictionary::APPL_VER_CODE_BITS = 0;
  Width width_ : 2 = Width::compact;
};
static_assert(sizeof(FieldList) == 4 * sizeof(void*),
              "the vocabulary id and the session default fit in the existing members");

}  // namespace tagwright::parser
