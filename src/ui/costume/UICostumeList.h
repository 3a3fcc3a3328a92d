#pragma once

#include <memory>
#include <vector>

#include "data/Costume.h"
#include "data/SaveList.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "ui/common/UIScrollView.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class CostumeDataManager;
class TutorialManager;
class UICostume;
class UICostumeListDP;
class UIMenuButton;

// Mode of the costume grid and of its cells.
enum class CostumeListUI_Type {
  none = 0,             // the wardrobe: a tap opens the costume's info
  synthesize = 1,       // choosing the base of a synthesis
  synthesize_pick = 2,  // choosing its materials
};

// The grid of owned costumes on the costume screen, in its three modes; it keeps the
// synthesis picks (the base first), whose check marks are saved with the costumes.
class UICostumeList : public UIScrollView {
 public:
  static constexpr const char* kCellTemplate = "UI/costume/costume_dp";
  static constexpr int kColumns = 5;
  static constexpr float kMoveSeconds = 0.5f;
  static constexpr float kLowered = -600;
  static constexpr int kTutorialStep = 10;
  static constexpr std::size_t kTutorialSlot = 5;

  CostumeDataManager* costumeMgr = nullptr;
  TutorialManager* tutorialMgr = nullptr;
  engine::Ref<engine::Text> title;
  engine::Ref<UIMenuButton> buttonSynthesize;
  engine::Ref<UIMenuButton> buttonInfo;
  engine::Ref<UIMenuButton> buttonMove;
  engine::RoutineHandle moveCoroutine;
  bool isBottom = false;
  bool isSynthesizable = false;
  std::vector<engine::Ref<UICostumeListDP>> listDP;
  SaveList<Costume> synthesizeList;
  CostumeListUI_Type type{};

  void InitData();
  void LoadStringData();
  // Rebuilds the grid in the current mode; unless isRemainPos, scrolled back to the top.
  void ResetDP(bool isRemainPos);
  // Adds or removes a synthesis pick, then opens the synthesis pop-up.
  void SetSynthesizeList(const std::shared_ptr<Costume>& costume);
  engine::Routine MovePanel();
  void MovePanelStart();

 protected:
  void Awake() override;
  void Start() override {}
  void Update() override {}
  void OnEnable() override;

 private:
  UICostume* Screen() const;
  void OpenSynthesize();
  bool awoken_ = false;
};

}  // namespace game
