// Loading a venue dictionary: a generated QuickFIX XML file of ~5 MB, shaped like the
// standard FIX 5.0 SP2 one scaled up (fields, coded values, components nested a few levels
// with groups, messages), read from disk and loaded into a FixDictionary.
//
// Prints, for load_quickfix_xml: cold (the first load in a fresh process) and warm (the best
// of a few loads after a first one in the same process), each with its CPU time; the part
// pugixml alone takes to build its tree of the same text, cold and warm; and the heap the dictionary holds. Wall times
// are the best of a few runs; on a busy machine the CPU times say more. Where fresh pages are
// dear (virtual machines), the cold load's minor faults weigh more than its work.
//
//   quickfix_xml_bench [--size MB] [--file PATH] [--write PATH]
//
// --file times a dictionary file of your own instead of a generated one; --write saves
// the generated one.

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "dictionary/quickfix_xml.h"
#include "deterministic_random.h"
#include "fresh_process.h"

namespace {

using tagwright::bench::best_of;
using tagwright::bench::in_fresh_process;
using tagwright::dictionary::FixDictionary;
using tagwright::dictionary::LoadError;
using tagwright::dictionary::load_quickfix_xml;

constexpr double GOAL_MS_FOR_5_MB = 200;
// Components sit in levels; each includes only components of the next level, so nesting
// stays as shallow as in real dictionaries.
constexpr int COMPONENT_LEVELS = 5;

// Every run loads the same file; the file's sizes are ints.
class Random {
 public:
  int below(int n) { return static_cast<int>(random_.below(static_cast<std::uint64_t>(n))); }

 private:
  tagwright::bench::DeterministicRandom random_{7};
};

const char* const WORDS[] = {"ORDER", "TRADE", "CANCEL", "PENDING", "FILLED", "PARTIAL", "MARKET", "LIMIT",
                             "STOP",  "SHORT", "EXEMPT", "CROSS",   "AGENCY", "PRINCIPAL", "RISKLESS", "NEW"};

std::string words(Random& random, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    if (i > 0) text += '_';
    text += WORDS[random.below(16)];
  }
  return text;
}

// Every 5th field is a group's count; field names are "F<number>", count fields "NoF<number>".
struct Shape {
  int fields;
  int components;
  int messages;
};

std::string field_name(int number) { return (number % 5 == 0 ? "NoF" : "F") + std::to_string(number); }
std::string required(Random& random) { return random.below(4) == 0 ? "Y" : "N"; }
int plain_field(Random& random, int fields) {
  int number = 1 + random.below(fields);
  return number % 5 == 0 ? number - 1 : number;
}
int count_field(Random& random, int fields) { return 5 * (1 + random.below(fields / 5 - 1)); }

// A component of the next level, or -1 at the last level.
int next_level_component(Random& random, int component, int components) {
  int per_level = components / COMPONENT_LEVELS;
  int level = component / per_level;
  if (level + 1 >= COMPONENT_LEVELS) return -1;
  return (level + 1) * per_level + random.below(per_level);
}

void entries(std::ostringstream& out, Random& random, const Shape& shape, int count, int component_of_level,
             const std::string& indent) {
  for (int i = 0; i < count; ++i) {
    int kind = random.below(10);
    int included = next_level_component(random, component_of_level, shape.components);
    if (kind == 0 && included >= 0) {
      out << indent << "<component name=\"C" << included << "\" required=\"" << required(random) << "\"/>\n";
    } else if (kind == 1 && i > 0) {
      out << indent << "<group name=\"" << field_name(count_field(random, shape.fields)) << "\" required=\""
          << required(random) << "\">\n";
      int members = 2 + random.below(6);
      for (int m = 0; m < members; ++m) {
        out << indent << " <field name=\"" << field_name(plain_field(random, shape.fields)) << "\" required=\""
            << required(random) << "\"/>\n";
      }
      if (included >= 0) out << indent << " <component name=\"C" << included << "\" required=\"N\"/>\n";
      out << indent << "</group>\n";
    } else {
      out << indent << "<field name=\"" << field_name(plain_field(random, shape.fields)) << "\" required=\""
          << required(random) << "\"/>\n";
    }
  }
}

std::string generate(const Shape& shape) {
  Random random;
  std::ostringstream out;
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<fix type=\"FIX\" major=\"5\" minor=\"0\" servicepack=\"2\">\n";
  out << " <header>\n";
  for (int tag = 1; tag <= 12; ++tag) out << "  <field name=\"" << field_name(tag) << "\" required=\"Y\"/>\n";
  out << " </header>\n <trailer>\n  <field name=\"F1\" required=\"Y\"/>\n </trailer>\n <messages>\n";
  for (int m = 0; m < shape.messages; ++m) {
    out << "  <message name=\"Message" << m << "\" msgtype=\"U" << m << "\" msgcat=\"app\">\n";
    out << "   <component name=\"C" << random.below(shape.components / COMPONENT_LEVELS) << "\" required=\"Y\"/>\n";
    entries(out, random, shape, 15 + random.below(20), -1, "   ");
    out << "  </message>\n";
  }
  out << " </messages>\n <components>\n";
  for (int c = 0; c < shape.components; ++c) {
    out << "  <component name=\"C" << c << "\">\n";
    entries(out, random, shape, 4 + random.below(16), c, "   ");
    out << "  </component>\n";
  }
  out << " </components>\n <fields>\n";
  for (int number = 1; number <= shape.fields; ++number) {
    bool coded = number % 5 != 0 && random.below(3) == 0;
    out << "  <field number=\"" << number << "\" name=\"" << field_name(number) << "\" type=\""
        << (number % 5 == 0 ? "NUMINGROUP" : coded ? "CHAR" : "STRING") << "\"" << (coded ? ">\n" : "/>\n");
    if (!coded) continue;
    int values = 1 + random.below(6);
    for (int v = 0; v < values; ++v) {
      out << "   <value enum=\"" << v << "\" description=\"" << words(random, 1 + random.below(4)) << "\"/>\n";
    }
    out << "  </field>\n";
  }
  out << " </fields>\n</fix>\n";
  return out.str();
}

struct Cost {
  double wall = 0;             // milliseconds, as the next two
  double cpu = 0;
  double kernel = 0;           // the part of the CPU time the kernel took, mostly supplying fresh pages
  long minor_faults = 0;       // fresh pages touched
  std::size_t heap_bytes = 0;  // held after the run by what it built
};

rusage usage_now() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage;
}

double ms(const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; }

// Times `f`, keeping what it returns alive until the heap it holds is counted.
std::size_t heap_in_use() {
  struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;  // small blocks, and large ones mapped of their own
}

template <typename F>
Cost measure(F f) {
  std::size_t heap_before = heap_in_use();
  rusage before = usage_now();
  auto start = std::chrono::steady_clock::now();
  auto kept = f();
  auto end = std::chrono::steady_clock::now();
  rusage after = usage_now();
  Cost cost;
  cost.kernel = ms(after.ru_stime) - ms(before.ru_stime);
  cost.cpu = ms(after.ru_utime) - ms(before.ru_utime) + cost.kernel;
  cost.minor_faults = after.ru_minflt - before.ru_minflt;
  cost.wall = std::chrono::duration<double, std::milli>(end - start).count();
  std::size_t heap_after = heap_in_use();
  cost.heap_bytes = heap_after > heap_before ? heap_after - heap_before : 0;
  return cost;
}

std::variant<FixDictionary, LoadError> load_checked(const std::filesystem::path& path) {
  auto result = load_quickfix_xml(path);
  if (const auto* error = std::get_if<LoadError>(&result)) {
    std::fprintf(stderr, "%s\n", to_string(*error).c_str());
    std::exit(1);
  }
  return result;
}

std::string read_all(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
  double megabytes = 5;
  std::string file;
  std::string write_to;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--size" && i + 1 < argc) {
      megabytes = std::stod(argv[++i]);
    } else if (arg == "--file" && i + 1 < argc) {
      file = argv[++i];
    } else if (arg == "--write" && i + 1 < argc) {
      write_to = argv[++i];
    } else {
      std::fprintf(stderr, "usage: quickfix_xml_bench [--size MB] [--file PATH] [--write PATH]\n");
      return 2;
    }
  }

  std::filesystem::path path = file;
  std::filesystem::path generated;
  if (file.empty()) {
    // About 1 MB per 4,000 fields, with components and messages in the standard's proportions.
    int fields = static_cast<int>(4000 * megabytes);
    std::string xml = generate(Shape{fields, fields / 8 / COMPONENT_LEVELS * COMPONENT_LEVELS, fields / 25});
    generated = write_to.empty() ? std::filesystem::temp_directory_path() /
                                       ("quickfix-xml-bench-" + std::to_string(getpid()) + ".xml")
                                 : std::filesystem::path(write_to);
    std::ofstream(generated, std::ios::binary) << xml;
    path = generated;
  }
  const std::string text = read_all(path);
  const double mb = static_cast<double>(text.size()) / 1e6;
  malloc_trim(0);

  std::size_t fields = 0, messages = 0;
  {
    auto loaded = load_checked(path);
    fields = std::get<FixDictionary>(loaded).field_count();
    messages = std::get<FixDictionary>(loaded).message_count();
  }

  // The floor: pugixml building its tree of the same text (copied first, as the loader parses in place).
  auto parse_only = [&] {
    return measure([&] {
      auto parsed = std::make_pair(std::make_unique<pugi::xml_document>(), text);
      parsed.first->load_buffer_inplace(parsed.second.data(), parsed.second.size(), pugi::parse_default,
                                        pugi::encoding_utf8);
      return parsed;
    });
  };
  Cost xml_cold = best_of(3, [&] { return in_fresh_process(parse_only); });
  Cost xml_warm = best_of(5, parse_only);
  Cost cold = best_of(3, [&] { return in_fresh_process([&] { return measure([&] { return load_checked(path); }); }); });
  Cost warm = in_fresh_process([&] {
    return best_of(5, [&] {
      { auto first = load_checked(path); }
      return measure([&] { return load_checked(path); });
    });
  });

  std::printf("dictionary: %.2f MB, %zu fields, %zu messages (%s)\n", mb, fields, messages,
              file.empty() ? "generated" : file.c_str());
  std::printf("%-26s %9s %9s %9s %9s %13s\n", "", "wall ms", "CPU ms", "kernel", "MB/s", "minor faults");
  auto row = [&](const char* name, const Cost& cost) {
    std::printf("%-26s %9.1f %9.1f %9.1f %9.1f %13ld\n", name, cost.wall, cost.cpu, cost.kernel,
                mb / (cost.wall / 1e3), cost.minor_faults);
  };
  row("pugixml tree alone cold", xml_cold);
  row("pugixml tree alone warm", xml_warm);
  row("load_quickfix_xml cold", cold);
  row("load_quickfix_xml warm", warm);
  std::printf("goal: <= %.0f ms for 5 MB, here %.0f ms scaled to 5 MB (cold)\n", GOAL_MS_FOR_5_MB,
              cold.wall * 5 / mb);
  std::printf("heap held by the dictionary: %.2f MB (%.2f bytes per input byte); by pugixml's tree and the text it parses: %.2f MB\n",
              static_cast<double>(cold.heap_bytes) / 1e6, static_cast<double>(cold.heap_bytes) / static_cast<double>(text.size()),
              static_cast<double>(xml_cold.heap_bytes) / 1e6);
  if (!generated.empty() && write_to.empty()) std::filesystem::remove(generated);
  return 0;
}
