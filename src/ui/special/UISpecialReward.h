#pragma once

#include <memory>

#include "engine/DateTime.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "ui/common/UIBase.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

namespace game {

class AddDataManager;
class DataManager;
class SpecialRewardData;
class TutorialManager;
class UIMenuButton;

// The timed special reward: 40 gems for a rewarded ad, offered until the saved record's end
// time. Closing it leaves the HUD's special-reward button, which reopens it; taking the reward
// removes that button; when the time is up it hides itself.
class UISpecialReward : public UIBase {
 public:
  static constexpr int kGems = 40;
  static constexpr int kIcons = 10;

  engine::Ref<UIMenuButton> buttonClose;
  engine::Ref<UIMenuButton> buttonRecive;
  engine::Ref<engine::Text> title;
  engine::Ref<engine::Text> subText;
  engine::Ref<engine::Text> rewardN;
  engine::Ref<engine::Text> remainText;
  engine::Ref<engine::Text> remainTime;
  engine::Ref<engine::Text> warrningText;
  AddDataManager* addDataMgr = nullptr;
  TutorialManager* tutorialMgr = nullptr;

  // The offer's saved record: one still running, else the newest; null when none was saved.
  // The HUD's countdown reads the same one.
  static std::shared_ptr<SpecialRewardData> CurrentRecord(const DataManager& data,
                                                          engine::DateTime now);

  // Saves the offer's record (unless one still runs), binds the buttons, fills the texts.
  void SetUI();
  // The receive button: at once during a tutorial or with the ad skip, else after an ad.
  void RewardAction();
  // Pays the 40 gems once for the record, flies them to the HUD and ends the offer.
  void RewardStart();

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  engine::Routine SpecialRewardStart();
  engine::Routine SpecialRewardTimeTick();
  void StartTick();
  engine::DateTime Now() const;

  std::shared_ptr<SpecialRewardData> record_;
  engine::RoutineHandle tick_;
};

// The pop-up's node tree under `parent` (a screen holder), hidden.
UISpecialReward* BuildUISpecialReward(engine::Transform& parent);

}  // namespace game
