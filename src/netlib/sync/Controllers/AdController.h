#pragma once

#include <cstdint>

#include "engine/DateTime.h"
#include "netlib/sync/Controllers/BaseCountController.h"
#include "netlib/sync/Datas/AdData.h"

namespace AppSync::Controllers {

// Ad views with their cool-down; the limits are the shared rules'.
class AdController : public BaseCountController<Datas::AdData> {
 public:
  AdController() : BaseCountController("ads") {}

  // One view: the count grows by one and the next view waits coolTimeSec seconds.
  void View(int32_t id, engine::DateTime viewTime, int32_t coolTimeSec);
};

}  // namespace AppSync::Controllers
