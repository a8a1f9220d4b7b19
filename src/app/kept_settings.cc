/*
 * Reads and updates a JSON settings file. Reading returns the file's object, or an empty one.
 * Writing merges the changes into what was read, writes the result to a sibling ".new" file, then
 * renames that file over the original. Failures come back as a message string, never as an
 * exception.
 */
#include "app/kept_settings.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

namespace tagwright::app {

nlohmann::json read_kept_settings(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  if (in) text << in.rdbuf();
  // With exceptions off, malformed text parses to a discarded value, not an object. That and a
  // missing file (empty text) both fall through to the empty object.
  nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
  return json.is_object() ? json : nlohmann::json::object();
}

std::string write_kept_settings(const std::filesystem::path& path, const nlohmann::json& changes) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  if (ec) return path.parent_path().string() + ": " + ec.message();
  nlohmann::json json = read_kept_settings(path);
  // update replaces top-level keys only: {"a":1,"b":{"x":1}} updated with {"b":{"y":2}} gives
  // {"a":1,"b":{"y":2}}.
  json.update(changes);
  std::filesystem::path temporary = path;
  temporary += ".new";
  std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
  // Not made: nothing to take back (and whatever holds that name is not ours).
  if (!out) return temporary.string() + ": cannot be written: " + std::strerror(errno);
  // A save that fails leaves nothing beside the file.
  const auto give_up = [&](std::string reason) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return reason;
  };
  out << json.dump(2) << '\n';
  out.close();
  if (!out) return give_up(temporary.string() + ": cannot be written: " + std::strerror(errno));
  // The rename comes only after close reported success, so a short write never replaces the file.
  std::filesystem::rename(temporary, path, ec);
  if (ec) return give_up(path.string() + ": " + ec.message());
  return {};
}

}  // namespace tagwright::app
