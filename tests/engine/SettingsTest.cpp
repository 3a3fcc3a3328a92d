#include <gtest/gtest.h>

#include <memory>

#include "TempDir.h"
#include "engine/AtomicFile.h"
#include "engine/FakeSettings.h"
#include "engine/LocalSettings.h"
#include "engine/Log.h"

namespace {

using engine::DataDirectory;
using engine::LocalSettings;
using engine::testing::TempDir;

TEST(LocalSettings, PersistAcrossARestartOnlyWhatWasSaved) {
  TempDir dir;
  {
    LocalSettings settings{DataDirectory(dir.Path())};
    settings.SetString("authData", R"({"OS":1,"KY":""})");
    settings.SetString("ABTestGroup", "B");
    settings.SetInt("count", 7);
    settings.SetFloat("volume", 0.25f);
    settings.SetString("gone", "x");
    settings.DeleteKey("gone");
    settings.Save();
  }
  LocalSettings again{DataDirectory(dir.Path())};
  EXPECT_EQ(again.GetString("authData"), R"({"OS":1,"KY":""})");
  EXPECT_EQ(again.GetString("ABTestGroup"), "B");
  EXPECT_EQ(again.GetInt("count"), 7);
  EXPECT_FLOAT_EQ(again.GetFloat("volume"), 0.25f);
  EXPECT_FALSE(again.HasKey("gone"));
  again.DeleteAll();
  EXPECT_FALSE(again.HasKey("count"));
}

TEST(LocalSettings, MissingKeysAndOtherKindsAnswerTheDefault) {
  TempDir dir;
  LocalSettings settings{DataDirectory(dir.Path())};
  settings.SetString("text", "12");
  settings.SetInt("number", 12);
  EXPECT_EQ(settings.GetString("missing"), "");
  EXPECT_EQ(settings.GetString("number"), "");
  EXPECT_EQ(settings.GetInt("text", -1), -1);
  EXPECT_EQ(settings.GetInt("missing"), 0);
  EXPECT_FLOAT_EQ(settings.GetFloat("number", 2.5f), 2.5f);
  EXPECT_TRUE(settings.HasKey("text"));
}

TEST(LocalSettings, AnInterruptedSaveKeepsTheEarlierFileWhole) {
  TempDir dir;
  LocalSettings settings{DataDirectory(dir.Path())};
  settings.SetString("authData", "old");
  settings.Save();
  settings.SetString("authData", "new");
  engine::AtomicFile::SetFaultHookForTesting([](engine::AtomicFile::Step step, const auto&) {
    if (step == engine::AtomicFile::Step::BeforeRename) throw std::runtime_error("crash");
  });
  EXPECT_THROW(settings.Save(), std::runtime_error);
  engine::AtomicFile::SetFaultHookForTesting(nullptr);
  EXPECT_EQ(LocalSettings{DataDirectory(dir.Path())}.GetString("authData"), "old");
}

TEST(LocalSettings, UnsavedChangesAreWrittenWhenTheStoreCloses) {
  TempDir dir;
  { LocalSettings{DataDirectory(dir.Path())}.SetString("k", "v"); }
  EXPECT_EQ(LocalSettings{DataDirectory(dir.Path())}.GetString("k"), "v");
}

TEST(LocalSettings, ACorruptFileIsSetAsideAndReportedNotOverwritten) {
  for (std::string bad : {std::string(R"({"authData": "abc)"), std::string("[1,2]")}) {
    TempDir dir;
    dir.Write("settings.json", bad);
    engine::LogCapture log;
    LocalSettings settings{DataDirectory(dir.Path())};
    EXPECT_FALSE(settings.HasKey("authData"));
    ASSERT_TRUE(settings.SetAsidePath().has_value());
    EXPECT_TRUE(log.Contains("set aside", engine::LogLevel::Error));
    settings.SetString("ABTestGroup", "A");
    settings.Save();
    EXPECT_EQ(dir.Read(settings.SetAsidePath()->filename().string()), bad);
    EXPECT_EQ(LocalSettings{DataDirectory(dir.Path())}.GetString("ABTestGroup"), "A");
  }
}

TEST(LocalSettings, AFileThatCannotBeReadIsNeverReplaced) {
  TempDir dir;
  std::filesystem::create_directories(dir.Path() / "settings.json" / "inside");
  engine::LogCapture log;
  LocalSettings settings{DataDirectory(dir.Path())};
  EXPECT_TRUE(log.Contains("not read", engine::LogLevel::Error));
  settings.SetString("k", "v");
  EXPECT_THROW(settings.Save(), std::runtime_error);
  EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "settings.json" / "inside"));
}

TEST(FakeSettings, RecordsWhatEachSaveFlushed) {
  engine::FakeSettings settings;
  settings.SetString("ABTestGroup", "A");
  EXPECT_EQ(settings.SaveCount(), 0);
  settings.Save();
  settings.SetString("ABTestGroup", "B");
  EXPECT_EQ(settings.SaveCount(), 1);
  EXPECT_EQ(settings.SavedJson(), R"({"ABTestGroup":"A"})");
  EXPECT_EQ(settings.GetString("ABTestGroup"), "B");
}

}  // namespace
