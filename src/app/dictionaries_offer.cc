/*
 * Counts, off the UI thread, the fields that the built-in names leave Unknown but the standard
 * dictionaries name. A nonzero count becomes a notice-line offer, and taking it withdraws the
 * offer and switches to the standard mode. review_dictionaries_offer first withdraws any earlier
 * offer. Its background job then counts a held copy of the shown rows and drops that hold on its
 * own thread. It posts the offer only if the very same rows are still shown and the built-in names
 * are still in use.
 */
#include "app/dictionaries_offer.h"

#include <memory>
#include <optional>
#include <utility>

#include "app/notice_offers.h"
#include "app/preferences.h"
#include "app/release_memory.h"
#include "dictionary/text_ids.h"
#include "format/thousands.h"
#include "ui/background.h"

namespace tagwright::app {
namespace {

using dictionary::DictionaryMode;

bool names_built_in(const AppState& state) { return state.vocabulary.peek()->mode() == DictionaryMode::built_in; }

// What decides which standard dictionaries name the message's fields.
dictionary::MessageContext context_of(const parser::FixMessage& message) {
  dictionary::MessageContext context;
  for (const parser::FixField& field : message.fields) {
    // The first BeginString is kept, while a later ApplVerID (1128) replaces an earlier one.
    if (field.tag == "8" && context.begin_string.empty()) context.begin_string = field.value;
    if (field.tag == "1128") context.appl_ver_id = field.value;
  }
  context.default_appl_ver_id = message.fields.default_appl_ver_id();
  context.msg_type = message.msg_type;
  return context;
}

void take_dictionaries_offer(const AppState& state) {
  withdraw_offer(state, DICTIONARIES_OFFER_KEY);
  choose_dictionary_mode(state, DictionaryMode::standard);
}

}  // namespace

std::size_t fields_only_standard_names(const logstore::LogRows& rows, const std::function<bool()>& go_on) {
  const dictionary::Vocabulary& standard = dictionary::make_vocabulary(DictionaryMode::standard);
  const std::string_view unknown = dictionary::text(dictionary::UNKNOWN_TEXT_ID);
  std::size_t count = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // go_on is asked once per message, so a stop returns the count of the messages already
    // finished.
    if (go_on && !go_on()) break;
    const std::shared_ptr<const parser::FixMessage> message = rows.message(i);
    // Built only at the first Unknown field, so fully named messages cost no context.
    std::optional<dictionary::MessageContext> context;
    for (const parser::FixField& field : message->fields) {
      if (field.tag_name != unknown) continue;
      if (!context) context = context_of(*message);
      // Occurrences are counted: a tag that is Unknown three times in one message adds 3.
      if (standard.tag_name_id(*context, field.tag) != dictionary::UNKNOWN_TEXT_ID) ++count;
    }
  }
  return count;
}

std::string dictionaries_offer_text(std::size_t fields) {
  // 1 gives "1 field has …", and 2 gives "2 fields have …".
  return format::with_thousands(fields) + (fields == 1 ? " field has" : " fields have") +
         " no name here; the standard FIX dictionaries name them: use them";
}

void review_dictionaries_offer(const AppState& state) {
  withdraw_offer(state, DICTIONARIES_OFFER_KEY);
  // Nothing is counted when other dictionaries are in use or no rows are shown, and the offer
  // stays withdrawn.
  if (!names_built_in(state) || state.messages.peek().empty()) return;
  ui::run_in_background([state, rows = state.messages.peek()](ui::BackgroundJob& job) mutable {
    // The window dropped the rows (a later load): counting them is no use.
    const std::size_t count =
        fields_only_standard_names(rows, [&] { return !job.cancelled() && !rows.sole_owner(); });
    // A weak handle lets the UI thread compare lists later without keeping the counted rows alive.
    const std::weak_ptr<const logstore::RowSource> counted = rows.handle();
    // Let go here, not on the UI thread: the last hold on a large list takes a while to free, and
    // the list replaced meanwhile left its freeing to this last hold.
    const bool last_hold = rows.sole_owner();
    rows = logstore::LogRows();
    if (last_hold) release_freed_memory();
    // A zero count, or a cancelled job, posts nothing.
    if (count == 0 || job.cancelled()) return;
    job.post([state, counted, count] {
      const logstore::LogRows& shown = state.messages.peek();
      // The offer is dropped if the counted list was freed, if another list is shown now, or if
      // other dictionaries were chosen while counting ran.
      if (counted.expired() || shown.handle().lock() != counted.lock() || !names_built_in(state)) return;
      make_offer(state, {std::string(DICTIONARIES_OFFER_KEY), dictionaries_offer_text(count),
                         [state] { take_dictionaries_offer(state); }});
    });
  });
}

}  // namespace tagwright::app
