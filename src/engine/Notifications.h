#pragma once

#include <string>
#include <string_view>

#include "engine/DateTime.h"

namespace engine {

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  // The service's default level.
  int importance = 3;
};

struct ScheduledNotification {
  std::string channelId;
  std::string title;
  std::string text;
  // Wall-clock time on the device (the clock's local Now), not UTC.
  DateTime fireTime;
};

// The device's local-notification service: it holds the schedule; nothing of the game
// runs when a notification fires.
class Notifications {
 public:
  virtual ~Notifications() = default;

  virtual bool HasPermission(std::string_view permission) const = 0;
  // Asks the user; the answer is not waited for.
  virtual void RequestPermission(std::string_view permission) = 0;
  virtual void RegisterChannel(const NotificationChannel& channel) = 0;
  virtual void Schedule(const ScheduledNotification& notification) = 0;
  virtual void CancelAll() = 0;
};

}  // namespace engine
