/*
 * Gives the inherited counting controller the name "shops"; purchase counts change through the
 * base class's Update.
 */
#pragma once

#include "netlib/sync/Controllers/BaseCountController.h"
#include "netlib/sync/Datas/CountData.h"

namespace AppSync::Controllers {

// Purchases per shop item.
class ShopController : public BaseCountController<Datas::CountData> {
 public:
  ShopController() : BaseCountController("shops") {}
};

}  // namespace AppSync::Controllers
