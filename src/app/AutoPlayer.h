#pragma once

#include <cstddef>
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

namespace game {

class Interect_Object;
class StageManager;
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
// clears a stage whose goal is reached by tapping the stage map's clear button, collects
// the tips on the tables and makes the cheapest purchase the money pays for (learning or
// levelling a dish at its station, or the next operation upgrade), through the operations
// a tap would call.
class AutoPlayer {
 public:
  using Printer = std::function<void(std::string_view line)>;
  static constexpr double kActSeconds = 1.0;

  // What the player's moves came to since the auto-player was made.
  struct Tally {
    int learned = 0;
    int levelled = 0;
    int upgrades = 0;
    int tips = 0;
    CustomNumeric tipMoney;
    // What the purchases took off the money.
    CustomNumeric spent;
    int clears = 0;
  };

  // print may be empty; it is told of every purchase.
  AutoPlayer(engine::World& world, Printer print = {});
  ~AutoPlayer();
  AutoPlayer(const AutoPlayer&) = delete;
  AutoPlayer& operator=(const AutoPlayer&) = delete;

  // The cheapest offer the money pays for, the first of equal prices; none when none is
  // affordable.
  static std::optional<std::size_t> ChooseCheapest(const std::vector<AutoPurchase>& offers,
                                                   const CustomNumeric& money);

  // What the open stage offers now; empty without one.
  std::vector<AutoPurchase> Offers() const;
  // One round of moves; nothing without a set-up stage.
  void Act();
  // Buys one offer; false when the game refused it.
  bool Buy(const AutoPurchase& offer);

  const Tally& GetTally() const { return tally_; }

 private:
  void Step();
  void CollectTips(StageManager& stage);
  bool UpgradeStation(Interect_Object& station);
  // What a purchase won waits under a cover on the floor; the player's next move is to tap
  // it open.
  void OpenCovers();
  void Print(const std::string& what) const;
  // Taps what the stage's cards and map offer; true when the round went to them.
  bool PlayScreens(StageManager& stage);
  bool TapButton(engine::GameObject& button, const std::string& what);

  engine::World& world_;
  Printer print_;
  int system_ = 0;
  double nextAct_ = 0;
  engine::UITapper tapper_;
  // The stage whose clear button was tapped last, and the stage manager already counted as
  // cleared.
  std::string clearing_;
  engine::Ref<StageManager> clearedBy_;
  // The timed special reward shown to this player: its receive button was tapped once.
  engine::Ref<UISpecialReward> offerTried_;
  Tally tally_;
};

}  // namespace game
