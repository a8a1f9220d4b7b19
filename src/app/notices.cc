/*
 * Builds every text of the notice line. `data_size`, `message_count` and `percent` format the
 * numbers, and each notice joins them into one sentence, so sizes and counts read alike in every
 * notice.
 */
#include "app/notices.h"

#include <cmath>
#include <cstdio>

namespace tagwright::app {

std::string data_size(std::size_t bytes) {
  // Under a tenth of a megabyte "0.0 MB" would say nothing: kilobytes (or bytes) instead.
  if (bytes < 1'000) return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
  // 32 characters hold any `std::size_t` in megabytes with one decimal, which needs about twenty.
  char text[32];
  // Decimal units, 1,000 bytes to the kilobyte: 512 gives "512 bytes", 12,345 gives "12 KB",
  // 99,999 rounds to "100 KB", and 100,000 gives "0.1 MB".
  if (bytes < 100'000) {
    std::snprintf(text, sizeof text, "%.0f KB", static_cast<double>(bytes) / 1e3);
  } else {
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1e6);
  }
  return text;
}

std::string message_count(std::size_t messages) {
  // Only exactly one is singular: zero reads "0 messages".
  return with_thousands(messages) + (messages == 1 ? " message" : " messages");
}

std::string percent(double fraction) {
  // Rounding down means a fraction short of 1 never shows 100: 0.999 gives 99, 0.405 gives 40, and
  // only 1.0 gives "100 %".
  return std::to_string(static_cast<int>(std::floor(fraction * 100.0))) + " %";
}

std::string pasted_notice(std::size_t bytes, std::size_t messages) {
  return "Pasted " + data_size(bytes) + ", " + message_count(messages) + ": too large to edit, loaded directly.";
}

std::string loading_notice(std::size_t bytes, double fraction) {
  return "Loading " + data_size(bytes) + " \u2026 " + percent(fraction);
}

std::string opened_notice(std::string_view name, std::size_t bytes, std::size_t messages) {
  return "Opened " + std::string(name) + ": " + data_size(bytes) + ", " + message_count(messages) + ".";
}

std::string reading_notice(std::string_view name, std::size_t bytes, double fraction) {
  return "Reading " + std::string(name) + ", " + data_size(bytes) + " \u2026 " + percent(fraction);
}

std::string unreadable_notice(std::string_view path, std::string_view reason) {
  return "Cannot open " + std::string(path) + ": " + std::string(reason) + ".";
}

std::string no_message_notice(std::string_view name, std::size_t bytes) {
  return "No FIX message in " + std::string(name) + " (" + data_size(bytes) + ").";
}

std::string stopped_notice(std::string_view name, std::size_t bytes, double fraction, std::size_t messages) {
  return "Stopped reading " + std::string(name) + " at " + percent(fraction) + " of " + data_size(bytes) + ": " +
         message_count(messages) + ".";
}

std::string restarted_notice(std::string_view name, std::size_t bytes, std::size_t messages) {
  return std::string(name) + " was truncated or replaced: read again from the start, " + data_size(bytes) + ", " +
         message_count(messages) + ".";
}

std::string standard_input_notice(std::size_t bytes, std::size_t messages) {
  return "Reading standard input: " + data_size(bytes) + ", " + message_count(messages) + " so far.";
}

std::string standard_input_ended_notice(std::size_t bytes, std::size_t messages) {
  return "Standard input ended: " + data_size(bytes) + ", " + message_count(messages) + ".";
}

std::string redacted_copy_notice(std::size_t hidden) {
  // Nothing hidden gets its own sentence instead of "with 0 values", and no warning about
  // BodyLength and CheckSum, which still match.
  if (hidden == 0) return "Copied as FIX: no value to hide.";
  return "Copied as FIX with " + with_thousands(hidden) + (hidden == 1 ? " value" : " values") +
         " hidden as ***: its BodyLength and CheckSum no longer match.";
}

std::string kept_dictionaries_notice(std::string_view reason) {
  return "The dictionaries kept in Preferences could not be used: " + std::string(reason);
}

std::string kept_log_notice(std::string_view open_file) {
  // An empty `open_file` means the panels show a pasted log rather than a file.
  const std::string shown = open_file.empty() ? "the pasted log" : std::string(open_file);
  return "Nothing to process: the text box is empty; " + shown + " stays shown.";
}

}  // namespace tagwright::app
