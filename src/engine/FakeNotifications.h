#pragma once

#include <string>
#include <vector>

#include "engine/Notifications.h"

namespace engine {

// Records channels, the live schedule and permission requests; the permission answer is
// settable.
class FakeNotifications : public Notifications {
 public:
  bool HasPermission(std::string_view) const override { return permissionGranted; }
  void RequestPermission(std::string_view permission) override {
    requestedPermissions.emplace_back(permission);
  }
  void RegisterChannel(const NotificationChannel& channel) override { channels.push_back(channel); }
  void Schedule(const ScheduledNotification& notification) override {
    scheduled.push_back(notification);
  }
  void CancelAll() override {
    scheduled.clear();
    ++cancelAllCount;
  }

  bool permissionGranted = true;
  std::vector<std::string> requestedPermissions;
  std::vector<NotificationChannel> channels;
  std::vector<ScheduledNotification> scheduled;
  int cancelAllCount = 0;
};

}  // namespace engine
