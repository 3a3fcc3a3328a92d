#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "data/Help_Character.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Vector2.h"
#include "ui/common/UIScrollView.h"
#include "ui/costume/PopupCostume.h"
#include "ui/costume/UIAbilityDP.h"
#include "ui/costume/UICostumeListDP.h"

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

class AddDataManager;
class CharacterCostume;
class CostumeDataManager;
class TutorialManager;
class UIMenuButton;

// The visiting help character's screen, opened by the HUD's help button and by a tap on the
// help character: who it is, dressed in its three costumes, their income bonus and abilities,
// and by its saved record the invitation, the remaining working time, the offer to extend a
// finished first visit, or the cool-down until the next one. The economy and the floor are
// the add-data and stage managers'; the screen only reads the record and calls them.
class UIHelpShop : public UIScrollView {
 public:
  static constexpr engine::Vector2 kPanelSize{997, 1304};
  static constexpr engine::Vector2 kOfferSize{997, 1385};
  static constexpr engine::Vector2 kCoolSize{927, 466};
  // The extension offer closes once no more than this much cool time is left.
  static constexpr double kOfferEndCoolSeconds = 1200;
  // The record's count once the offer is used up or has closed.
  static constexpr int kOfferAnswered = 2;

  AddDataManager* addDataMgr = nullptr;
  TutorialManager* tutorialMgr = nullptr;
  CostumeDataManager* costumeMgr = nullptr;
  engine::Ref<engine::Text> title;
  engine::Ref<UIMenuButton> buttonClose;
  engine::Ref<engine::Image> mainPanel;
  // Its first text shows the remaining working time.
  engine::Ref<engine::Image> timePanel;
  // Three texts: the resting line, the next-time line and the countdown.
  engine::Ref<engine::Image> coolTimePanel;
  // Its parent is the name plate.
  engine::Ref<engine::Text> characterName;
  engine::Ref<CharacterCostume> character;
  engine::Ref<engine::Image> emptyCharacter;
  engine::Ref<engine::Text> rate;
  // One cell per costume; the parent of the first one holds them all.
  std::vector<engine::Ref<UICostumeListDP>> costumeDPs;
  // The extension offer, with two texts.
  engine::Ref<engine::Image> expPanel2;
  engine::Ref<UIMenuButton> buttonRent;
  engine::Ref<UIMenuButton> buttonCancel;
  engine::Ref<UIMenuButton> buttonAdd;
  // One ability row: the costume pop-ups' row, made from its template.
  std::string_view abilityPre = PopupCostume::kAbilityTemplate;
  std::vector<engine::Ref<UIAbilityDP>> listAbilityDP;
  std::shared_ptr<Help_Character> helpCharacter;
  engine::RoutineHandle timeCoroutine;

  UIHelpShop();

  void ButtonSetting();
  void LoadStringData();
  // Reads the record and shows the state it is in.
  void InitData();
  // The extension: at once with the ad-skip purchase, else after a rewarded ad.
  void HelpStart();
  engine::Routine RemainTimeTick();
  engine::Routine CoolTimeTick();
  engine::Routine HideTimeTick();

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  // The shown step: texts, the state, the open event.
  void Refresh();
  void RestartTimer(engine::Routine routine);
  void SetCostumes(int& bonus);
  void SetAbilities();
  engine::DateTime Now() const;
};

// The screen's node tree under the HUD's screens, hidden until the help button shows it.
UIHelpShop* BuildUIHelpShop(engine::Transform& screens);

}  // namespace game
