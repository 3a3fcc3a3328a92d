/*
 * Checks that a LogCapture records entries from the main thread and from a worker, and that a
 * capture made later starts out empty.
 */
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <thread>

TEST(Log, CaptureSeesEntriesFromEveryThreadAndStopsWhenGone) {
  {
    engine::LogCapture capture;
    engine::Log::Info("main {}", 1);
    std::thread([] { engine::Log::Error("worker {}", 2); }).join();
    auto entries = capture.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].message, "main 1");
    EXPECT_TRUE(capture.Contains("worker 2", engine::LogLevel::Error));
    // The text is there but was logged at Info, so the level must match too.
    EXPECT_FALSE(capture.Contains("main 1", engine::LogLevel::Warning));
  }
  engine::LogCapture later;
  EXPECT_TRUE(later.Entries().empty());
}
