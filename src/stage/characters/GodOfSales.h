#pragma once

#include "data/Costume.h"
#include "data/Help_Character.h"
#include "data/SaveList.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/TimeSpan.h"
#include "ui/common/UIMenuButton.h"

namespace game {

class Character;
class CharacterCostume;
class CostumeDataManager;
class DataManager;
class Staff;

// The visiting help character's own part: it carries a chef and a server role (the stage
// manager enables one), counts the visit down once a second with a gauge over the figure,
// and, once the time is up and the figure has finished its job, offers the one extension
// and then lets the figure leave with its banner. It also dresses the figure in the
// costumes of the visit.
class GodOfSales : public engine::Behaviour {
 public:
  // A visit's remaining cool time below which the extension is no longer offered.
  static constexpr double kOfferEndsAtCoolSeconds = 1200;

  DataManager* dataMgr = nullptr;
  CostumeDataManager* costumeMgr = nullptr;
  // The working role; the first enabled role when not set.
  engine::Ref<Character> character;
  engine::Ref<CharacterCostume> cCostume;
  // The remaining-time fill; its parent is the frame that is shown and hidden.
  engine::Ref<engine::Image> gauge;
  engine::Ref<engine::GameObject> warning;
  // The extension button over the figure: while offered, it opens the help screen.
  engine::Ref<UIMenuButton> buttonAdd;
  std::shared_ptr<Help_Character> helpData;
  bool isChef = false;
  engine::TimeSpan remainTime;
  engine::RoutineHandle timeCoroutine;

  // Takes the saved visit, shows the gauge and dresses the figure.
  void SetData();
  void SetCostume(const SaveList<Costume>& helpCostumes);
  void SetIsChef(bool chef) { isChef = chef; }
  double GetRemainTime() const { return remainTime.TotalSeconds(); }
  // The when-enabled step: the figure idles and the countdown starts over. The stage manager
  // calls it for a figure that is already active, so every start of a visit restarts it.
  void Restart();
  // The role that works this visit: the chef when isChef, else the server.
  Staff* WorkingRole() const;

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  engine::Routine RemainTimeTick();
  void ShowGauge(bool shown);
  void ShowOffer(bool shown);
  void CacheManagers();
};

}  // namespace game
