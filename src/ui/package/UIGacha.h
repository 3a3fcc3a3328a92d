#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "data/Costume.h"
#include "data/ShoppingBag.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Vector2.h"
#include "ui/common/UIScrollView.h"
#include "ui/costume/UICostumeList.h"
#include "ui/costume/UICostumeListDP.h"

namespace engine {
class GameObject;
class Image;
class ParticleSystem;
class Text;
class Transform;
}  // namespace engine

namespace game {

class CostumeDataManager;
class TutorialManager;
class UIMenuButton;

// The bag-opening screen. It opens every owned bag of the given stack at once (one during a
// tutorial or for an ad bag): the costume manager draws and grants one costume per bag before
// anything is shown, so the reveal only shows what the player already owns and closing or
// skipping it loses nothing. One costume grows out of the bag with its name; several appear
// one by one in a grid of four columns, which a tap on the background skips. The confirm
// button closes the screen and, when the levelled bag reached a new level, opens the level-up
// pop-up. Its scroll view holds the result grid.
class UIGacha : public UIScrollView {
 public:
  static constexpr int kColumns = 4;
  static constexpr engine::Vector2 kCellStart{20, -11};
  static constexpr engine::Vector2 kCellGap{73.4f, 75.7f};
  // The grid window's top, and how far right it moves per column a short grid leaves empty.
  static constexpr float kGridTop = -325;
  static constexpr float kGridShift = 125;
  static constexpr float kRowStep = 254.7f;
  static constexpr float kRevealWait = 0.1f;
  static constexpr float kBagOpenedAt = 0.3f;
  static constexpr float kSingleGrowth = 1.3f;
  static constexpr float kTitleToConfirm = 0.5f;

  CostumeDataManager* costumeMgr = nullptr;
  TutorialManager* tutorialMgr = nullptr;
  // The whole screen's background; it carries the skip button.
  engine::Ref<engine::Image> mainBg;
  engine::Ref<engine::Text> title;
  // The single result, with the animator its growth follows.
  engine::Ref<UICostumeListDP> DP;
  // Grid cells are copies of the wardrobe's cell.
  std::string_view preDP = UICostumeList::kCellTemplate;
  engine::Ref<engine::ParticleSystem> particle;
  // The opening animation of each bag type (index type - 1), each with an animator.
  std::vector<engine::Ref<engine::GameObject>> bag;
  engine::Ref<UIMenuButton> confirm;
  // The levelled bag's level before the opening; 0 for other bags.
  int _bagLevel = 1;
  // Grid cells made so far, reused by later openings.
  std::vector<engine::Ref<UICostumeListDP>> DPs;
  // The cells of the current opening while its reveal runs.
  std::vector<engine::Ref<UICostumeListDP>> _listCostume;
  engine::RoutineHandle _gachaEffectCoroutine;
  bool _isAdReward = false;

  UIGacha();

  // The HUD's bag button: the stack it offers.
  void StartCostumeGacha();
  // The shop's bags and the HUD's ad bag, through the stage manager.
  void StartCostumeGacha(std::shared_ptr<ShoppingBag> bag, bool isAd);
  void ResetObject();
  void SetGacha(std::shared_ptr<ShoppingBag> bag);
  engine::Routine OpenShoppingBagEffect(int bagNum, int grade);
  engine::Routine OpenShoppingBagsEffect(
      std::vector<engine::Ref<UICostumeListDP>> listRewardCostume, int maxGrade, int bagType);
  void SkipEffect();
  void CheckBagLevelUp();

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;

 private:
  void Hide();
  void RefreshHud();
  UIMenuButton* SkipButton() const;
  // The grid window: the scroll view's own object.
  engine::GameObject* GridWindow() const;
  void SetGridTouch(bool on);
  void MoveContent(float y);
  // Shows the bag animation of that type, tints the background, plays the sound and waits
  // until the bag has opened far enough for the result to come out.
  engine::Routine OpenBag(int bagType);
  void ShowSingle(const std::shared_ptr<Costume>& costume);
  void ShowGrid(const std::vector<std::shared_ptr<Costume>>& costumes,
                const std::vector<bool>& bonus, int bagType);
  UICostumeListDP* GridCell(std::size_t i);

  bool confirmBound_ = false;
};

// The screen under the HUD's screens, hidden until a bag is opened.
UIGacha* BuildUIGacha(engine::Transform& screens);

}  // namespace game
