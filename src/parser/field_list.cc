#include "parser/field_list.h"

#include <cstring>
#include <new>
#include <utility>

namespace tagwright::parser {

namespace detail {
void BlockDeleter::operator()(std::byte* block) const { ::operator delete(block); }
}  // namespace detail

template <typename Record>
FieldList FieldList::build(std::span<const Record> records, std::string_view text) {
  FieldList list;
  list.size_ = records.size();
  list.text_size_ = text.size();
  list.wide_ = std::is_same_v<Record, detail::WideFieldRecord>;
  std::size_t record_bytes = records.size_bytes();
  if (record_bytes + text.size() == 0) return list;
  // One allocation for records and text. ::operator new returns storage aligned for
  // any record; the records start the block, so they stay aligned.
  list.block_.reset(static_cast<std::byte*>(::operator new(record_bytes + text.size())));
  if (record_bytes != 0) std::memcpy(list.block_.get(), records.data(), record_bytes);
  if (!text.empty()) std::memcpy(list.block_.get() + record_bytes, text.data(), text.size());
  return list;
}

FieldList FieldList::from_records(std::span<const detail::NarrowFieldRecord> records, std::string_view text) {
  return build(records, text);
}

FieldList FieldList::from_records(std::span<const detail::WideFieldRecord> records, std::string_view text) {
  return build(records, text);
}

std::size_t FieldList::record_bytes() const {
  return size_ * (wide_ ? sizeof(detail::WideFieldRecord) : sizeof(detail::NarrowFieldRecord));
}

const char* FieldList::text_data() const {
  return block_ ? reinterpret_cast<const char*>(block_.get() + record_bytes()) : nullptr;
}

FieldList::FieldList(const FieldList& other) : size_(other.size_), text_size_(other.text_size_), wide_(other.wide_) {
  std::size_t bytes = other.record_bytes() + other.text_size_;
  if (other.block_ && bytes != 0) {
    block_.reset(static_cast<std::byte*>(::operator new(bytes)));
    std::memcpy(block_.get(), other.block_.get(), bytes);
  }
}

FieldList& FieldList::operator=(const FieldList& other) {
  if (this != &other) *this = FieldList(other);
  return *this;
}

FieldList::FieldList(FieldList&& other) noexcept
    : block_(std::move(other.block_)),
      size_(std::exchange(other.size_, 0)),
      text_size_(std::exchange(other.text_size_, 0)),
      wide_(std::exchange(other.wide_, false)) {}

FieldList& FieldList::operator=(FieldList&& other) noexcept {
  block_ = std::move(other.block_);
  size_ = std::exchange(other.size_, 0);
  text_size_ = std::exchange(other.text_size_, 0);
  wide_ = std::exchange(other.wide_, false);
  return *this;
}

namespace {

template <typename Record>
FixField field_from(const Record& record, const char* text) {
  const char* tag = text + record.tag_start;
  return FixField{
      std::string_view(tag, record.tag_size),
      std::string_view(tag + record.tag_size + 1, record.value_size),
      dictionary::text(record.tag_name),
      dictionary::text(record.value_description),
  };
}

}  // namespace

FixField FieldList::operator[](std::size_t index) const {
  return wide_ ? field_from(records<detail::WideFieldRecord>()[index], text_data())
               : field_from(records<detail::NarrowFieldRecord>()[index], text_data());
}

bool operator==(const FieldList& a, const FieldList& b) {
  if (a.size_ != b.size_) return false;
  // Narrow records have no padding: identical blocks mean identical fields. This is
  // the common case of a message compared with its own copy.
  if (!a.wide_ && !b.wide_ && a.text_size_ == b.text_size_ &&
      (a.size_ == 0 || std::memcmp(a.block_.get(), b.block_.get(), a.record_bytes() + a.text_size_) == 0)) {
    return true;
  }
  for (std::size_t i = 0; i < a.size_; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

}  // namespace tagwright::parser
