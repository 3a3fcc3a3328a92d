#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "core/CustomNumeric.h"
#include "engine/DateTime.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "ui/common/UIBase.h"

namespace engine {
class Animator;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace game {

class AddDataManager;
class OrderManager;
class TutorialManager;
class UICostume;
class UIEfficient;
class UIGacha;
class UIHelpShop;
class UIManagement;
class UIMenuButton;
class UIOption;
class UIPackageShop;
class UISpecialShop;
class UIStage;
class UIUpgrade;
class UIUpgradeDP;
struct Efficient;
struct Package_Data;

// The HUD of the stage scene: the counters, the stage name and goal gauge, the buttons that
// open the full screens, the ad income boost, the running boost list, the roaming ad reward,
// the special reward gauge, the direct offers with the bag slot, the help button and the
// quick upgrade panel. It registers itself with the stage manager when it wakes, so that
// every change of money, gems, bags, packages and upgrades reaches it through
// StageManager::UpdateMainUI; it has no per-frame work, only one-second routines.
//
// The builder (ui/hud/UIMainBuilder) makes the tree and fills the fields; each button or
// screen the tree lacks is skipped.
class UIMain : public UIBase {
 public:
  // The roaming reward's home, out of view, and its slide.
  static constexpr float kAdRewardHomeX = 360;
  static constexpr float kAdRewardHomeY = 393;
  static constexpr float kAdRewardSlide = 360;
  static constexpr float kAdRewardSlideSeconds = 1;
  static constexpr int kAdRewardGems = 10;
  // Flying icons per reward.
  static constexpr int kFlightIcons = 5;
  // The ad bag's cool-down when the etc entry is missing.
  static constexpr int kDefaultAdBagCoolSeconds = 600;
  // Rows of the running-boost list.
  static constexpr float kBoostRowHeight = 50;
  static constexpr float kBoostListY = 115;
  // The boost reminder comes at most once a minute.
  static constexpr double kBoostAlertSeconds = 60;

  engine::Ref<engine::Text> dollar;
  engine::Ref<engine::Text> dia;
  engine::Ref<engine::Text> stageName;
  engine::Ref<engine::Image> energy;
  engine::Ref<UIMenuButton> Option, Toy, Costume, Upgrade, StageInfo, Gift, LastStage, Boost;
  engine::Ref<engine::Text> BoostPriceM;
  engine::Ref<engine::Text> BoostRemainT;
  engine::Ref<engine::Image> BoostAd;
  engine::Ref<engine::Animator> AdBoostAlert;
  engine::Ref<UIMenuButton> AdReward;
  engine::Ref<engine::Image> AdRewardToy;
  engine::Ref<engine::GameObject> AdRewardCharacter;
  engine::Ref<UIMenuButton> specialReward;
  engine::Ref<engine::Text> priceM;
  engine::Ref<UIMenuButton> shoppingBag;
  engine::Ref<UIMenuButton> helpBoss;
  engine::Ref<UIMenuButton> efficient;
  engine::Ref<UIMenuButton> packageShop;
  engine::Ref<UIManagement> ToyObj;
  engine::Ref<UICostume> CostumeObj;
  engine::Ref<UIUpgrade> UpgradeObj;
  engine::Ref<UIStage> StageObj;
  engine::Ref<UIOption> OptionObj;
  engine::Ref<UIGacha> ShoppingBagObj;
  engine::Ref<UIHelpShop> HelpBossObj;
  engine::Ref<UIEfficient> EfficientObj;
  engine::Ref<UIPackageShop> PackageShopObj;
  // The daily special shop: the button shows it (its purpose), no action of the HUD's.
  engine::Ref<UIMenuButton> specialShop;
  engine::Ref<UISpecialShop> SpecialShopObj;
  std::vector<engine::Ref<UIMenuButton>> directPackages;
  engine::Ref<engine::GameObject> efficientPool;
  engine::RoutineHandle effiCoroutine, moveCoroutine;
  bool directionDown = false;
  bool isCustomNumericReward = false;
  engine::Ref<engine::Transform> effects;
  engine::Ref<UIUpgradeDP> upgradePanel;
  std::vector<engine::Ref<engine::GameObject>> effectPool;
  float goalLevel = 0;
  AddDataManager* addDataMgr = nullptr;
  OrderManager* orderMgr = nullptr;
  TutorialManager* tutorialMgr = nullptr;
  CustomNumeric adCost;
  engine::DateTime lastAdBoostAlertTime;
  engine::RoutineHandle boostCoroutine, adCoroutine, specialCoroutine, helpCoroutine;
  engine::Ref<engine::Image> gauge;

  // Set-up and refresh

  void SetMainUI();
  // Redraws the counters and labels from the player state.
  virtual void UpdateMainUI();
  void UpdateTextData();
  void UpdateGoalGage();
  void UpdatePackage();
  void UpdateShoppingBag(UIMenuButton* button);
  void StartAdGacha();
  void OpenShopPackage(const Package_Data& package);
  void OpenHelpBoss();
  // Whether one of the HUD's full screens is shown (the package shop does not count).
  bool CheckActiveUI() const;

  // Timers and boosts

  void StartAdBoost();
  void BoostAction();
  void SetBoostInfinite();
  void PlayBoostAlert();
  void UpdateEfficient();
  void UpdateEfficientUI(const Efficient& record, int index);
  // Folds or unfolds the running-boost list.
  void MoveEfficientPool();
  void CheckHelpTime();
  void SpecialRewardStart();
  void SpecialRewardEnd();

  // Roaming reward and flights

  // A reward of the roaming button or of a flight: gems (a count) or money.
  struct Reward {
    bool gems = false;
    int gemCount = 0;
    CustomNumeric money;
  };
  template <class T>
  static Reward RewardOf(const T& value) {
    static_assert(std::is_same_v<T, int> || std::is_same_v<T, CustomNumeric>);
    if constexpr (std::is_same_v<T, int>) {
      return {true, value, {}};
    } else {
      return {false, 0, value};
    }
  }

  // Starts the roaming ad-reward cycle when the HUD has its button and no cycle is recorded.
  virtual void AdRewardStart(bool isFirst);
  void AdRewardReset(bool isFirst);
  void SetAdRewardCharacter(bool isDollar);
  template <class T>
  void SetRewardAction(T value) {
    SetRewardAction(RewardOf(value));
  }
  template <class T>
  void StartReward(T value) {
    StartReward(RewardOf(value));
  }
  template <class T>
  void RewardAction(T value) {
    RewardAction(RewardOf(value));
  }
  // The counter icon a reward of type T flies to: the gem counter's for int (found even while
  // hidden), the money counter's (a shown one) for any other type. The value is not read.
  template <class T>
  engine::Transform* GetEffectTarget(const T& /*value*/) const {
    return CounterIcon(std::is_same_v<T, int>);
  }
  template <class T>
  void MakeBezierEffect(T value, engine::Transform* target, engine::Transform* start) {
    MakeBezierEffect(RewardOf(value), target, start);
  }
  void SetRewardAction(const Reward& reward);
  void StartReward(const Reward& reward);
  void RewardAction(const Reward& reward);
  // `count` icons from the HUD's own pool, between two of its screen elements.
  void MakeBezierEffect(const Reward& reward, engine::Transform* target, engine::Transform* start,
                        int count = kFlightIcons);
  // Five money icons from the boost button to the money counter; pays nothing.
  void StartTimeWarpPrice();

 protected:
  void Awake() override;
  void Start() override;

 private:
  int TutorialStep() const;
  bool TutorialRunning() const;
  bool AdSkip() const;
  engine::DateTime Now() const;
  // An ad offer of the HUD: from its reward until it has paid, it takes no second reward.
  struct AdOffer {
    bool pending = false;
  };
  // Runs `grant` at once, or as the reward of a rewarded ad; a tap while the offer is taken
  // does nothing. The grant ends the offer with EndOffer once it has paid.
  void OfferAd(AdOffer& offer, bool atOnce, std::function<void()> grant);
  static void EndOffer(AdOffer& offer) { offer.pending = false; }
  AdOffer boostOffer_, rewardOffer_, bagOffer_;

  engine::Routine SetBoostTime();
  engine::Routine EfficientTimeTick();
  engine::Routine HelpTimeTick();
  engine::Routine SetSpecialReward();
  engine::Routine AdBagGrant();
  void GrantAdBag();
  engine::Routine SetAdReward(bool isFirst);
  engine::Routine MoveOverSeconds(float distance, float seconds);
  engine::Routine RewardActionStart(Reward reward);
  // Picks the next reward: money, or gems by the Ad_Gem chance; a forced roll replaces the
  // draw.
  void ChooseReward(std::optional<float> forcedRoll);
  engine::Transform* CounterIcon(bool gems) const;
  engine::RectTransform* AdRewardRect() const;
  void PlaceAdRewardHome();
  bool TutorialStepRuns(int step) const;
  engine::Transform* BoostListPanel() const;
};

}  // namespace game
