#include "netlib/sync/Extensions.h"

#include "engine/Routine.h"
#include "engine/World.h"

namespace AppSync {

namespace {

engine::Routine RunAtEndOfFrame(std::function<void()> action) {
  co_await engine::WaitForEndOfFrame{};
  if (action) action();
}

}  // namespace

std::unordered_set<int32_t>& Extensions::GachaIds() {
  static std::unordered_set<int32_t> ids;
  return ids;
}

bool Extensions::IsGacha(int32_t itemId) {
  return GachaIds().contains(itemId);
}

bool Extensions::IsPackage(int32_t itemId) {
  return itemId >= 10000 && itemId <= 99999;
}

int32_t Extensions::GetItemType(int32_t itemId) {
  return itemId < 100000 ? 0 : itemId / 100000;
}

// Dates, not days of the year: a day-of-year test would call a time of the new year
// "earlier" than the last days of the old one, and reset the New Year week twice.
bool Extensions::IsNextDay(engine::DateTime time, engine::DateTime now) {
  return time.Date() < now.Date();
}

bool Extensions::IsCurMonthly(engine::DateTime time, engine::DateTime now) {
  return time.Year() == now.Year() && time.Month() == now.Month();
}

bool Extensions::IsCurWeek(engine::DateTime time, engine::DateTime now) {
  const int sinceMonday = (now.DayOfWeek() + 6) % 7;
  return time.Date() >= now.Date().AddDays(-sinceMonday);
}

engine::DateTime Extensions::TrimTime(engine::DateTime time) {
  return time.Date();
}

engine::DateTime Extensions::TrimMonth(engine::DateTime time) {
  return engine::DateTime(time.Year(), time.Month(), 1, time.Kind());
}

int Extensions::DayOfWeek(engine::DateTime now) {
  const int day = now.DayOfWeek();
  return day == 0 ? 7 : day;
}

engine::DateTime Extensions::UtcNow() {
  if (engine::World* world = engine::World::CurrentOrNull()) return world->GetClock().UtcNow();
  return engine::DateTime::FromSystemClockUtc();
}

void Extensions::InvokeAfterFrame(std::function<void()> action) {
  engine::World::Current().GetRoutines().Start(nullptr, RunAtEndOfFrame(std::move(action)));
}

}  // namespace AppSync
