#pragma once

#include <vector>

#include "engine/Ref.h"
#include "ui/common/UIBase.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class PackageDataManager;
class UIGemPackageDP;

// The gem packages of the shop: cell i shows the i-th gem row of the package table.
class UIGemPackage : public UIBase {
 public:
  // The package table's group of gem rows.
  static constexpr int kGemGroup = 2;

  PackageDataManager* packageMgr = nullptr;
  engine::Ref<engine::Text> title;
  std::vector<engine::Ref<UIGemPackageDP>> listDP;

  void SetData();

 protected:
  void Awake() override;
  void OnEnable() override { SetData(); }
};

}  // namespace game
