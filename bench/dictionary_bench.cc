// Building the standard dictionaries from the data compiled into the program: what the first
// message of each FIX version costs. Goal: every version together within 20 ms.
//
// Prints, for each version, its first build (data not yet paged in, as in the program) and the
// best of five (wall and CPU time of this thread), its fields and messages, then the totals.
//
//   dictionary_bench

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "dictionary/standard_dictionary.h"

namespace {

using namespace tagwright::dictionary;
using Clock = std::chrono::steady_clock;

constexpr int RUNS = 5;
constexpr double GOAL_MS = 20.0;

constexpr FixVersion ALL_VERSIONS[] = {
    FixVersion::fix40, FixVersion::fix41,    FixVersion::fix42,    FixVersion::fix43, FixVersion::fix44,
    FixVersion::fix50, FixVersion::fix50sp1, FixVersion::fix50sp2, FixVersion::fixt11,
};

// CPU time of this thread, in ms: on a shared machine the wall clock also counts others' turns.
double cpu_ms() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

}  // namespace

int main() {
  double total_first = 0;
  double total_wall = 0;
  double total_cpu = 0;
  std::printf("%-11s %10s %10s %10s %7s %7s\n", "version", "first ms", "best ms", "cpu ms", "fields", "msgs");
  for (FixVersion version : ALL_VERSIONS) {
    double wall = 1e300;
    double cpu = 1e300;
    std::size_t fields = 0;
    std::size_t messages = 0;
    double first = 0;
    for (int run = 0; run < RUNS; ++run) {
      const auto start = Clock::now();
      const double cpu_start = cpu_ms();
      auto dictionary = build_standard_dictionary(version);
      cpu = std::min(cpu, cpu_ms() - cpu_start);
      const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      if (run == 0) first = elapsed;
      wall = std::min(wall, elapsed);
      fields = dictionary->field_count();
      messages = dictionary->message_count();
    }
    total_first += first;
    total_wall += wall;
    total_cpu += cpu;
    std::printf("%-11.*s %10.2f %10.2f %10.2f %7zu %7zu\n", static_cast<int>(version_name(version).size()),
                version_name(version).data(), first, wall, cpu, fields, messages);
  }
  std::printf("all versions: first builds %.2f ms, best %.2f ms wall, %.2f ms cpu (goal %.0f ms): %s\n",
              total_first, total_wall, total_cpu, GOAL_MS, total_first <= GOAL_MS ? "met" : "missed");
  return 0;
}
