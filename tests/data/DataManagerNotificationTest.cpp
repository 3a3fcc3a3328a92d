#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/DataManagerHarness.h"
#include "data/LanguageData.h"
#include "data/LocalNotification.h"

namespace game {
namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;
using testing::DataManagerHarness;

struct Expected {
  std::string channel;
  int day;  // of March 2026, local
  int hour;
  bool operator==(const Expected&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Expected& e) {
  return out << e.channel << " " << e.day << " " << e.hour << ":00";
}

std::vector<Expected> Schedule(const engine::FakeNotifications& service) {
  std::vector<Expected> out;
  for (const auto& n : service.scheduled) {
    EXPECT_EQ(n.fireTime.Minute(), 0);
    EXPECT_EQ(n.fireTime.Month(), 3);
    out.push_back({n.channelId, n.fireTime.Day(), n.fireTime.Hour()});
  }
  return out;
}

// The device sits nine hours east of UTC, so local times differ from the UTC clock.
class DataManagerNotificationTest : public ::testing::Test {
 protected:
  DataManagerNotificationTest() { DateTime::SetLocalOffset(TimeSpan::FromHours(9)); }

  // Boots on 2026-03-10 at the given local time and runs the first frame.
  void StartAtLocal(int hour, int minute = 0) {
    DateTime local(2026, 3, 10, hour, minute, 0, DateTimeKind::Local);
    h.Start(local.ToUniversalTime());
    h.world->Tick();
  }

  DataManagerHarness h;
};

TEST_F(DataManagerNotificationTest, StartUpSchedulesWhatIsStillAheadOfTheLocalTime) {
  const std::string lunch(LocalNotification::kLunchChannel);
  const std::string dinner(LocalNotification::kDinnerChannel);
  const std::string morning(LocalNotification::kOfflineChannel);
  const std::vector<Expected> later = {
      {lunch, 11, 12}, {dinner, 11, 18}, {lunch, 12, 12}, {dinner, 12, 18}, {morning, 11, 9}};
  struct Case {
    int hour;
    int minute;
    std::vector<Expected> today;
  };
  for (const Case& c : std::vector<Case>{{11, 0, {{lunch, 10, 12}, {dinner, 10, 18}}},
                                         {11, 59, {{lunch, 10, 12}, {dinner, 10, 18}}},
                                         {12, 0, {{dinner, 10, 18}}},
                                         {13, 0, {{dinner, 10, 18}}},
                                         {18, 0, {}},
                                         {19, 0, {}}}) {
    SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute));
    StartAtLocal(c.hour, c.minute);
    std::vector<Expected> expected = c.today;
    expected.insert(expected.end(), later.begin(), later.end());
    EXPECT_EQ(Schedule(*h.notifications), expected);
  }
}

TEST_F(DataManagerNotificationTest, ChannelsTitlesAndTextsFollowTheTable) {
  h.notifications->permissionGranted = false;
  StartAtLocal(11);
  ASSERT_EQ(h.notifications->channels.size(), 3u);
  const std::vector<std::pair<std::string, std::string>> channels = {
      {"OrvessaOfflinePush", "OfflineNotice"},
      {"OrvessaLunchPush", "LunchNotice"},
      {"OrvessaDinnerPush", "DinnerNotice"}};
  for (size_t i = 0; i < channels.size(); ++i) {
    EXPECT_EQ(h.notifications->channels[i].id, channels[i].first);
    EXPECT_EQ(h.notifications->channels[i].name, channels[i].second);
    EXPECT_EQ(h.notifications->channels[i].description, channels[i].second);
    EXPECT_EQ(h.notifications->channels[i].importance, 3);
  }
  EXPECT_EQ(h.notifications->requestedPermissions,
            std::vector<std::string>{"android.permission.POST_NOTIFICATIONS"});

  const auto& scheduled = h.notifications->scheduled;
  ASSERT_EQ(scheduled.size(), 7u);
  EXPECT_EQ(scheduled[0].title, LanguageData::LoadStr("push_01_ment"));
  EXPECT_EQ(scheduled[0].text, LanguageData::LoadStr("push_01_sub"));
  EXPECT_EQ(scheduled[1].title, LanguageData::LoadStr("push_06_ment"));
  EXPECT_EQ(scheduled[1].text, LanguageData::LoadStr("push_06_sub"));
  EXPECT_EQ(scheduled[6].title, LanguageData::LoadStr("push_09_ment"));
  EXPECT_EQ(scheduled[6].text, LanguageData::LoadStr("push_09_sub"));
  EXPECT_EQ(scheduled[0].fireTime.Kind(), DateTimeKind::Local);
}

TEST_F(DataManagerNotificationTest, PushOffStillRegistersChannelsButSchedulesNothing) {
  {
    DataManager* data = h.Start();
    data->all_data.option->push = false;
    data->all_data.user->confirmTime = h.world->GetClock().UtcNow();
    ASSERT_TRUE(data->SaveGame());
  }
  h.InstallServices();
  h.notifications->permissionGranted = false;
  StartAtLocal(11);
  EXPECT_EQ(h.notifications->channels.size(), 3u);
  EXPECT_EQ(h.notifications->requestedPermissions.size(), 1u);
  EXPECT_TRUE(h.notifications->scheduled.empty());
  EXPECT_EQ(h.notifications->cancelAllCount, 1);
}

TEST_F(DataManagerNotificationTest, SwitchingPushOffEmptiesTheScheduleAndOnRebuildsIt) {
  StartAtLocal(11);
  const auto before = Schedule(*h.notifications);
  ASSERT_EQ(before.size(), 7u);
  const DateTime now = h.world->GetClock().Now();
  LocalNotification::SendTimeNotification(false, now);
  EXPECT_TRUE(h.notifications->scheduled.empty());
  LocalNotification::SendTimeNotification(true, now);
  EXPECT_EQ(Schedule(*h.notifications), before);
  LocalNotification::SendTimeNotification(true, now + TimeSpan::FromHours(2));
  EXPECT_EQ(Schedule(*h.notifications).size(), 6u);
}

// The reminders are wall-clock times of the place the player is in: across the change to
// summer time each day's fire at its own offset, and a run that goes on past the change
// reads the local time with the new one.
TEST_F(DataManagerNotificationTest, ReminderTimesFollowTheZoneAcrossADaylightSavingChange) {
  // +1, then +2 from 2026-03-29 01:00 UTC.
  DateTime::SetLocalZone([](const DateTime& utc) {
    return TimeSpan::FromHours(utc >= DateTime(2026, 3, 29, 1, 0, 0) ? 2 : 1);
  });
  h.Start(DateTime(2026, 3, 28, 9, 0, 0, DateTimeKind::Utc));  // 10:00 local
  h.world->Tick();
  std::vector<int> lunchUtcHours;
  for (const auto& n : h.notifications->scheduled) {
    if (n.channelId == LocalNotification::kLunchChannel) {
      EXPECT_EQ(n.fireTime.Hour(), 12);
      lunchUtcHours.push_back(n.fireTime.ToUniversalTime().Hour());
    }
  }
  EXPECT_EQ(lunchUtcHours, (std::vector<int>{11, 10, 10}));

  // The next day at 10:30 UTC, 12:30 of summer time: that day's lunch is past.
  h.world->GetClock().SetUtcNow(DateTime(2026, 3, 29, 10, 30, 0, DateTimeKind::Utc));
  const DateTime now = h.world->GetClock().Now();
  EXPECT_EQ(now.Hour(), 12);
  LocalNotification::SendTimeNotification(true, now);
  for (const auto& n : h.notifications->scheduled) {
    EXPECT_GE(n.fireTime.ToUniversalTime(), h.world->GetClock().UtcNow()) << n.channelId;
  }
}

}  // namespace
}  // namespace game
