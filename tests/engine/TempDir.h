/*
 * Gives a test its own directory under the system temp path and deletes the tree when the object
 * goes out of scope. Relative names passed in are resolved against that root, and text goes
 * through unchanged in binary mode.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

namespace engine::testing {

// A fresh directory per test, removed afterwards.
class TempDir {
 public:
  TempDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info != nullptr ? std::string(info->test_suite_name()) + "." + info->name()
                                       : std::string("orvessa");
    // Parameterised test names contain '/', which would otherwise split the name into nested
    // directories.
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    // A count keeps two directories of one test apart.
    static int made = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("orvessa-test-" + name + "-" + std::to_string(::getpid()) + "-" +
             std::to_string(made++));
    // A reused process id could meet leftovers of an earlier run.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    // The error_code overload reports failure without throwing, as a destructor must.
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }

  void Write(const std::string& relative, const std::string& text) const {
    std::filesystem::create_directories((path_ / relative).parent_path());
    std::ofstream(path_ / relative, std::ios::binary) << text;
  }
  std::string Read(const std::string& relative) const {
    std::ifstream in(path_ / relative, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

 private:
  std::filesystem::path path_;
};

}  // namespace engine::testing
