/*
 * Schedules the local reminders and registers the channels they use. Each Reminder constant pairs
 * a channel with text keys and an hour, and SendTimeNotification turns them into notifications
 * through ScheduleAt. The schedule lives in the notification service, not here, and is rebuilt
 * from nothing rather than adjusted. Scheduling and registration take their channel ids from the
 * same class constants, so the two match.
 */
#include "data/LocalNotification.h"

#include <string>
#include <utility>

#include "data/LanguageData.h"
#include "engine/Notifications.h"
#include "engine/Services.h"

namespace game {
namespace {

struct Reminder {
  std::string_view channel;
  std::string_view titleKey;
  std::string_view textKey;
  int hour;
};

constexpr Reminder kLunch{LocalNotification::kLunchChannel, "push_01_ment", "push_01_sub", 12};
constexpr Reminder kDinner{LocalNotification::kDinnerChannel, "push_06_ment", "push_06_sub", 18};
constexpr Reminder kMorning{LocalNotification::kOfflineChannel, "push_09_ment", "push_09_sub", 9};

void ScheduleAt(const Reminder& reminder, const engine::DateTime& day) {
  engine::ScheduledNotification notification;
  notification.channelId = std::string(reminder.channel);
  notification.title = LanguageData::LoadStr(reminder.titleKey);
  notification.text = LanguageData::LoadStr(reminder.textKey);
  // The hour is added to `day` as it stands, so `day` must be a midnight: 18 then gives 18:00.
  notification.fireTime =
      engine::DateTime::SpecifyKind(day.AddHours(reminder.hour), engine::DateTimeKind::Local);
  engine::Services::GetNotifications().Schedule(notification);
}

}  // namespace

void LocalNotification::CreateNotificationChannel() {
  engine::Notifications& service = engine::Services::GetNotifications();
  if (!service.HasPermission(kPermission)) service.RequestPermission(kPermission);
  for (auto [id, name] :
       {std::pair{kOfflineChannel, "OfflineNotice"}, std::pair{kLunchChannel, "LunchNotice"},
        std::pair{kDinnerChannel, "DinnerNotice"}}) {
    engine::NotificationChannel channel;
    channel.id = std::string(id);
    channel.name = name;
    channel.description = name;
    service.RegisterChannel(channel);
  }
}

void LocalNotification::SendTimeNotification(bool push, engine::DateTime localNow) {
  // Cleared before the push test, so switching push off also removes reminders set earlier, and
  // repeated calls do not pile up duplicates.
  CancelAll();
  if (!push) return;
  const engine::DateTime today = localNow.Date();
  // Today's reminders only while still ahead; a reminder due this very moment is past.
  if (localNow < today.AddHours(kLunch.hour)) ScheduleAt(kLunch, today);
  // At 13:00 today's lunch is skipped and dinner kept; with two later days of both and one morning
  // reminder that makes six.
  if (localNow < today.AddHours(kDinner.hour)) ScheduleAt(kDinner, today);
  for (int day = 1; day <= 2; ++day) {
    ScheduleAt(kLunch, today.AddDays(day));
    ScheduleAt(kDinner, today.AddDays(day));
  }
  ScheduleAt(kMorning, today.AddDays(1));
}

void LocalNotification::CancelAll() {
  engine::Services::GetNotifications().CancelAll();
}

}  // namespace game
