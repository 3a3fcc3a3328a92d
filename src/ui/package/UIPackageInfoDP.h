#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "economy/Package_Data.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "ui/common/UIBase.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class UIMenuButton;

// The page kinds; a page shows the first package row whose page number is its kind.
enum class PackagePage {
  none = 0,
  removeAd = 1,
  profitM = 2,
  starter = 3,
  starterLimit = 4,
  daily = 5,
  overEpic = 6,
  luxury = 7,
  clothShelf = 8,
  newChloth = 9,
  support = 10,
};

// One package info page: its prices, discount, reward cells and page texts, refilled at
// every showing; the starter pages sell a second package beside the first, the daily page
// counts down to the next UTC midnight.
class UIPackageInfoDP : public UIBase {
 public:
  // Both starter pages sell the limited starter package as their second one.
  static constexpr int kStarterSecondPage = 4;

  PackagePage packageInfoType = PackagePage::none;
  engine::Ref<engine::Text> title;
  engine::Ref<engine::Text> subText;
  engine::Ref<UIMenuButton> buttonClose;
  engine::Ref<UIMenuButton> buttonBuy1;
  engine::Ref<UIMenuButton> buttonBuy2;
  std::vector<engine::Ref<engine::Text>> texts;
  std::vector<engine::Ref<engine::GameObject>> DPs;

  void InitData();
  // Fills the page from the package table; false, with the page left as it was, when no
  // package row carries its number.
  bool SetData();
  engine::Routine RemainTimeTick();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SetText(std::size_t index, const std::string& text) const;
  // Binds a buy button to the package: paid and granted, the page closes.
  void BindBuy(UIMenuButton* button, const Package_Data& package);
  // Fills the reward cells from `from` on with the package's lines; the next free index.
  std::size_t FillRewards(const Package_Data& package, std::size_t from);
  void PageTexts();
  engine::RoutineHandle tick_;
  bool initialised_ = false;
};

}  // namespace game
