// Device, notifications, store and analytics: the small services.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>

#include <nlohmann/json.hpp>

#include "TempDir.h"
#include "engine/FakeStore.h"
#include "engine/LocalAnalytics.h"
#include "engine/LocalDevice.h"
#include "engine/LocalNotifications.h"
#include "engine/LocalStore.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace {

TEST(LocalDevice, LanguageAndCultureComeFromTheLocale) {
  struct Case {
    const char* locale;
    const char* language;
    const char* culture;
  };
  // The encoding after the dot and the modifier after @ are cut off, and the underscore becomes a
  // hyphen. "C" counts as en-US, a locale without a region keeps just its language, and an unknown
  // language still yields its culture code.
  for (const Case& c : {Case{"ko_KR.UTF-8", "Korean", "ko-KR"}, Case{"C", "English", "en-US"},
                        Case{"fr", "French", "fr"}, Case{"xx_YY@euro", "Unknown", "xx-YY"}}) {
    engine::LocalDevice device{std::string(c.locale)};
    EXPECT_EQ(device.SystemLanguage(), c.language) << c.locale;
    EXPECT_EQ(device.CultureName(), c.culture) << c.locale;
  }
}

TEST(LocalDevice, KeepsItsClipboardAndHandsQuitOn) {
  engine::LocalDevice device{std::string("en_US")};
  EXPECT_EQ(device.AppVersion(), ORVESSA_VERSION);
  device.SetClipboard("UID: 42");
  EXPECT_EQ(device.Clipboard(), "UID: 42");
  int quits = 0;
  // The handler has to run inside Quit(), since the count is read straight after.
  device.SetQuitHandler([&] { ++quits; });
  device.Quit();
  EXPECT_EQ(quits, 1);
}

TEST(LocalNotifications, KeepsTheScheduleAndLogsIt) {
  // Made before the notifications are used, so that it is listening when Schedule logs.
  engine::LogCapture log;
  engine::LocalNotifications notifications;
  EXPECT_TRUE(notifications.HasPermission("android.permission.POST_NOTIFICATIONS"));
  notifications.RegisterChannel({"OrvessaLunchPush", "LunchNotice", "LunchNotice", 3});
  engine::DateTime fire(2026, 12, 28, 12, 0, 0, engine::DateTimeKind::Local);
  notifications.Schedule({"OrvessaLunchPush", "Lunch!", "Come back", fire});
  EXPECT_TRUE(log.Contains("OrvessaLunchPush at 2026-12-28 12:00:00: Lunch! / Come back"));
  ASSERT_EQ(notifications.Scheduled().size(), 1u);
  notifications.CancelAll();
  EXPECT_TRUE(notifications.Scheduled().empty());
}

TEST(Store, LocalAnswersNoUpdateAtOnceAndTheFakeCanHoldItsAnswer) {
  engine::LocalStore local("https://store/page");
  auto check = local.CheckForUpdate();
  EXPECT_TRUE(check->IsDone());
  EXPECT_TRUE(check->succeeded);
  EXPECT_EQ(check->availability, engine::UpdateAvailability::UpdateNotAvailable);
  EXPECT_EQ(local.StorePageUrl(), "https://store/page");

  engine::FakeStore fake;
  // With answerAtOnce off the request stays open until FinishPending() fills in the same object
  // the caller already holds.
  fake.answerAtOnce = false;
  fake.answer.availability = engine::UpdateAvailability::UpdateAvailable;
  auto pending = fake.CheckForUpdate();
  EXPECT_FALSE(pending->IsDone());
  fake.FinishPending();
  EXPECT_TRUE(pending->IsDone());
  EXPECT_EQ(pending->availability, engine::UpdateAvailability::UpdateAvailable);
}

TEST(LocalAnalytics, AppendsOneJsonObjectALine) {
  engine::testing::TempDir dir;
  engine::DataDirectory data(dir.Path());
  {
    // The scope ends this writer before another one opens the same directory, so the third event
    // proves that a new instance appends instead of starting the file over.
    engine::LocalAnalytics analytics(data);
    analytics.LogEvent("ABGroupTest", "A");
    analytics.LogEvent("tutorial_progressAB", "B_12");
  }
  {
    engine::World world;
    // Set before the event is logged, because the event's time is taken from the world's clock.
    world.GetClock().SetUtcNow(engine::DateTime(2026, 12, 27, 10, 0, 0, engine::DateTimeKind::Utc));
    engine::LocalAnalytics(data).LogAttributionEvent("install");
  }
  std::istringstream lines(dir.Read("analytics.jsonl"));
  std::vector<nlohmann::json> events;
  // parse throws on text that is not one complete JSON value, so this also checks that no object
  // is spread over several lines.
  for (std::string line; std::getline(lines, line);) events.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0]["name"], "ABGroupTest");
  EXPECT_EQ(events[0]["item_name"], "A");
  EXPECT_EQ(events[1]["item_name"], "B_12");
  EXPECT_EQ(events[2]["kind"], "attribution");
  // rfind(text, 0) looks at position 0 alone: a starts-with test that leaves any fraction or zone
  // suffix open.
  EXPECT_EQ(events[2]["time"].get<std::string>().rfind("2026-12-27T10:00:00", 0), 0u);
}

}  // namespace
