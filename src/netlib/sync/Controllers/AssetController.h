#pragma once

#include <string>

#include "netlib/sync/Controllers/BaseCountController.h"
#include "netlib/sync/Datas/AssetData.h"

namespace AppSync::Controllers {

// The player's counted assets ("assets" in the user model).
class AssetController : public BaseCountController<Datas::AssetData> {
 public:
  explicit AssetController(std::string name) : BaseCountController(std::move(name)) {}
};

}  // namespace AppSync::Controllers
