#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace tagwright::app {

// A settings file of the test's own, in a folder of its own that the test removes: `path_` as the
// user's config directory would hold it, not there until written.
class KeptSettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           ("tagwright-settings-" + std::to_string(::getpid()) + "-" + test->test_suite_name() + "-" + test->name());
    std::filesystem::remove_all(dir_);
    path_ = dir_ / "tagwright" / "dictionaries.json";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  void write_raw(const std::string& text) {
    std::filesystem::create_directories(path_.parent_path());
    std::ofstream(path_, std::ios::binary) << text;
  }

  std::filesystem::path dir_;
  std::filesystem::path path_;
};

}  // namespace tagwright::app
