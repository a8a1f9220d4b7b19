#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dictionary/message_version.h"
#include "dictionary/vocabulary.h"
#include "memory/malloc_bytes.h"
#include "parser/delimiter_bits.h"
#include "parser/field_list.h"
#include "parser/fix_message.h"
#include "parser/record_arena.h"

namespace tagwright::parser::detail {

// Which bytes of a chunk delimit its fields: "|" alone (a chunk as parse_message reads it), or
// "|" and the SOH byte (a chunk as parse_messages cuts it from a log, whose SOH bytes its record's
// text holds as "|").
enum class FieldDelimiters { bar, bar_and_soh };

enum class RecordWidth {
  automatic,  // the narrowest records the chunk allows
  narrow,     // narrow or wide records whatever the size (lets tests exercise the > 64 KiB layout)
  wide,       // wide records whatever the size (lets tests exercise the > 4 GiB layout)
};

// What parse_message does, keeping its scratch space between chunks so that parsing a
// long log allocates only the messages themselves: each in a block of its own, or,
// given an arena, in the arena.
//
// With a richer vocabulary, each chunk's BeginString (its first field) and ApplVerID
// (1128, anywhere) choose the dictionaries that name its fields, and the builder, as
// one session's reader, keeps the DefaultApplVerID (1137) of the latest Logon (35=A)
// for the chunks after it (see logon_default.h); each record keeps the one it was
// named under.
class MessageBuilder {
 public:
  explicit MessageBuilder(RecordArena* arena = nullptr,
                          const dictionary::Vocabulary& vocabulary = dictionary::built_in_vocabulary());

  FixMessage build(std::string_view chunk, RecordWidth width = RecordWidth::automatic);
  // The same for a chunk cut from a log, whose SOH bytes delimit fields as "|" does: the record is
  // what build gives for the chunk with every SOH byte replaced by "|", without that copy being
  // made first (the record's text is written once, with the "|" in it).
  FixMessage build_log_chunk(std::string_view chunk);
  // The same for the chunk of `size` bytes at the start of `text`, which the message takes over
  // as its text instead of copying it (without an arena): a long chunk is then held once.
  FixMessage build(memory::MallocBytes text, std::size_t size);

  // The DefaultApplVerID taken for chunks without a Logon before them in this builder.
  void set_default_appl_ver_id(dictionary::ApplVerCode code) { default_appl_ver_id_ = code; }

 private:
  template <FieldDelimiters delimiters>
  FixMessage build(std::string_view chunk, memory::MallocBytes* taken, RecordWidth width);
  template <FieldDelimiters delimiters, typename Record>
  FixMessage build_records(std::string_view chunk, memory::MallocBytes* taken, std::vector<Record>& records);
  template <FieldDelimiters delimiters, typename Record, typename Naming>
  FixMessage build_named(std::string_view chunk, memory::MallocBytes* taken, std::vector<Record>& records,
                         const Naming& naming, dictionary::VocabularyId vocabulary,
                         dictionary::ApplVerCode default_appl_ver_id);

  const dictionary::ChainNames& chain_names(const dictionary::MessageContext& context);

  RecordArena* arena_;
  const dictionary::Vocabulary* vocabulary_;  // nullptr for the built-in one
  // The chain asked for last and the context it was asked for.
  const dictionary::ChainNames* chain_ = nullptr;
  std::string chain_begin_string_;
  std::string chain_appl_ver_id_;
  dictionary::ApplVerCode chain_default_appl_ver_id_ = dictionary::ApplVerCode::none;
  dictionary::ApplVerCode default_appl_ver_id_ = dictionary::ApplVerCode::none;
  DelimiterBits bits_;
  std::string long_chunk_;  // a long log chunk with its SOH bytes replaced
  std::vector<CompactFieldRecord> compact_;
  std::vector<NarrowFieldRecord> narrow_;
  std::vector<WideFieldRecord> wide_;
};

}  // namespace tagwright::parser::detail
