#pragma once

#include <string_view>

#include "engine/DateTime.h"

namespace game {

// The fixed schedule of local reminders kept on the device's notification service: lunch
// at 12:00 and dinner at 18:00 for today and the next two days, and one reminder at 09:00
// the next morning, in the device's local time.
class LocalNotification {
 public:
  static constexpr std::string_view kOfflineChannel = "OrvessaOfflinePush";
  static constexpr std::string_view kLunchChannel = "OrvessaLunchPush";
  static constexpr std::string_view kDinnerChannel = "OrvessaDinnerPush";
  static constexpr std::string_view kPermission = "android.permission.POST_NOTIFICATIONS";

  // Asks for the permission when the app lacks it (without waiting for the answer) and
  // registers the three channels.
  static void CreateNotificationChannel();
  // Replaces the schedule from `localNow`; with push off it only empties it. Titles and
  // texts are taken in the current language.
  static void SendTimeNotification(bool push, engine::DateTime localNow);
  static void CancelAll();
};

}  // namespace game
