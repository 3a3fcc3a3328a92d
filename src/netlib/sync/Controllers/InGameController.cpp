/*
 * Keeps the save text and its MD5 in step: both ways of storing text, Deserialize and
 * ChangeSyncData, also refresh dataHash, and ChangeSyncData compares against it to decide whether
 * a new text counts as a change.
 */
#include "netlib/sync/Controllers/InGameController.h"

#include <memory>
#include <utility>

#include "netlib/common/MD5Extensions.h"

namespace AppSync::Controllers {

using Pallomir::Common::MD5Extensions;

namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

InGameController::InGameController(UtcClock clock)
    : BaseDataController("ingames"), clock_(std::move(clock)) {}

std::string InGameController::ToData() const {
  return data ? data->Data : std::string();
}

std::string InGameController::Serialize() {
  if (!data || data->Data.empty()) return "{}";
  return data->Data;
}

void InGameController::Deserialize(std::string_view json) {
  if (!data) data = std::make_shared<Datas::InGameData>();
  // UpdateTime is left alone here; ChangeSyncData stamps it when it takes a new text.
  data->Data = std::string(json);
  OnDeserialize();
}

void InGameController::OnDeserialize() {
  dataHash = MD5Extensions::GetHash(ToData());
}

bool InGameController::ChangeSyncData(std::string_view after, int minLength) {
  // The size is widened to a signed type so a negative minLength admits any text; compared as
  // unsigned, -1 would become huge and refuse everything.
  if (static_cast<long long>(after.size()) < minLength) return false;
  std::string hash = MD5Extensions::GetHash(after);
  if (EqualsIgnoreCase(hash, dataHash)) return false;
  if (!data) data = std::make_shared<Datas::InGameData>();
  data->Data = std::string(after);
  data->UpdateTime = clock_();
  dataHash = std::move(hash);
  return true;
}

}  // namespace AppSync::Controllers
