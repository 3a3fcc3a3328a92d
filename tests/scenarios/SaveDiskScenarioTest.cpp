#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "data/DataManagerHarness.h"
#include "engine/FakeAudio.h"
#include "engine/FileWriteQueue.h"
#include "engine/Log.h"
#include "engine/ScratchDisk.h"
#include "scenes/GameScenes.h"
#include "scenes/HeadlessPlayer.h"
#include "stage/StageManager.h"

namespace game {
namespace {

using engine::LogLevel;
using engine::TimeSpan;
using engine::testing::ScratchDisk;
using testing::DataManagerHarness;

int CountAtLeast(const engine::LogCapture& log, std::string_view text, LogLevel level) {
  int n = 0;
  for (const auto& e : log.Entries()) {
    n += e.level >= level && e.message.find(text) != std::string::npos ? 1 : 0;
  }
  return n;
}

// The game as the executable runs it headless, on stored settings of its own on disk.
class SaveDiskScenario : public ::testing::Test {
 protected:
  void Boot(const std::filesystem::path& dataDir) {
    engine::Services::SetDataDirectory(dataDir);
    engine::Services::SetAudio(std::make_shared<engine::FakeAudio>());
    engine::World& world = h.NewWorld();
    RegisterGameScenes(world);
    player.emplace(world, [](std::string_view) {});
    world.LoadScene(std::string(kFirstScene));
  }
  bool InStage() const {
    StageManager* stage = StageManager::CheckInstance();
    return stage != nullptr && stage->IsSetUp();
  }

  DataManagerHarness h{/*fakeSettings=*/false};
  std::optional<HeadlessPlayer> player;
};

class SaveDiskKindScenario : public SaveDiskScenario,
                             public ::testing::WithParamInterface<ScratchDisk::Kind> {};

// No save yet on a disk that takes no writes: the game still reaches its stage and plays,
// says once that it cannot save, and saves as soon as the disk takes writes again.
TEST_P(SaveDiskKindScenario, NoSaveYetPlaysOnSaysSoOnceAndSavesOnceItCan) {
  ScratchDisk disk(GetParam());
  if (disk.Unavailable()) GTEST_SKIP() << "cannot make such a directory: " << *disk.Unavailable();
  engine::LogCapture log;
  Boot(disk.Path());
  ASSERT_TRUE(h.RunUntil([&] { return InStage(); }, 5.0));
  h.world->Advance(40.0);
  EXPECT_GT(StageManager::CheckInstance()->aCustomers.size(), 0u);
  EXPECT_EQ(CountAtLeast(log, "progress cannot be kept", LogLevel::Error), 1);
  EXPECT_EQ(CountAtLeast(log, "Save file could not be read", LogLevel::Debug), 0);
  EXPECT_FALSE(std::filesystem::exists(disk.Path() / "GameData" / "InGame"));

  disk.Allow();
  h.world->Advance(10.0);
  EXPECT_EQ(h.SavedTree().user->stageNum, 1);
  h.world->Tick(1);  // the frame after the write has ended says so
  EXPECT_TRUE(log.Contains("Saving works again", LogLevel::Info));
  player.reset();
  h.world.reset();
}

INSTANTIATE_TEST_SUITE_P(Disks, SaveDiskKindScenario,
                         ::testing::Values(ScratchDisk::Kind::ReadOnly, ScratchDisk::Kind::Full),
                         [](const auto& info) {
                           return info.param == ScratchDisk::Kind::Full ? "Full" : "ReadOnly";
                         });

// Saves cut short by a kill leave their temporary files behind; the next start removes
// those of writers that are gone, and keeps the save itself and any other file.
TEST_F(SaveDiskScenario, AKillDuringASaveLeavesTheLastSaveAndTheNextStartClearsItsTempFile) {
  GTEST_FLAG_SET(death_test_style, "fast");
  const std::filesystem::path gameData = h.dir.Path() / "GameData";
  auto temps = [&] {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(gameData)) {
      std::string name = e.path().filename().string();
      if (engine::AtomicFile::IsTempName(name)) names.push_back(name);
    }
    return names;
  };
  for (auto step : {engine::AtomicFile::Step::AfterWrite, engine::AtomicFile::Step::BeforeRename}) {
    SCOPED_TRACE(static_cast<int>(step));
    DataManager* data = h.Start();
    data->all_data.user->currentGem = 5;
    ASSERT_TRUE(data->SaveGame());
    // The forked child has no writer thread of its parent: the queue must be idle there.
    engine::FileWriteQueue::Process().Flush();

    data->all_data.user->currentGem = 6;
    EXPECT_EXIT(
        {
          engine::AtomicFile::SetFaultHookForTesting([step](engine::AtomicFile::Step at, auto&) {
            if (at == step) std::raise(SIGKILL);
          });
          data->SaveGame();
          engine::FileWriteQueue::Process().Flush();
          std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    ASSERT_EQ(temps().size(), 1u);

    // A write of a process that still runs is left alone.
    const std::string live = std::string(engine::AtomicFile::kTempPrefix) + "InGame-" +
                             std::to_string(::getppid()) + "-0";
    h.dir.Write("GameData/" + live, "in flight");

    h.world.reset();
    h.InstallServices();
    data = h.Start(DataManagerHarness::Morning() + TimeSpan::FromMinutes(1));
    EXPECT_EQ(temps(), std::vector<std::string>{live});
    EXPECT_EQ(data->all_data.user->currentGem, 5);
    std::filesystem::remove(gameData / live);
  }
}

}  // namespace
}  // namespace game
