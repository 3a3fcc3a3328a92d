#include "engine/FileWriteQueue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "TempDir.h"
#include "engine/AtomicFile.h"
#include "engine/DataDirectory.h"

namespace engine {
namespace {

using testing::TempDir;

// Files the writer has renamed into place, in order; the hook runs on the writer's thread.
class Renames {
 public:
  void Add(const std::filesystem::path& target) {
    std::lock_guard lock(mutex_);
    names_.push_back(target.filename().string());
  }
  std::vector<std::string> Names() {
    std::lock_guard lock(mutex_);
    return names_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> names_;
};

class FileWriteQueueTest : public ::testing::Test {
 protected:
  void TearDown() override { AtomicFile::SetFaultHookForTesting(nullptr); }
  TempDir dir;
  Renames renames;
};

// A slow disk: every write lingers before its rename, so that a caller that does not wait
// reads the old file.
void SlowDisk() {
  AtomicFile::SetFaultHookForTesting([](AtomicFile::Step step, const auto&) {
    if (step == AtomicFile::Step::BeforeRename) {
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
  });
}

TEST_F(FileWriteQueueTest, WritesInOrderAndANewerWriteReplacesAQueuedOneOfTheSameFile) {
  std::promise<void> started, release;
  std::shared_future<void> gate = release.get_future().share();
  bool first = true;
  AtomicFile::SetFaultHookForTesting([&](AtomicFile::Step step, const auto& target) {
    if (step != AtomicFile::Step::BeforeRename) return;
    renames.Add(target);
    if (std::exchange(first, false)) {
      started.set_value();
      gate.wait();
    }
  });
  FileWriteQueue queue;
  const auto a = dir.Path() / "a";
  const auto b = dir.Path() / "b";
  auto a1 = queue.Write(a, "a1");
  started.get_future().wait();  // a1 is under way: it cannot be replaced any more
  auto a2 = queue.Write(a, "a2");
  auto b1 = queue.Write(b, "b1");
  auto a3 = queue.Write(a, "a3");
  EXPECT_EQ(a2.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
  release.set_value();
  queue.Flush();

  // a2 was never written: a went from a1 straight to a3, after b1 that was asked before a3.
  EXPECT_EQ(renames.Names(), (std::vector<std::string>{"a", "b", "a"}));
  EXPECT_EQ(dir.Read("a"), "a3");
  EXPECT_EQ(dir.Read("b"), "b1");
  for (auto* done : {&a1, &a2, &b1, &a3}) {
    ASSERT_EQ(done->wait_for(std::chrono::seconds(0)), std::future_status::ready);
    EXPECT_NO_THROW(done->get());
  }
}

TEST_F(FileWriteQueueTest, AFailedWriteEndsWithItsErrorAndTheNextWritesGoOn) {
  AtomicFile::SetFaultHookForTesting([](AtomicFile::Step step, const auto& target) {
    if (step == AtomicFile::Step::AfterWrite && target.filename() == "bad") {
      throw std::runtime_error("disk full");
    }
  });
  dir.Write("bad", "old");
  FileWriteQueue queue;
  auto bad = queue.Write(dir.Path() / "bad", "new");
  auto good = queue.Write(dir.Path() / "good", "fine");
  try {
    bad.get();
    ADD_FAILURE() << "the failed write ended well";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "disk full");
  }
  EXPECT_NO_THROW(good.get());
  EXPECT_EQ(dir.Read("bad"), "old");
  EXPECT_EQ(dir.Read("good"), "fine");
}

TEST_F(FileWriteQueueTest, ReadingTheFileAndDestroyingTheQueueWaitForQueuedWrites) {
  SlowDisk();
  DataDirectory data(dir.Path());
  data.WriteText("GameData/InGame", "old");
  auto written = data.WriteTextLater("GameData/InGame", "new");
  EXPECT_EQ(data.ReadText("GameData/InGame"), "new");
  EXPECT_EQ(written.wait_for(std::chrono::seconds(0)), std::future_status::ready);

  {
    FileWriteQueue queue;
    queue.Write(dir.Path() / "last", "kept");
  }
  EXPECT_EQ(dir.Read("last"), "kept");
}

}  // namespace
}  // namespace engine
