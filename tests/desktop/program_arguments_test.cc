// Runs the built tagwright with arguments that end it before any window: no display is needed.

#include <gtest/gtest.h>
#include <glib.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "desktop/command_line.h"
#include "version.h"

namespace {

// What a run left behind: its standard output, its standard error and its exit status. The status
// is -1 when the program did not exit normally or could not be started.
struct Result {
  std::string out;
  std::string err;
  int status = -1;
};

Result run(std::vector<std::string> arguments) {
  // TAGWRIGHT_PATH becomes argv[0], the program that runs. Each argv entry points into
  // `arguments`, which stays alive until the spawn returns.
  arguments.insert(arguments.begin(), TAGWRIGHT_PATH);
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  gchar* out = nullptr;
  gchar* err = nullptr;
  gint wait_status = 0;
  Result result;
  // No display: were the program to try opening a window, it would fail instead of hanging.
  gchar** environment = g_environ_unsetenv(g_get_environ(), "DISPLAY");
  environment = g_environ_unsetenv(environment, "WAYLAND_DISPLAY");
  // g_spawn_sync waits for the child and collects both of its outputs. If the spawn fails, the
  // result keeps its empty strings and a status of -1.
  if (g_spawn_sync(nullptr, argv.data(), environment, G_SPAWN_DEFAULT, nullptr, nullptr, &out, &err, &wait_status,
                   nullptr)) {
    result.out = out;
    result.err = err;
    // WEXITSTATUS has meaning only after a normal exit, so a death by signal also reads as -1.
    result.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
  }
  // The environment and both outputs are freed whether or not the spawn succeeded; g_free accepts
  // null.
  g_strfreev(environment);
  g_free(out);
  g_free(err);
  return result;
}

TEST(ProgramArguments, HelpPrintsTheUsageAndEnds) {
  const Result result = run({"--help"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, tagwright::command_line_usage());
  EXPECT_EQ(result.err, "");
}

TEST(ProgramArguments, VersionPrintsTheVersionAndEnds) {
  const Result result = run({"--version"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "tagwright " + std::string(tagwright::version()) + "\n");
  EXPECT_EQ(result.err, "");
}

TEST(ProgramArguments, AnUnknownOptionIsNamedWithTheUsageAndEndsWithStatusTwo) {
  const Result result = run({"some.log", "--frobnicate"});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "tagwright: unknown option '--frobnicate'\n" + std::string(tagwright::command_line_usage()));
}

TEST(ProgramArguments, ADictionaryThatCannotBeLoadedEndsWithStatusTwoBeforeAnyWindow) {
  const std::string missing = testing::TempDir() + "tagwright_missing_dictionary.xml";
  const Result result = run({"--dictionary", missing, "some.log"});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out, "");
  // rfind from position 0 checks that the error starts with the program's name and the path; the
  // reason after them comes from the system and is not compared.
  EXPECT_EQ(result.err.rfind("tagwright: " + missing + ":", 0), 0u) << result.err;
  EXPECT_EQ(result.err.back(), '\n');
}

}  // namespace
