#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/CustomNumeric.h"
#include "data/Upgrade_Data.h"
#include "engine/Ref.h"
#include "engine/UIDriver.h"
#include "engine/World.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class Cover_Button;
class Interect_Object;
class StageManager;
class UIMain;
class UIMenuButton;
class UISpecialReward;

// One thing the money can buy on the floor, at the price the player would be asked.
struct AutoPurchase {
  enum class Kind { LearnDish, LevelDish, Upgrade };
  Kind kind = Kind::Upgrade;
  CustomNumeric price;
  // The station of a dish to learn or level.
  engine::Ref<Interect_Object> station;
  std::shared_ptr<Upgrade_Data> upgrade;
};

// Stands in for the player's moves on an open stage so that a run without a screen keeps
// growing: once a simulated second it taps the open and next buttons of the stage cards,
// clears a stage whose goal is reached by tapping the stage map's clear button, collects the
// tips on the tables, taps open what waits under a cover, and makes the cheapest purchase the
// money pays for (learning or levelling a dish at its station, or the next operation
// upgrade). It buys as a finger does: it taps the station's furniture and then its pop-up's
// button, or the HUD's upgrade button, the list's buy button and the list's close button, one
// tap a frame through the event system, and says "tapped ..." for each.
// While the tutorial teaches it is a pupil instead: it taps through the speech bubble and
// then what the spotlight lights, and nothing else, until the step lets go.
class AutoPlayer {
 public:
  using Printer = std::function<void(std::string_view line)>;
  static constexpr double kActSeconds = 1.0;
  // A reader's pause between two taps on the tutorial.
  static constexpr double kTutorialTapSeconds = 0.3;
  // A lit target still lit this long after its tap is tapped again (the first tap may have
  // come before the step took taps).
  static constexpr double kRetapSeconds = 3.0;

  // What the player's moves came to since the auto-player was made.
  struct Tally {
    int learned = 0;
    int levelled = 0;
    int upgrades = 0;
    int tips = 0;
    CustomNumeric tipMoney;
    // What the purchases took off the money.
    CustomNumeric spent;
    // Taps that reached the game.
    int taps = 0;
    int clears = 0;
    // Taps on the tutorial's bubble and on its lit targets.
    int bubbleTaps = 0;
    int litTaps = 0;
  };

  // print may be empty; it is told of every tap and purchase.
  AutoPlayer(engine::World& world, Printer print = {});
  ~AutoPlayer();
  AutoPlayer(const AutoPlayer&) = delete;
  AutoPlayer& operator=(const AutoPlayer&) = delete;

  // The cheapest offer the money pays for, the first of equal prices; none when none is
  // affordable.
  static std::optional<std::size_t> ChooseCheapest(const std::vector<AutoPurchase>& offers,
                                                   const CustomNumeric& money);

  // What a finger taps for each step of a purchase; null when it is not there.
  // The station furniture that opens its pop-up: the first piece shown.
  static engine::GameObject* FurnitureOf(const Interect_Object& station);
  // The button of the station's pop-up that is shown; null while none is.
  static engine::GameObject* PopupButtonOf(const Interect_Object& station);
  static engine::GameObject* HudUpgradeButton(const UIMain& hud);
  // The buy button of the upgrade list's row that shows `up`; null while the list is hidden.
  static engine::GameObject* ListBuyButton(const UIMain& hud, const Upgrade_Data& up);
  static engine::GameObject* ListCloseButton(const UIMain& hud);
  // The first cover on the floor still waiting for a tap.
  static Cover_Button* WaitingCover(const StageManager& stage);

  // A finger's way to a screen, for its picture: the level-up pop-up of the first learned
  // station, or the upgrade list through the HUD's button. Throws std::runtime_error naming
  // what is missing or in the way.
  static void TapToStationPopup(engine::World& world);
  static void TapToUpgradeList(engine::World& world);
  // The toy screen or the boost shop, opened by a tap on the HUD's button.
  static void TapToToys(engine::World& world);
  static void TapToBoostShop(engine::World& world);
  // Opens the package shop with a tap on the HUD's shop button, as the player does.
  static void TapToPackageShop(engine::World& world);
  // Opens the daily special shop with a tap on its HUD button.
  static void TapToSpecialShop(engine::World& world);
  // A tap on one of the HUD's buttons, then `seconds` of play; the HUD. Throws
  // std::runtime_error naming `what` when the HUD does not show that button.
  static UIMain& TapHudButton(engine::World& world, engine::Ref<UIMenuButton> UIMain::*field,
                              const char* what, double seconds = 1.0);

  // What the open stage offers now; empty without one.
  std::vector<AutoPurchase> Offers() const;
  // One round of moves; nothing without a set-up stage, or while a purchase's taps run.
  void Act();
  // Starts the taps of one offer; false when none can start. The purchase is counted once
  // its last tap has landed and the game took it.
  bool Buy(const AutoPurchase& offer);
  // Whether a purchase's taps are still running.
  bool Busy() const { return !plan_.empty() || pending_.has_value() || tapper_.Busy(); }

  const Tally& GetTally() const { return tally_; }

  // Off: it only plays the tutorial and the stage's cards, and leaves the purchases, the
  // tips and the covers to someone else.
  bool shops = true;
  // On: it does nothing at all, and the screen is someone else's.
  bool paused = false;

 private:
  struct TapStep {
    std::string what;
    std::function<engine::GameObject*()> target;
    // A step whose target is gone has nothing left to do, rather than failing the plan.
    bool optional = false;
  };
  // A purchase whose taps run, and what it was worth before them.
  struct Pending {
    AutoPurchase offer;
    bool learnedBefore = false;
    int levelBefore = 0;
  };

  void Step();
  void RunPlan();
  void Finish();
  void CollectTips(StageManager& stage);
  // Taps one waiting cover; one tap opens every cover of its kind. A cover no finger can
  // reach is opened through its tap's operation, and said so.
  bool OpenCovers(StageManager& stage);
  bool TapButton(engine::GameObject& button, const std::string& what);
  void Print(const std::string& what) const;
  // Taps the close button of a HUD screen left open; true when it did.
  bool CloseOpenScreen(StageManager& stage);
  // Taps what the stage's cards and map offer; true when the round went to them.
  bool PlayScreens(StageManager& stage);
  // The tutorial's turn: true while a step holds the player, tapping its bubble or its lit
  // target when one waits.
  bool PlayTutorial();
  static bool TutorialHolds();

  engine::World& world_;
  Printer print_;
  int system_ = 0;
  double nextAct_ = 0;
  engine::UITapper tapper_;
  std::deque<TapStep> plan_;
  std::optional<Pending> pending_;
  // The stage whose clear button was tapped last, and the stage manager already counted as
  // cleared.
  std::string clearing_;
  engine::Ref<StageManager> clearedBy_;
  // The stage whose clear ended at the end-of-location notice.
  engine::Ref<StageManager> endOfLocation_;
  // The location pass was shut between steps: the stage map it was opened from goes next.
  bool passClosed_ = false;
  // A step was held last frame, and one that has let go since may have left its screen open.
  bool stepHeld_ = false;
  bool stepLetGo_ = false;
  // The timed special reward shown to this player: its receive button was tapped once.
  engine::Ref<UISpecialReward> offerTried_;
  // The tutorial's last lit target tapped, the spotlight it was lit by and when.
  engine::Ref<engine::Transform> litTapped_;
  int litSpot_ = -1;
  double litTappedAt_ = 0;
  double nextTutorialTap_ = 0;
  Tally tally_;
};

}  // namespace game
