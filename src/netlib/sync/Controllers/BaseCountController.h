#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "netlib/common/CallbackList.h"
#include "netlib/common/LogicException.h"
#include "netlib/sync/Controllers/BaseController.h"
#include "netlib/sync/Datas/ChangeAsset.h"
#include "netlib/sync/Messages/SyncType.h"

namespace AppSync::Controllers {

// Answers whether a record whose count reached zero may be removed.
using CheckRemoveDelegate = std::function<bool(const Datas::ChangeAsset&)>;

// Records with a count that changes only through Update, which refuses going below
// zero, announces each change and drops records that reach zero unless vetoed.
template <class TData>
class BaseCountController : public BaseController<TData, int32_t> {
 public:
  explicit BaseCountController(std::string name)
      : BaseController<TData, int32_t>(std::move(name)) {}

  Pallomir::Common::CallbackList<const Datas::ChangeAsset&> OnChange;
  CheckRemoveDelegate OnCheckRemove;

  int64_t GetCount(int32_t id) {
    auto it = this->map.find(id);
    return it == this->map.end() ? 0 : it->second->Count;
  }

  bool Update(int32_t id, int64_t update, Messages::SyncType syncType) {
    std::shared_ptr<TData> record;
    if (this->TryGetValue(id, record)) {
      int64_t next = 0;
      // A sum past the largest count is refused like a negative one: the count stays.
      if (__builtin_add_overflow(record->Count, update, &next) || next < 0) {
        throw LogicException(ErrorType::NOT_ENOUGH, id,
                             fmt::format("Not Enough {0} ... {1} : {2} + {3}", this->Name(), id,
                                         record->Count, update));
      }
      record->Count = next;
    } else {
      if (update < 0) {
        throw LogicException(
            ErrorType::NOT_ENOUGH, id,
            fmt::format("Not Found {0} ... {1} : 0 + {2}", this->Name(), id, update));
      }
      record = std::make_shared<TData>();
      record->Id = id;
      record->Count = update;
      this->Add(record);
    }

    Datas::ChangeAsset change;
    change.Id = id;
    change.Before = record->Count - update;
    change.Update = update;
    change.SyncType = syncType;
    OnChange.Invoke(change);

    if (change.After() == 0 && !(OnCheckRemove && !OnCheckRemove(change))) this->Remove(id);
    return true;
  }
};

}  // namespace AppSync::Controllers
