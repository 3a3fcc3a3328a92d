#pragma once

#include <cstdint>
#include <functional>
#include <unordered_set>
#include <utility>

#include "engine/DateTime.h"

namespace AppSync {

// Small helpers of the sync model: item-id ranges, the calendar tests behind the
// daily, weekly and monthly resets, and deferring a callback to the end of the frame.
//
// The calendar tests compare calendar dates of the given time and "now" (both UTC).
// The forms without `now` read the current world's clock, or the system clock where
// no world runs (the server).
class Extensions {
 public:
  // Filled by the program that uses the library; empty at start.
  static std::unordered_set<int32_t>& GachaIds();

  static bool IsGacha(int32_t itemId);
  // 10000 to 99999.
  static bool IsPackage(int32_t itemId);
  // 0 below 100000, otherwise the id's hundred-thousands.
  static int32_t GetItemType(int32_t itemId);

  // time falls on an earlier calendar date than now.
  static bool IsNextDay(engine::DateTime time, engine::DateTime now);
  // time is in now's year and month.
  static bool IsCurMonthly(engine::DateTime time, engine::DateTime now);
  // time is not earlier than the Monday that starts now's week.
  static bool IsCurWeek(engine::DateTime time, engine::DateTime now);
  static bool IsNextDay(engine::DateTime time) { return IsNextDay(time, UtcNow()); }
  static bool IsCurMonthly(engine::DateTime time) { return IsCurMonthly(time, UtcNow()); }
  static bool IsCurWeek(engine::DateTime time) { return IsCurWeek(time, UtcNow()); }

  // The same date at 00:00:00, and the first of its month at 00:00:00.
  static engine::DateTime TrimTime(engine::DateTime time);
  static engine::DateTime TrimMonth(engine::DateTime time);

  // Monday 1 to Sunday 7.
  static int DayOfWeek(engine::DateTime now);
  static int DayOfWeek() { return DayOfWeek(UtcNow()); }

  static engine::DateTime UtcNow();

  // Returns at once; the action runs once on the main thread when the current frame of
  // the current world ends (the next one's end when called between frames). What it
  // throws goes to the frame loop's error log, never to the caller.
  static void InvokeAfterFrame(std::function<void()> action);
  template <class T>
  static void InvokeAfterFrame(std::function<void(T)> action, T param) {
    if (!action) return;
    InvokeAfterFrame([action = std::move(action), param = std::move(param)] { action(param); });
  }
};

}  // namespace AppSync
