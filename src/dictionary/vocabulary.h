#pragma once

// Which dictionaries name the fields of a parsed message. The built-in vocabulary is
// the default and answers exactly as dictionary.h does. A richer one asks, for each
// message, the custom dictionaries first (in the order given), then the standard
// dictionary of the message's FIX version (for FIXT.1.1 messages the application
// version's, then the session layer's), then the built-in vocabulary.
//
// A parsed field keeps its name and value description as 16-bit text ids; the ids of
// one vocabulary are its own, so a parsed message also keeps its vocabulary's small
// id. Vocabularies, like the built-in texts, live for the whole program once made, so
// every view of their texts stays valid.
//
// A richer vocabulary works out each chain's answers the first time a message needs
// that chain (safely from any thread); after that, naming fields only reads. Its own
// texts take the 16-bit ids after the built-in ones; should a vast custom dictionary
// use them all up, the texts left over give the built-in answer. Its tags may have up
// to nine digits (see chain_tag_number).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/chain_names.h"
#include "dictionary/fix_dictionary.h"
#include "dictionary/fix_version.h"
#include "dictionary/message_version.h"
#include "dictionary/text_ids.h"

namespace tagwright::dictionary {

enum class DictionaryMode {
  built_in,           // the fixed vocabulary, one for every version
  standard,           // the standard dictionary of each message's version
  standard_and_files  // the user's own dictionary files first, then the standard ones
};

using VocabularyId = std::uint16_t;
inline constexpr VocabularyId BUILT_IN_VOCABULARY = 0;

// What decides which dictionaries answer for one message: its BeginString (8),
// ApplVerID (1128) and its session's DefaultApplVerID (1137, from the Logon); MsgType
// (35) is there for those asking about one message type. Empty (none) when the message lacks
// them. The ApplVerID counts only where reads_appl_ver_id (message_version.h) says so: a reader
// may leave it empty for any other BeginString.
struct MessageContext {
  std::string_view begin_string;
  std::string_view appl_ver_id;
  ApplVerCode default_appl_ver_id = ApplVerCode::none;
  std::string_view msg_type;
};

class Vocabulary {
 public:
  virtual ~Vocabulary() = default;

  VocabularyId id() const { return id_; }
  virtual DictionaryMode mode() const = 0;

  // The dictionaries asked for a message, in order; the built-in vocabulary is not
  // among them (it answers last, always). Empty for the built-in vocabulary.
  virtual std::vector<const FixDictionary*> dictionaries_for(const MessageContext& message) const = 0;

  // The same answers as tag_name_id/value_description_id of text_ids.h, from this
  // vocabulary's chain for the message. `tag` is the tag text as written.
  virtual TextId tag_name_id(const MessageContext& message, std::string_view tag) const = 0;
  virtual TextId value_description_id(const MessageContext& message, std::string_view tag,
                                      std::string_view value) const = 0;
  // The text an id of this vocabulary stands for.
  virtual std::string_view text(TextId id) const = 0;

  // The chain's answers for the message, worked out once per chain, for naming all its
  // fields; nullptr for the built-in vocabulary, whose answers are text_ids.h's.
  virtual const ChainNames* names_for(const MessageContext& message) const = 0;

 protected:
  explicit Vocabulary(VocabularyId id) : id_(id) {}

 private:
  VocabularyId id_;
};

// The built-in vocabulary (id BUILT_IN_VOCABULARY).
const Vocabulary& built_in_vocabulary();

// A vocabulary of `mode` over `files` (ignored unless the mode is standard_and_files).
// Made once per call and kept for the program's life.
const Vocabulary& make_vocabulary(DictionaryMode mode, std::vector<std::shared_ptr<const FixDictionary>> files = {});

// The vocabulary with this id; the built-in one for an id never made.
const Vocabulary& vocabulary(VocabularyId id);

}  // namespace tagwright::dictionary
