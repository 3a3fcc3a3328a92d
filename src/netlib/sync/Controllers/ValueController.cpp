/*
 * Stores counters, purchase marks and the pass as keyed ValueData records that share one list and
 * index. Counters live as decimal text in value, a purchase is marked by its entry merely
 * existing, and the pass keeps its end time in update_date. Pass times are measured against
 * clock_, the clock handed to the constructor.
 */
#include "netlib/sync/Controllers/ValueController.h"

#include <fmt/format.h>

#include <utility>

#include "netlib/sync/SyncText.h"

namespace AppSync::Controllers {

namespace {
constexpr const char* kVipPass = "VipPass";
}

ValueController::ValueController(UtcClock clock)
    : BaseController("values"), clock_(std::move(clock)) {}

bool ValueController::EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Returns the same shared record the list holds, so SetValue's assignment through the pointer
// changes the controller's content.
std::shared_ptr<Datas::ValueData> ValueController::GetOrAdd(const std::string& key) {
  std::shared_ptr<Datas::ValueData> entry;
  if (TryGetValue(key, entry)) return entry;
  entry = std::make_shared<Datas::ValueData>();
  entry->Id = key;
  Add(entry);
  return entry;
}

void ValueController::AddValue(Datas::ValueDataType type, int addValue) {
  AddValue(Datas::KeyOf(type), addValue);
}

void ValueController::AddValue(const std::string& key, int addValue) {
  std::shared_ptr<Datas::ValueData> entry;
  if (!TryGetValue(key, entry)) {
    entry = std::make_shared<Datas::ValueData>();
    entry->Id = key;
    // A missing key starts at addValue itself: adding 1 stores "1", and adding 4 later parses that
    // and stores "5".
    entry->value = std::to_string(addValue);
    Add(entry);
    return;
  }
  int64_t current = 0;
  if (!entry->value || !GenericTryParse(*entry->value, current)) return;
  // Summed in 64 bits so a large counter grows instead of wrapping negative.
  int64_t sum = 0;
  // A sum outside the 64-bit range leaves the stored text as it was.
  if (__builtin_add_overflow(current, static_cast<int64_t>(addValue), &sum)) return;
  entry->value = std::to_string(sum);
}

bool ValueController::AddOneTimePurchase(int shopId) {
  std::string key = fmt::format("shop_{0}", shopId);
  // The entry's presence alone blocks a second purchase, whatever its value; shopId 12 uses the
  // key "shop_12".
  if (Exists(key)) return false;
  AddValue(key, 1);
  return true;
}

bool ValueController::IsOneTimePurchased(int shopId) {
  return Exists(fmt::format("shop_{0}", shopId));
}

bool ValueController::AddVipPass(int addMs) {
  engine::DateTime now = clock_();
  std::shared_ptr<Datas::ValueData> entry;
  if (TryGetValue(kVipPass, entry)) {
    // A running pass is extended from its end, an expired or undated one from now: with 10 minutes
    // left, adding 30 gives 40; after expiry it gives 30.
    if (entry->update_date && *entry->update_date >= now) {
      entry->update_date = entry->update_date->AddMinutes(addMs);
    } else {
      entry->update_date = now.AddMinutes(addMs);
    }
    return true;
  }
  entry = std::make_shared<Datas::ValueData>();
  entry->Id = kVipPass;
  entry->value = "pass";
  entry->update_date = now.AddMinutes(addMs);
  Add(entry);
  return true;
}

bool ValueController::IsVipPassActived() {
  std::shared_ptr<Datas::ValueData> entry;
  return TryGetValue(kVipPass, entry) && entry->update_date && clock_() <= *entry->update_date;
}

bool ValueController::TryGetVipPassRemainTime(engine::TimeSpan& timeSpan) {
  // The clock is read once so that the check and the subtraction use the same instant, which keeps
  // the remaining time from going negative.
  engine::DateTime now = clock_();
  std::shared_ptr<Datas::ValueData> entry;
  if (TryGetValue(kVipPass, entry) && entry->update_date && now <= *entry->update_date) {
    timeSpan = *entry->update_date - now;
    return true;
  }
  timeSpan = engine::TimeSpan::Zero;
  return false;
}

std::string ValueController::GetUpdateDate() {
  std::shared_ptr<Datas::ValueData> entry;
  if (!TryGetValue(Datas::KeyOf(Datas::ValueDataType::None), entry) || !entry->update_date) {
    return "";
  }
  return SyncText::GeneralDate(*entry->update_date);
}

}  // namespace AppSync::Controllers
