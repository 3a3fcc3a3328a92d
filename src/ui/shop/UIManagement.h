#pragma once

#include <vector>

#include "economy/Toy.h"
#include "engine/Ref.h"
#include "ui/common/UIScrollView.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class AddDataManager;
class UIManagementDP;
class UIMenuButton;

// The toy screen, opened and closed by the HUD's toy button: one cell a toy row, in table
// order, each showing the toy locked, buyable or owned with its level, its effect now and
// at the next level and its gem price.
class UIManagement : public UIScrollView {
 public:
  static constexpr const char* kCellTemplate = "UI/ui_toy_pre";
  // Tutorial highlight slots the screen fills.
  static constexpr int kBuySlot = 4;         // the first toy's button, at step 5
  static constexpr int kFirstCellSlot = 16;  // the first toy's cell, at step 5
  static constexpr int kSecondCellSlot = 7;  // the second toy's cell, at step 8
  static constexpr int kSecondBuySlot = 3;   // the second toy's button, at step 8 while it runs
  static constexpr int kFirstToyStep = 5;
  static constexpr int kSecondToyStep = 8;

  AddDataManager* addDataMgr = nullptr;
  std::vector<Toy> listToyBase;
  engine::Ref<engine::Text> title;
  std::vector<engine::Ref<UIManagementDP>> listDP;
  engine::Ref<UIMenuButton> closeButton;
  engine::Ref<engine::Text> dia;
  int _currentDia = 0;
  bool _isInit = false;

  UIManagement();

  void SetDP();
  void ResetDP();
  // The focus is not read: every cell is refilled and the list can be scrolled again.
  void ResetDP(int focus);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnEnable() override;

 private:
  void ShowGems();
  void SetTutorialSlot(int slot, engine::Transform* target) const;
  // The second toy's button lit while the step that hands it out runs.
  void SecondToySlot(int step) const;
};

}  // namespace game
