#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/Costume.h"
#include "data/SaveList.h"
#include "economy/Costume_Ability.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "ui/common/UIBase.h"

namespace engine {
class Animator;
class GameObject;
class ParticleSystem;
class Text;
}  // namespace engine

namespace game {

class CostumeDataManager;
class TutorialManager;
class UIAbilityDP;
class UICostume;
class UICostumeList;
class UIMenuButton;

// The kind of a costume pop-up. The value is also its drawing order inside the costume
// screen; the backdrop goes one below it.
enum class Costume_Popup_Type {
  none = 0,
  info = 900,
  equip_info = 904,
  rate_info = 906,
  upgrade = 908,
  refund = 910,
  synthesize = 912,
  synthesize_info = 914,
  result = 916,
  costume_info = 917,
};

// One class for every pop-up of the costume wardrobe; the kind, fixed when the pop-up is
// built, decides its buttons and how it fills itself at each showing. The texts, parts and
// buttons it fills are found by index in subText, espObject and espButton. Inside the
// costume screen every change of the save goes back through the screen.
class PopupCostume : public UIBase {
 public:
  static constexpr float kRowStep = 75;
  static constexpr float kWidth = 1000;
  static constexpr float kRateBaseHeight = 519;
  static constexpr float kRateEmptyHeight = 520;
  static constexpr float kUpgradeHeight = 1146;
  static constexpr float kNoUpgradeHeight = 955;
  static constexpr float kFadeSeconds = 1;
  static constexpr float kResultWait = 0.8f;

  TutorialManager* tutorialMgr = nullptr;
  CostumeDataManager* costumeMgr = nullptr;
  engine::Ref<UICostume> uiCostume;
  Costume_Popup_Type popup_type = Costume_Popup_Type::none;
  Costume_Popup_Type result_type = Costume_Popup_Type::none;
  // Costume info only: 0 the grade-up pop-up, 1 the refund pop-up.
  std::vector<engine::Ref<PopupCostume>> innerPopup;
  engine::Ref<UIMenuButton> buttonClose;
  std::vector<engine::Ref<UIMenuButton>> espButton;
  std::vector<engine::Ref<engine::Text>> subText;
  std::vector<engine::Ref<engine::GameObject>> espObject;
  engine::Ref<UIMenuButton> buttonConfirm;
  // The asset template of one ability row, made under the part that lists them.
  static constexpr const char* kAbilityTemplate = "UI/costume/ability_dp";
  std::string abilityPre = kAbilityTemplate;
  std::shared_ptr<Costume> costume;
  std::shared_ptr<Costume> preCostume;
  std::shared_ptr<Costume_Ability> costumeAbility;
  SaveList<Costume> baseCostumeData;
  std::vector<engine::Ref<UIAbilityDP>> listAbilityDP;
  engine::Ref<UICostumeList> costumeList;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::ParticleSystem> rateParticle;

  void InitButton();
  // Fills the pop-up by its kind; also refreshes a shown one.
  void SetPopupData();
  void OpenInnerPopup(Costume_Popup_Type type, std::shared_ptr<Costume_Ability> ability);
  // The synthesis starts over: no pick, the grid choosing a base again.
  void ResetSynthesizeDP();
  // Fills and shows the result pop-up for `costume`.
  void ReadyToAnimate();
  engine::Routine ResultEffect(Costume_Popup_Type type);
  void PlayResultSound();

  // Drawing order and size of this pop-up.
  void SetDrawingOrder(int order);
  void SetHeight(float height);

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  engine::Text* TextAt(std::size_t index) const;
  engine::GameObject* PartAt(std::size_t index) const;
  void SetText(std::size_t index, const std::string& text) const;
  void ShowPart(std::size_t index, bool shown) const;
  // The first costume cell or ability row under a part, hidden ones included.
  class UICostumeListDP* CellAt(std::size_t index) const;
  UIAbilityDP* RowAt(std::size_t index) const;
  // The ability row at position i under `parent`: reused, or a new copy of the template.
  UIAbilityDP* AbilityRow(std::size_t i, engine::GameObject& parent, bool& made);
  void FillEquipInfo(bool readOnly);
  void FillRateInfo();
  void FillUpgrade();
  void FillRefund();
  void FillSynthesize();
  void FillSynthesizeInfo();
  void FillResult();
  std::string BonusAt(int grade, int subGrade, int level) const;
  bool awoken_ = false;
};

}  // namespace game
