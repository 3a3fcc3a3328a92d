/*
 * Checks where the data folder is, that file access stays inside it, and that writes replace a
 * file whole or not at all. DataDirectory resolves relative paths under its root, and AtomicFile
 * writes to a temporary file that is then renamed over the target. Tests use a fault hook to break
 * a write midway and plant leftover temporary files to see which ones cleanup removes.
 */
#include "engine/DataDirectory.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>

#include "TempDir.h"
#include "engine/AtomicFile.h"

namespace {

using engine::AtomicFile;
using engine::DataDirectory;
using engine::testing::TempDir;

TEST(DataDirectory, RootComesFromFlagThenEnvironmentThenXdgThenHome) {
  std::map<std::string, std::string> env;
  // Captures the map by reference, so entries added later in the test are seen. Each step adds a
  // higher-ranking source while the lower ones stay set.
  auto lookup = [&](std::string_view name) -> std::optional<std::string> {
    auto it = env.find(std::string(name));
    if (it == env.end()) return std::nullopt;
    return it->second;
  };
  env["HOME"] = "/home/p";
  EXPECT_EQ(DataDirectory::ResolveRoot(std::nullopt, lookup), "/home/p/.local/share/orvessa");
  env["XDG_DATA_HOME"] = "/xdg";
  EXPECT_EQ(DataDirectory::ResolveRoot(std::nullopt, lookup), "/xdg/orvessa");
  env["ORVESSA_DATA_DIR"] = "/env-dir";
  EXPECT_EQ(DataDirectory::ResolveRoot(std::nullopt, lookup), "/env-dir");
  EXPECT_EQ(DataDirectory::ResolveRoot(std::filesystem::path("/flag"), lookup), "/flag");

  const char* split[] = {"game", "--headless", "--data-dir", "/a"};
  const char* joined[] = {"game", "--data-dir=/b"};
  // The flag is the last argument and has no value after it, which counts as not given.
  const char* none[] = {"game", "--data-dir"};
  EXPECT_EQ(DataDirectory::FindFlag(4, split), std::filesystem::path("/a"));
  EXPECT_EQ(DataDirectory::FindFlag(2, joined), std::filesystem::path("/b"));
  EXPECT_EQ(DataDirectory::FindFlag(2, none), std::nullopt);
}

TEST(DataDirectory, ReadsWritesListsAndDeletesUnderTheRoot) {
  TempDir dir;
  DataDirectory data(dir.Path());
  EXPECT_EQ(data.ReadText("GameData/InGame"), std::nullopt);
  data.WriteText("GameData/InGame", "first");
  data.WriteText("GameData/InGame", "second");
  // The leading ./ is normalised away, so the file is found below without it. Missing folders on
  // the way are created.
  data.WriteText("./live/datas/sync/u_user", "x");
  EXPECT_EQ(data.ReadText("GameData/InGame"), "second");
  EXPECT_TRUE(data.Exists("live/datas/sync/u_user"));
  EXPECT_TRUE(data.IsDirectory("live/datas"));

  // Looks like a write in progress; List must leave it out.
  dir.Write("GameData/" + std::string(AtomicFile::kTempPrefix) + "InGame-1-0", "half");
  data.WriteText("GameData/Other", "o");
  EXPECT_EQ(data.List("GameData"), (std::vector<std::string>{"InGame", "Other"}));
  EXPECT_TRUE(data.List("missing").empty());

  // Removes a folder with its contents. The result tells whether there was something to delete,
  // hence false the second time.
  EXPECT_TRUE(data.Delete("live/datas/sync"));
  EXPECT_FALSE(data.Exists("live/datas/sync/u_user"));
  EXPECT_FALSE(data.Delete("live/datas/sync"));
  data.CreateDirectories("a/b");
  EXPECT_TRUE(data.IsDirectory("a/b"));
}

TEST(DataDirectory, RefusesPathsThatLeaveTheRoot) {
  TempDir dir;
  // The root is a subfolder, so a path that escapes by one level would land in the temporary
  // folder and not elsewhere on the machine.
  DataDirectory data(dir.Path() / "root");
  for (const char* bad : {"../x", "/etc/passwd", "a/../../x", ".."}) {
    EXPECT_THROW(data.WriteText(bad, "x"), std::runtime_error) << bad;
    EXPECT_THROW(data.ReadText(bad), std::runtime_error) << bad;
  }
  // This path is the root itself, which must not be deleted.
  EXPECT_THROW(data.Delete("."), std::runtime_error);
  // A path may contain .. as long as it ends up inside the root.
  EXPECT_EQ(data.Resolve("a/../b"), dir.Path() / "root" / "b");
}

class AtomicWrite : public ::testing::Test {
 protected:
  // The hook is shared by the whole process. Clearing it here keeps a test that stops early from
  // breaking writes in later ones.
  void TearDown() override { AtomicFile::SetFaultHookForTesting(nullptr); }
};

TEST_F(AtomicWrite, AFailureAtAnyStepLeavesTheOldFileWholeAndNoTemporaryFile) {
  for (auto failAt : {AtomicFile::Step::AfterWrite, AtomicFile::Step::BeforeRename}) {
    TempDir dir;
    DataDirectory data(dir.Path());
    data.WriteText("GameData/InGame", "old save");
    // Throws at the step under test, once after the new text is written and once just before the
    // rename, the last moment at which the old file is still in place.
    AtomicFile::SetFaultHookForTesting([failAt](AtomicFile::Step step, const auto&) {
      if (step == failAt) throw std::runtime_error("power cut");
    });
    EXPECT_THROW(data.WriteText("GameData/InGame", "new save, cut short"), std::runtime_error);
    AtomicFile::SetFaultHookForTesting(nullptr);
    EXPECT_EQ(data.ReadText("GameData/InGame"), "old save");
    size_t entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path() / "GameData")) {
      (void)e;
      ++entries;
    }
    // Only InGame itself may remain, so the failed write must have removed its temporary file.
    EXPECT_EQ(entries, 1u) << "temporary file left behind";
  }
}

TEST_F(AtomicWrite, ATemporaryFileLeftByACrashIsNeitherReadNorInTheWay) {
  TempDir dir;
  DataDirectory data(dir.Path());
  data.WriteText("InGame", "old");
  dir.Write(std::string(AtomicFile::kTempPrefix) + "InGame-" + std::to_string(::getpid()) + "-0",
            "partial");
  EXPECT_EQ(data.ReadText("InGame"), "old");
  data.WriteText("InGame", "new");
  EXPECT_EQ(data.ReadText("InGame"), "new");
}

// Only temporary files whose write can no longer finish go, wherever they lie; a file that
// merely looks like one, a live writer's and every other file stay.
TEST_F(AtomicWrite, AbandonedTemporaryFilesAreThoseOfWritersThatAreGone) {
  // Gives a process id that belongs to no running process: the child ends at once, and waitpid
  // reaps it, since an unreaped child would still hold its id. _Exit skips exit handlers, which
  // belong to the parent's test run.
  const pid_t gone = ::fork();
  if (gone == 0) std::_Exit(0);
  ASSERT_GT(gone, 0);
  ::waitpid(gone, nullptr, 0);
  const std::string prefix(AtomicFile::kTempPrefix);
  // Names consist of the prefix, the target's name, the writer's process id and a number. The
  // target may contain dashes itself, as in a-b-c, so the id has to be read from the end. The
  // parent process is alive, so its file stays.
  struct Case {
    std::string name;
    bool abandoned;
  } cases[] = {
      {prefix + "InGame-" + std::to_string(gone) + "-3", true},
      {prefix + "settings.json-" + std::to_string(::getpid()) + "-0", true},  // before we write
      {prefix + "a-b-c-" + std::to_string(gone) + "-12", true},
      {prefix + "no-writer", true},
      {prefix + "InGame-" + std::to_string(::getppid()) + "-0", false},
      {"InGame", false},
      {"InGame.bad-20260310-080000", false},
  };
  TempDir dir;
  for (const Case& c : cases) {
    EXPECT_EQ(AtomicFile::IsAbandonedTempName(c.name), c.abandoned) << c.name;
    dir.Write("GameData/" + c.name, "x");
  }
  // Puts a leftover in a second folder to show that the cleanup goes through the whole tree.
  dir.Write("sync/" + cases[0].name, "x");
  DataDirectory data(dir.Path());
  // Four abandoned names in GameData and the one in sync.
  EXPECT_EQ(data.RemoveAbandonedTempFiles(), 5);
  for (const Case& c : cases) {
    EXPECT_EQ(std::filesystem::exists(dir.Path() / "GameData" / c.name), !c.abandoned) << c.name;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "sync" / cases[0].name));
}

}  // namespace
