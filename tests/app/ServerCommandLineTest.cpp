#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/TempDir.h"

#ifdef ORVESSA_SERVER_EXE

namespace {

namespace fs = std::filesystem;

// Runs the server's table import in `cwd`, storing one table, and returns its exit code.
int ImportTable(const fs::path& cwd, const std::string& flags) {
  std::ofstream(cwd / "rows.json") << R"([{"id":1}])";
  const std::string command = "cd '" + cwd.string() + "' && '" + ORVESSA_SERVER_EXE + "' " + flags +
                              " import-table BT_CONFIG rows.json > /dev/null 2>&1";
  return std::system(command.c_str());
}

// A database path given on the command line is relative to where the server runs, as for
// every command-line tool; without one the database lives in the data directory.
TEST(ServerCommandLine, ARelativeDbIsTakenFromTheCurrentDirectory) {
  struct Case {
    const char* flags;
    const char* database;
  } cases[] = {
      {"--data-dir D --db D/db.sqlite", "D/db.sqlite"},
      {"--data-dir D --db here.sqlite", "here.sqlite"},
      {"--data-dir D", "D/orvessa-server.db"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    engine::testing::TempDir cwd;
    ASSERT_EQ(ImportTable(cwd.Path(), c.flags), 0);
    EXPECT_TRUE(fs::exists(cwd.Path() / c.database));
    EXPECT_FALSE(fs::exists(cwd.Path() / "D" / "D"));
  }
}

}  // namespace

#endif
