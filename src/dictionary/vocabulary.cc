/*
 * Implements the vocabularies: a built-in one that passes every question to the compiled tables,
 * and chain vocabularies that name a message's fields through custom files and standard
 * dictionaries. A chain vocabulary maps each message to one of a fixed set of chains by its
 * version. It builds that chain's ChainNames once, on first use, and stores new texts in its own
 * TextInterner. Each chain vocabulary is stored in the registry under a 16-bit id before it is
 * returned, so a parsed message can find it again through vocabulary(id).
 */
#include "dictionary/vocabulary.h"

#include <array>
#include <atomic>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "dictionary/message_version.h"
#include "dictionary/standard_dictionary.h"
#include "dictionary/text_interner.h"

namespace tagwright::dictionary {
namespace {

class BuiltInVocabulary final : public Vocabulary {
 public:
  BuiltInVocabulary() : Vocabulary(BUILT_IN_VOCABULARY) {}

  DictionaryMode mode() const override { return DictionaryMode::built_in; }
  // An empty list, because the built-in tables answer without any dictionary.
  std::vector<const FixDictionary*> dictionaries_for(const MessageContext&) const override { return {}; }
  TextId tag_name_id(const MessageContext&, std::string_view tag) const override {
    // A tag text that is not in dictionary-key form becomes NOT_A_TAG_KEY, and so gets "Unknown".
    return dictionary::tag_name_id(tag_key_number(tag));
  }
  TextId value_description_id(const MessageContext&, std::string_view tag, std::string_view value) const override {
    return dictionary::value_description_id(tag_key_number(tag), value);
  }
  std::string_view text(TextId id) const override { return dictionary::text(id); }
  const ChainNames* names_for(const MessageContext&) const override { return nullptr; }
};

// The chains a message can need: the custom files alone (no standard version), the files
// and one version's standard dictionary, or under FIXT.1.1 the files, the application
// version's and the session layer's.
constexpr std::size_t APPLICATION_VERSIONS = static_cast<std::size_t>(FixVersion::fixt11);
// Chain 0 has no standard version. With N equal to APPLICATION_VERSIONS, chains 1 to N are the
// plain versions and chains N+1 to 2N are the same versions under FIXT.1.1.
constexpr std::size_t NO_VERSION_CHAIN = 0;
constexpr std::size_t CHAIN_COUNT = 1 + 2 * APPLICATION_VERSIONS;

// A message with no resolved version, or one that resolves to FIXT.1.1 itself, gets chain 0.
// Otherwise version v gives chain 1+v, shifted by N when the BeginString is FIXT.1.1's. A version
// numbered 3 therefore gives chain 4 on its own and chain 4+N under FIXT.1.1.
std::size_t chain_of(const MessageContext& message) {
  std::optional<FixVersion> version =
      message_version(message.begin_string, message.appl_ver_id, message.default_appl_ver_id);
  if (!version || *version == FixVersion::fixt11) return NO_VERSION_CHAIN;
  std::size_t index = 1 + static_cast<std::size_t>(*version);
  return message.begin_string == version_name(FixVersion::fixt11) ? index + APPLICATION_VERSIONS : index;
}

class ChainVocabulary final : public Vocabulary {
 public:
  ChainVocabulary(VocabularyId id, DictionaryMode mode, std::vector<std::shared_ptr<const FixDictionary>> files)
      : Vocabulary(id), mode_(mode), files_(std::move(files)) {}

  DictionaryMode mode() const override { return mode_; }

  std::vector<const FixDictionary*> dictionaries_for(const MessageContext& message) const override {
    return chain_dictionaries(chain_of(message));
  }
  TextId tag_name_id(const MessageContext& message, std::string_view tag) const override {
    // names_for builds any chain it is asked for, so the pointer it returns here is never null.
    return names_for(message)->tag_name_id(chain_tag_number(tag));
  }
  TextId value_description_id(const MessageContext& message, std::string_view tag,
                              std::string_view value) const override {
    return names_for(message)->value_description_id(chain_tag_number(tag), value);
  }
  std::string_view text(TextId id) const override { return texts_.text(id); }

  // std::call_once builds each chain's names exactly once, even when threads race. Later calls
  // only read the stored pointer. If building throws, the flag stays unset and the next call tries
  // again.
  const ChainNames* names_for(const MessageContext& message) const override {
    std::size_t chain = chain_of(message);
    std::call_once(chains_[chain].built, [&] {
      std::vector<const FixDictionary*> dictionaries = chain_dictionaries(chain);
      chains_[chain].names = std::make_unique<ChainNames>(dictionaries, texts_);
    });
    return chains_[chain].names.get();
  }

 private:
  std::vector<const FixDictionary*> chain_dictionaries(std::size_t chain) const {
    std::vector<const FixDictionary*> dictionaries;
    for (const auto& file : files_) dictionaries.push_back(file.get());
    if (chain == NO_VERSION_CHAIN) return dictionaries;
    bool fixt = chain > APPLICATION_VERSIONS;
    // (chain - 1) % N reverses chain_of: plain chain 1+v and FIXT chain 1+v+N both give back
    // version v.
    auto version = static_cast<FixVersion>((chain - 1) % APPLICATION_VERSIONS);
    // Standard dictionaries live for the program's life: plain pointers to them stay valid.
    dictionaries.push_back(standard_dictionary(version).get());
    // The session layer's dictionary is added after the application version's, so it is asked
    // later.
    if (fixt) dictionaries.push_back(standard_dictionary(FixVersion::fixt11).get());
    return dictionaries;
  }

  struct Chain {
    std::once_flag built;
    std::unique_ptr<ChainNames> names;
  };

  DictionaryMode mode_;
  std::vector<std::shared_ptr<const FixDictionary>> files_;
  // mutable because chains are built from const lookups. The interner locks its own writes.
  mutable TextInterner texts_;
  mutable std::array<Chain, CHAIN_COUNT> chains_;
};

// Every vocabulary made, by id; written once per id before the id is handed out.
constexpr std::size_t VOCABULARY_IDS = std::size_t{1} << 16;
std::array<std::atomic<const Vocabulary*>, VOCABULARY_IDS> registry;
std::atomic<std::size_t> next_vocabulary_id{BUILT_IN_VOCABULARY + 1};

const Vocabulary& make_chain_vocabulary(DictionaryMode mode, std::vector<std::shared_ptr<const FixDictionary>> files) {
  // fetch_add gives each caller a distinct id even when several threads call at once; ids start
  // after BUILT_IN_VOCABULARY.
  std::size_t id = next_vocabulary_id.fetch_add(1);
  if (id >= VOCABULARY_IDS) throw std::length_error("no vocabulary id left");
  // Kept for the program's life: parsed messages may name it by id at any time.
  auto* made = new ChainVocabulary(static_cast<VocabularyId>(id), mode, std::move(files));
  // This release store pairs with the acquire load in vocabulary(), so a thread that finds the
  // pointer also sees the fully built object.
  registry[id].store(made, std::memory_order_release);
  return *made;
}

}  // namespace

const Vocabulary& built_in_vocabulary() {
  static const BuiltInVocabulary BUILT_IN;
  return BUILT_IN;
}

const Vocabulary& make_vocabulary(DictionaryMode mode, std::vector<std::shared_ptr<const FixDictionary>> files) {
  switch (mode) {
    case DictionaryMode::built_in: return built_in_vocabulary();
    case DictionaryMode::standard: {
      // One standard vocabulary serves every caller: its chains are worked out once.
      static const Vocabulary& STANDARD = make_chain_vocabulary(DictionaryMode::standard, {});
      return STANDARD;
    }
    case DictionaryMode::standard_and_files: break;
  }
  return make_chain_vocabulary(DictionaryMode::standard_and_files, std::move(files));
}

const Vocabulary& vocabulary(VocabularyId id) {
  // Any 16-bit id fits the 65536-entry registry. A slot that is still null gives the built-in
  // vocabulary.
  const Vocabulary* found = registry[id].load(std::memory_order_acquire);
  return found != nullptr ? *found : built_in_vocabulary();
}

}  // namespace tagwright::dictionary
