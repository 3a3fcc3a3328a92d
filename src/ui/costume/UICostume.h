#pragma once

#include <map>
#include <memory>
#include <vector>

#include "data/Costume.h"
#include "data/SaveList.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "ui/common/UIBase.h"

namespace engine {
class GameObject;
class Image;
class ParticleSystem;
class Text;
}  // namespace engine

namespace game {

class AddDataManager;
class CharacterCostume;
class CostumeDataManager;
class PopupCostume;
class TutorialManager;
class UICostumeList;
class UICostumeListDP;
class UIMenuButton;
enum class Costume_Popup_Type;

// The costume wardrobe, opened and closed by the HUD's costume button: the three worn slots
// on a dressed character, the income bonus of what is worn, the gem count and the grid of
// owned costumes, with the wardrobe's pop-ups over them. It carries out the wardrobe's
// actions (levels for gems, refunds, wearing and taking off, synthesis, grade-up) through the
// costume manager and keeps nothing beyond what it shows.
class UICostume : public UIBase {
 public:
  static constexpr int kSlots = 3;
  static constexpr float kPulseStep = 0.1f;
  static constexpr float kPulseScale = 1.1f;
  // The kinds' drawing orders count from here, on top of the canvas the screen is drawn on.
  static constexpr int kDrawingOrderBase = 890;
  static constexpr int kListOrder = 902;
  static constexpr int kListSynthesizeOrder = 912;

  TutorialManager* tutorialMgr = nullptr;
  CostumeDataManager* costumeMgr = nullptr;
  AddDataManager* addDataMgr = nullptr;
  engine::Ref<engine::GameObject> MainBg1;
  engine::Ref<engine::GameObject> MainBg2;
  engine::Ref<engine::GameObject> PanelBg;
  engine::Ref<CharacterCostume> character;
  engine::Ref<UIMenuButton> btnInfo;
  engine::Ref<engine::Text> rate;
  engine::Ref<engine::ParticleSystem> rateParticle;
  engine::RoutineHandle rateCoroutine;
  // Entry slot - 1 is the area of costume slot 1, 2, 3.
  std::vector<engine::Ref<engine::GameObject>> costumeBase;
  engine::Ref<PopupCostume> equipPopup;
  engine::Ref<PopupCostume> ratePopup;
  engine::Ref<PopupCostume> resultPopup;
  engine::Ref<PopupCostume> synthesizePopup;
  engine::Ref<PopupCostume> synthesizeInfoPopup;
  engine::Ref<UICostumeList> costumeList;
  engine::Ref<UIMenuButton> buttonClose;
  // Its first text shows the gems; its first image under the direct children is where
  // refunded gems fly to.
  engine::Ref<engine::GameObject> Dia;
  SaveList<Costume> myCostumes;
  std::map<int, engine::Ref<UICostumeListDP>> equipSlot;
  int sumProfit = 0;

  UICostume() { awakeSet = true; }

  void InitButton();
  // The slot rebuilds: once at creation, at each showing, and after wearing or taking off.
  void InitInfoData();
  void ResetRateData();
  void ResetData();
  engine::Routine RateEffect();

  void CostumeLevelUp(const std::shared_ptr<Costume>& costume);
  void RefundLevel(const std::shared_ptr<Costume>& costume, bool isRefresh);
  void RefreshData(bool isEquip);
  // Wears `costume` in `slot`, or with none takes off what is worn there.
  void EquipCostume(int slot, const std::shared_ptr<Costume>& costume);
  void CostumeSynthesize();
  void CostumeGradeUp(const std::shared_ptr<Costume>& costume, int nextGrade);

  void BgPanelSet(Costume_Popup_Type type, bool isActive);
  void OpenPopup(Costume_Popup_Type type, const std::shared_ptr<Costume>& costume);
  void OpenPopup(Costume_Popup_Type type, UICostumeList* list);
  void ResetObjects();

  // Puts an object of the screen (a pop-up, the backdrop, the grid) at a drawing order of
  // the kinds' scale.
  void SetDrawingOrder(engine::GameObject& object, int order);

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  // The parts of slot area `slot` (1 to 3); null when it is missing.
  engine::GameObject* SlotArea(int slot) const;
  engine::Image* SlotPanel(int slot) const;
  UIMenuButton* SlotButton(int slot) const;
  UICostumeListDP* SlotCell(int slot) const;
  // Gem text, the worn costumes re-read and the bonus summed, each slot's text and button
  // bound; `each` runs per worn costume with its slot.
  template <class Each>
  void Rebuild(Each each);
  void BindSlot(const std::shared_ptr<Costume>& costume, int slot);
  void RestartPulse();
  void OpenPopupCommon(Costume_Popup_Type type);
  bool awoken_ = false;
};

}  // namespace game
