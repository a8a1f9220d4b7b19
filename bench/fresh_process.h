#pragma once

// What the benchmarks that time a cold start share: a run in a process of its own, and the
// best of a few runs.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <type_traits>

namespace tagwright::bench {

// Runs `f` in a forked child, which starts with nothing of its own on the heap, and
// returns the figures the child measured (a plain struct, copied back through a pipe).
template <typename F>
auto in_fresh_process(F f) -> decltype(f()) {
  using Cost = decltype(f());
  static_assert(std::is_trivially_copyable_v<Cost>);
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) std::abort();
  pid_t child = fork();
  if (child < 0) std::abort();
  if (child == 0) {
    close(pipe_ends[0]);
    Cost cost = f();
    ssize_t written = write(pipe_ends[1], &cost, sizeof cost);
    _exit(written == static_cast<ssize_t>(sizeof cost) ? 0 : 1);
  }
  close(pipe_ends[1]);
  Cost cost;
  ssize_t got = read(pipe_ends[0], &cost, sizeof cost);
  close(pipe_ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (got != static_cast<ssize_t>(sizeof cost) || !WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
  return cost;
}

// The run with the best wall time (the figures' member `wall`) among `runs`.
template <typename F>
auto best_of(int runs, F f) -> decltype(f()) {
  decltype(f()) best;
  for (int i = 0; i < runs; ++i) {
    auto cost = f();
    if (i == 0 || cost.wall < best.wall) best = cost;
  }
  return best;
}

}  // namespace tagwright::bench
