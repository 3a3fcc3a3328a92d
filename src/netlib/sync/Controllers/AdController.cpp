/*
 * Counts an ad view directly on its record, without going through BaseCountController's Update,
 * then announces it through OnChange.
 */
#include "netlib/sync/Controllers/AdController.h"

#include <limits>
#include <memory>

namespace AppSync::Controllers {

void AdController::View(int32_t id, engine::DateTime viewTime, int32_t coolTimeSec) {
  std::shared_ptr<Datas::AdData> record;
  if (TryGetValue(id, record)) {
    if (record->Count < std::numeric_limits<int64_t>::max()) ++record->Count;
  } else {
    record = std::make_shared<Datas::AdData>();
    record->Id = id;
    record->Count = 1;
    Add(record);
  }
  // Both times are set before OnChange runs, so a callback that looks up the record sees the new
  // cool-down.
  record->ViewTime = viewTime;
  record->NextTime = viewTime.AddSeconds(coolTimeSec);

  Datas::ChangeAsset change;
  change.Id = id;
  change.Before = record->Count - 1;
  change.Update = 1;
  change.SyncType = Messages::SyncType::AdView;
  OnChange.Invoke(change);
}

}  // namespace AppSync::Controllers
