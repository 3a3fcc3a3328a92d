#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/CustomNumeric.h"
#include "data/Upgrade_Data.h"
#include "engine/Ref.h"
#include "ui/common/UIBase.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class UIMenuButton;
class UIUpgrade;

// One row of the upgrade list: an operation upgrade's name, what it does, its icons and its
// buy button. The list's gem panel and the HUD's quick upgrade panel are such rows too.
class UIUpgradeDP : public UIBase {
 public:
  // Bounds of the gem price of the quick upgrade.
  static constexpr int minUpgrade = 5;
  static constexpr int maxUpgrade = 1000;
  // The gem price is the upgrade's price over this share of ten minutes' income.
  static constexpr float kIncomeShare = 30;

  engine::Ref<engine::Text> title;
  engine::Ref<engine::Text> text;
  engine::Ref<engine::Text> cost;
  engine::Ref<UIMenuButton> button;
  engine::Ref<engine::GameObject> icon;
  engine::Ref<engine::GameObject> addImage;
  engine::Ref<engine::GameObject> upImage;
  engine::Ref<engine::Text> fast;
  std::shared_ptr<Upgrade_Data> upData;

  // The gem price of a quick upgrade whose price is `ratio` times a thirtieth of ten
  // minutes' income: held to 5-1000 and cut to a whole number. None for a ratio that is not
  // a number (no income to measure by).
  static std::optional<int> QuickGemPrice(float ratio);
  // The same from the price and ten minutes' income; none without an income above zero.
  static std::optional<int> QuickGemPrice(const CustomNumeric& price,
                                          const std::optional<CustomNumeric>& tenMinutes);
  // The cost a row's button asks: the price cut by the upgrade-price costume ability.
  static CustomNumeric RowCost(const Upgrade_Data& up);

  void SetDP(std::shared_ptr<Upgrade_Data> upgrade);
  void SetQuickDP(std::shared_ptr<Upgrade_Data> upgrade);
  // Shows the upgrade on the HUD's panel and adds its money purchase to the button (after
  // the actions it already has).
  void SetDirectDP(std::shared_ptr<Upgrade_Data> upgrade);
  std::string SetTypeToText(const Upgrade_Data& up) const;
  // Binds the button to the row at its cut cost, gray while unaffordable; whether affordable.
  bool SetButton(UIMenuButton& b, const std::shared_ptr<Upgrade_Data>& up);
  void SetSpriteImg(const Upgrade_Data& up);
  bool UpdateButtonEnable(const CustomNumeric& c);

 private:
  void ShowRow(const std::shared_ptr<Upgrade_Data>& up);
};

}  // namespace game
