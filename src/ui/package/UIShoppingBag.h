#pragma once

#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "ui/common/UIBase.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class CostumeDataManager;
class UIShoppingBagDP;

// The shopping bags of the shop, one cell per bag type; the fourth type only while its
// event is on.
class UIShoppingBag : public UIBase {
 public:
  CostumeDataManager* costumeMgr = nullptr;
  engine::Ref<engine::Image> coverBg;
  engine::Ref<engine::Text> title;
  std::vector<engine::Ref<UIShoppingBagDP>> listDP;
  bool isEventAble = false;

  void SetData();
  void ResetData(int bagType);
  void InitData(bool eventAble);

 protected:
  void Awake() override;
  void OnEnable() override { SetData(); }
};

}  // namespace game
