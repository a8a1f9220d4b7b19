/*
 * Turns the results of checks on one parsed message into lines of text, one per fault. BodyLength
 * faults come first, then CheckSum faults, then one line for each missing required field, named
 * through the dictionaries. A wrong value is quoted from the message beside the expected value.
 */
#include "cli/check_report.h"

#include "dictionary/tags.h"

namespace tagwright::cli {
namespace {

// For example, named("CheckSum", 10) gives "CheckSum(10)".
std::string named(std::string_view name, int tag) { return std::string(name) + "(" + std::to_string(tag) + ")"; }

const std::string BODY_LENGTH = named("BodyLength", tags::BODY_LENGTH.number);
const std::string CHECK_SUM = named("CheckSum", tags::CHECK_SUM.number);

void add_wrong(std::vector<std::string>& faults, const parser::FixMessage& message, const std::string& name,
               const std::optional<checks::WrongValue>& wrong) {
  // Adds nothing when no wrong value was found; otherwise the value is read from the message
  // through wrong->field.
  if (wrong) faults.push_back(name + " is " + std::string(message.fields[wrong->field].value) + ", should be " + wrong->expected);
}

}  // namespace

std::vector<std::string> check_faults(const parser::FixMessage& message, const checks::MessageChecks& checks,
                                      checks::DictionaryList dictionaries) {
  std::vector<std::string> faults;
  const checks::FramingCheck& framing = checks.framing;
  if (framing.lacks_body_length) faults.push_back("no " + BODY_LENGTH);
  add_wrong(faults, message, BODY_LENGTH, framing.body_length);
  if (framing.lacks_check_sum) faults.push_back("no " + CHECK_SUM);
  add_wrong(faults, message, CHECK_SUM, framing.check_sum);
  // Missing fields are listed in the order the checks give them.
  for (int tag : checks.missing_required) {
    faults.push_back("missing required field " + named(checks::find_field_name(dictionaries, tag), tag));
  }
  return faults;
}

}  // namespace tagwright::cli
