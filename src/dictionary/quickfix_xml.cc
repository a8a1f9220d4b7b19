#include "dictionary/quickfix_xml.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory_resource>
#include <optional>
#include <pugixml.hpp>
#include <unordered_map>
#include <utility>
#include <vector>

#include "dictionary/field_numbers.h"
#include "dictionary/load_arena.h"
#include "dictionary/readable_description.h"

namespace tagwright::dictionary {

namespace {

// Far beyond any dictionary (the largest standard one is under 2 MB): refusing a bigger
// file keeps a wrong pick, such as a log or a device, from filling memory.
constexpr std::size_t MAX_FILE_BYTES = std::size_t{256} << 20;
constexpr std::size_t MAX_FILE_MEGABYTES = MAX_FILE_BYTES >> 20;
// Real dictionaries nest components and groups a handful of levels deep; a limit keeps a
// hostile file from exhausting the stack.
constexpr int MAX_NESTING = 100;
// Names quoted in reasons are cut to this many bytes, so that a reason stays one short line.
constexpr std::size_t MAX_QUOTED_BYTES = 80;

// Raised inside the loader, turned into a LoadError by load_in_place.
struct Refusal {
  std::ptrdiff_t offset;
  std::string reason;
};

// What a run of fields, groups and components holds outside any group nested in it: every
// tag, and the tags it requires. Each tag appears once, where it first appears.
struct Contents {
  std::vector<int> tags;
  std::vector<int> required_tags;
};

// Keeps the first of each tag, in order. Short lists are searched, long ones sorted, so that
// neither costs an allocation per tag.
void drop_repeats(std::vector<int>& tags) {
  constexpr std::size_t SEARCHED = 32;
  if (tags.size() <= SEARCHED) {
    auto kept = tags.begin();
    for (int tag : tags) {
      if (std::find(tags.begin(), kept, tag) == kept) *kept++ = tag;
    }
    tags.erase(kept, tags.end());
    return;
  }
  std::vector<std::pair<int, std::size_t>> by_tag(tags.size());
  for (std::size_t i = 0; i < tags.size(); ++i) by_tag[i] = {tags[i], i};
  std::sort(by_tag.begin(), by_tag.end());
  std::vector<bool> repeat(tags.size());
  for (std::size_t i = 1; i < by_tag.size(); ++i) {
    if (by_tag[i].first == by_tag[i - 1].first) repeat[by_tag[i].second] = true;
  }
  std::size_t kept = 0;
  for (std::size_t i = 0; i < tags.size(); ++i) {
    if (!repeat[i]) tags[kept++] = tags[i];
  }
  tags.resize(kept);
}

void append(std::vector<int>& to, const std::vector<int>& from) { to.insert(to.end(), from.begin(), from.end()); }

bool is_required(const pugi::xml_node& node) {
  std::string_view required = node.attribute("required").value();
  return required == "Y" || required == "y";
}

// A name from the file, in double quotes, cut short and with control characters shown as
// '?', for a reason that stays readable whatever the file holds.
std::string quoted(std::string_view name) {
  bool cut = name.size() > MAX_QUOTED_BYTES;
  if (cut) {
    std::size_t end = MAX_QUOTED_BYTES;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;  // not inside a UTF-8 sequence
    name = name.substr(0, end);
  }
  std::string out = "\"";
  for (char c : name) out.push_back(static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c);
  out += cut ? "...\"" : "\"";
  return out;
}

// Where each line ends, noted before parsing: pugixml parses in place and overwrites some
// of the text, newlines included.
std::pmr::vector<std::uint32_t> line_ends(std::string_view text, std::pmr::memory_resource* memory) {
  std::pmr::vector<std::uint32_t> ends(memory);
  ends.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')));
  for (std::size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1)) {
    ends.push_back(static_cast<std::uint32_t>(at));
  }
  return ends;
}

int line_at(const std::pmr::vector<std::uint32_t>& ends, std::ptrdiff_t offset) {
  if (offset < 0) return 0;
  auto before = std::lower_bound(ends.begin(), ends.end(), static_cast<std::uint64_t>(offset),
                                 [](std::uint32_t end, std::uint64_t at) { return end < at; });
  return 1 + static_cast<int>(before - ends.begin());
}

class Loader {
 public:
  // Parses `text` in place, keeping its own tables in `arena`: both must outlive the loader.
  Loader(char* text, std::size_t size, LoadArena& arena)
      : text_(text), size_(size), dictionary_(size), numbers_(&arena), components_(&arena) {}

  FixDictionary load() {
    pugi::xml_parse_result parsed = document_.load_buffer_inplace(text_, size_, pugi::parse_default,
                                                                  pugi::encoding_utf8);
    if (!parsed) throw Refusal{parsed.offset, std::string("not XML: ") + parsed.description()};
    pugi::xml_node root = document_.document_element();
    if (std::string_view(root.name()) != "fix") refuse(root, "no <fix> root element");

    std::size_t field_count = 0;
    for (pugi::xml_node fields : root.children("fields")) {
      for ([[maybe_unused]] pugi::xml_node field : fields.children("field")) ++field_count;
    }
    numbers_.reserve(field_count);
    for (pugi::xml_node fields : root.children("fields")) read_fields(fields);
    for (pugi::xml_node components : root.children("components")) {
      for (pugi::xml_node component : components.children("component")) {
        std::string_view name = component.attribute("name").value();
        if (name.empty()) refuse(component, "<component> in <components> has no name");
        components_.insert_or_assign(name, Component{component, Component::State::UNREAD, {}});
      }
    }

    Contents header = contents_of(root.child("header"), "<header>", 0, Wanted::REQUIRED_TAGS);
    Contents trailer = contents_of(root.child("trailer"), "<trailer>", 0, Wanted::REQUIRED_TAGS);
    for (pugi::xml_node components : root.children("components")) {
      for (pugi::xml_node component : components.children("component")) read_component(component, 0);
    }
    for (pugi::xml_node messages : root.children("messages")) {
      for (pugi::xml_node message : messages.children("message")) read_message(message, header, trailer);
    }
    return std::move(dictionary_);
  }

 private:
  struct Component {
    pugi::xml_node definition;
    enum class State { UNREAD, READING, READ } state = State::UNREAD;
    Contents contents;
  };

  [[noreturn]] void refuse(const pugi::xml_node& node, std::string reason) const {
    throw Refusal{node.offset_debug(), std::move(reason)};
  }

  void read_fields(const pugi::xml_node& fields) {
    for (pugi::xml_node field : fields.children("field")) {
      std::string_view number = field.attribute("number").value();
      std::string_view name = field.attribute("name").value();
      int tag = 0;
      auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), tag);
      if (error == std::errc::result_out_of_range || (error == std::errc() && end == number.data() + number.size() && tag < 1)) {
        refuse(field, "field number " + quoted(number) + " is out of range");
      }
      if (error != std::errc() || end != number.data() + number.size()) {
        refuse(field, "field number " + quoted(number) + " is not a number");
      }
      if (name.empty()) refuse(field, "field number " + quoted(number) + " has no name");
      dictionary_.add_field(tag, name);
      numbers_.set(name, tag);
      for (pugi::xml_node value : field.children("value")) {
        std::string_view code = value.attribute("enum").value();
        if (code.empty()) refuse(value, "a <value> of field " + quoted(name) + " has no enum");
        dictionary_.add_value(tag, code, readable_description(value.attribute("description").value()));
      }
    }
  }

  int tag_of(const pugi::xml_node& reference, const std::string& where) const {
    std::string_view name = reference.attribute("name").value();
    if (name.empty()) refuse(reference, "a <" + std::string(reference.name()) + "> in " + where + " has no name");
    int tag = numbers_.find(name);
    if (tag == 0) refuse(reference, "field " + quoted(name) + " used in " + where + " is not defined in <fields>");
    return tag;
  }

  // Messages, the header and the trailer need only their required tags; groups and
  // components all of them, to give groups their members.
  enum class Wanted { ALL_TAGS, REQUIRED_TAGS };

  // The fields, groups and components under `body`; defines every group among them.
  Contents contents_of(const pugi::xml_node& body, const std::string& where, int depth, Wanted wanted) {
    bool all_tags = wanted == Wanted::ALL_TAGS;
    Contents contents;
    for (pugi::xml_node child : body.children()) {
      std::string_view kind = child.name();
      if (kind == "field") {
        int tag = tag_of(child, where);
        if (all_tags) contents.tags.push_back(tag);
        if (is_required(child)) contents.required_tags.push_back(tag);
      } else if (kind == "group") {
        int count_tag = read_group(child, where, depth);
        if (all_tags) contents.tags.push_back(count_tag);
        if (is_required(child)) contents.required_tags.push_back(count_tag);
      } else if (kind == "component") {
        const Contents& included = read_component(child, depth);
        if (all_tags) append(contents.tags, included.tags);
        if (is_required(child)) append(contents.required_tags, included.required_tags);
      }
    }
    drop_repeats(contents.tags);
    drop_repeats(contents.required_tags);
    return contents;
  }

  // Defines the group and those nested in it; gives its count tag.
  int read_group(const pugi::xml_node& group, const std::string& where, int depth) {
    if (depth >= MAX_NESTING) refuse(group, "groups and components nest more than " + std::to_string(MAX_NESTING) + " deep");
    int count_tag = tag_of(group, where);
    Contents members = contents_of(group, where, depth + 1, Wanted::ALL_TAGS);
    if (members.tags.empty()) refuse(group, "group " + quoted(group.attribute("name").value()) + " has no fields");
    dictionary_.add_group(GroupDefinition{count_tag, members.tags.front(), std::move(members.tags)});
    return count_tag;
  }

  // The contents of the component `reference` names, read once however often it is used.
  const Contents& read_component(const pugi::xml_node& reference, int depth) {
    std::string_view name = reference.attribute("name").value();
    auto found = components_.find(name);
    if (found == components_.end()) refuse(reference, "component " + quoted(name) + " is not defined");
    Component& component = found->second;
    if (component.state == Component::State::READ) return component.contents;
    if (component.state == Component::State::READING) refuse(reference, "component " + quoted(name) + " includes itself");
    if (depth >= MAX_NESTING) refuse(reference, "groups and components nest more than " + std::to_string(MAX_NESTING) + " deep");
    component.state = Component::State::READING;
    component.contents = contents_of(component.definition, "component " + quoted(name), depth + 1, Wanted::ALL_TAGS);
    component.state = Component::State::READ;
    return component.contents;
  }

  void read_message(const pugi::xml_node& message, const Contents& header, const Contents& trailer) {
    std::string_view name = message.attribute("name").value();
    std::string_view msg_type = message.attribute("msgtype").value();
    if (msg_type.empty()) refuse(message, "message " + quoted(name) + " has no msgtype");
    Contents body = contents_of(message, "message " + quoted(name), 0, Wanted::REQUIRED_TAGS);
    MessageDefinition definition{std::string(msg_type), std::string(name), header.required_tags};
    append(definition.required_tags, body.required_tags);
    append(definition.required_tags, trailer.required_tags);
    drop_repeats(definition.required_tags);
    dictionary_.add_message(std::move(definition));
  }

  char* text_;
  std::size_t size_;
  pugi::xml_document document_;
  FixDictionary dictionary_;
  FieldNumbers numbers_;
  std::pmr::unordered_map<std::string_view, Component> components_;  // keys in document_, which outlives them
};

// Appends the rest of the file to `text`; gives 0, or the errno that stopped it (EFBIG
// past MAX_FILE_BYTES).
int read_rest(int fd, std::string& text) {
  char block[1 << 16];
  while (true) {
    ssize_t got = ::read(fd, block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno;
    if (got == 0) return 0;
    if (text.size() + static_cast<std::size_t>(got) > MAX_FILE_BYTES) return EFBIG;
    text.append(block, static_cast<std::size_t>(got));
  }
}

// Reads up to `size` bytes into `to`; gives how many, or -errno.
std::ptrdiff_t read_up_to(int fd, char* to, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    ssize_t got = ::read(fd, to + done, size - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return -errno;
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return static_cast<std::ptrdiff_t>(done);
}

LoadError too_large(std::string_view source_name) {
  return LoadError{std::string(source_name), 0,
                   "is larger than " + std::to_string(MAX_FILE_MEGABYTES) + " MB, too large for a dictionary"};
}

// Parses the text where it lies, at the start of `arena`, rather than in a copy: the
// copy's pages would each cost a fault.
LoadResult load_in_arena(LoadArena& arena, std::size_t size, std::string_view source_name) {
  std::string_view text(arena.text(), size);
  std::pmr::vector<std::uint32_t> ends = line_ends(text, &arena);
  try {
    FixDictionary dictionary = Loader(arena.text(), size, arena).load();
    dictionary.source = std::string(source_name);
    return dictionary;
  } catch (const Refusal& refusal) {
    return LoadError{std::string(source_name), line_at(ends, refusal.offset), refusal.reason};
  }
}

LoadResult load_copy(std::string_view text, std::string_view source_name) {
  if (text.size() > MAX_FILE_BYTES) return too_large(source_name);  // and line ends fit 32 bits
  LoadArena arena(text.size());
  std::memcpy(arena.text(), text.data(), text.size());
  return load_in_arena(arena, text.size(), source_name);
}

LoadError unreadable(const std::filesystem::path& path, int error) {
  if (error == EFBIG) return too_large(path.string());
  return LoadError{path.string(), 0, std::string("cannot be read: ") + std::strerror(error)};
}

// Reads the whole file and loads it. A file that tells its size is read straight into the
// arena; one that does not (a pipe, a file of /proc), or that grew while read, is read onto
// the heap first. Refused with EFBIG when larger than MAX_FILE_BYTES, even one that never
// ends, such as a device.
LoadResult read_and_load(int fd, const std::filesystem::path& path) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return unreadable(path, errno);
  if (S_ISDIR(info.st_mode)) return unreadable(path, EISDIR);
  std::string text;
  if (S_ISREG(info.st_mode) && info.st_size > 0) {
    auto size = static_cast<std::uint64_t>(info.st_size);
    if (size > MAX_FILE_BYTES) return unreadable(path, EFBIG);
    std::optional<LoadArena> arena(std::in_place, static_cast<std::size_t>(size));
    std::ptrdiff_t got = read_up_to(fd, arena->text(), static_cast<std::size_t>(size));
    if (got < 0) return unreadable(path, static_cast<int>(-got));
    char more = 0;
    std::ptrdiff_t after = static_cast<std::size_t>(got) < size ? 0 : read_up_to(fd, &more, 1);
    if (after < 0) return unreadable(path, static_cast<int>(-after));
    if (after == 0) return load_in_arena(*arena, static_cast<std::size_t>(got), path.string());
    text.assign(arena->text(), static_cast<std::size_t>(got));
    text.push_back(more);
    arena.reset();
  }
  if (int error = read_rest(fd, text); error != 0) return unreadable(path, error);
  return load_copy(text, path.string());
}

}  // namespace

std::string to_string(const LoadError& error) {
  if (error.line <= 0) return error.file + ": " + error.reason;
  return error.file + ":" + std::to_string(error.line) + ": " + error.reason;
}

LoadResult load_quickfix_xml_text(std::string_view text, std::string_view source_name) {
  return load_copy(text, source_name);
}

LoadResult load_quickfix_xml(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return unreadable(path, errno);
  LoadResult result = read_and_load(fd, path);
  ::close(fd);
  return result;
}

}  // namespace tagwright::dictionary
