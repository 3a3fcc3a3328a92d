#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/AutoPlayer.h"
#include "core/CustomNumeric.h"
#include "engine/DateTime.h"
#include "engine/Event.h"
#include "engine/World.h"
#include "scenes/HeadlessPlayer.h"

namespace game {

class StageManager;

struct HeadlessRunOptions {
  using Printer = std::function<void(std::string_view line)>;
  // Simulated minutes of play on the stage, after the boot.
  double minutes = 5.0;
  // An empty data directory starts from the start save (past the tutorial) rather than as a
  // new player, whom the tutorial takes in hand.
  bool useStartSave = false;
  // The boot's taps and the auto-player's moves; without them nothing touches the screens.
  bool autoPlay = true;
  // The world's random seed and the clock's start; the real time when not given.
  std::optional<std::uint64_t> seed;
  std::optional<engine::DateTime> utcNow;
  // Where the report lines go; may be empty.
  Printer print;
};

// What a run came to, counted from the game's own events.
struct HeadlessReport {
  bool reachedStage = false;
  std::string scene;
  int guests = 0;
  int dishes = 0;
  // What the dishes paid and the tips collected.
  CustomNumeric earned;
  // What the auto-player's purchases cost.
  CustomNumeric spent;
  // The money when the stage opened and at the end.
  CustomNumeric startMoney;
  CustomNumeric endMoney;
  AutoPlayer::Tally moves;
};

// The game on the sample data with nobody at the screen: the boot played by HeadlessPlayer,
// the stage by AutoPlayer, on the simulated clock as fast as frames can be stepped. It
// counts guests, dishes and money from the stage's events.
class HeadlessSession {
 public:
  // Time the boot may take before the run gives up on reaching a stage.
  static constexpr double kBootSeconds = 60.0;
  // Time a tutorial step may take to light its first target and speak: step 0 waits for the
  // first guest's order first.
  static constexpr double kWordsSeconds = 60.0;
  // Time a new player may take to be played on to a tutorial step: the last one comes on the
  // seventh stage, about two simulated hours in.
  static constexpr double kTutorialSeconds = 4 * 3600.0;

  // Builds the world, writes the start save when asked and there is no save, and starts
  // the first scene. Throws what StartSave throws.
  explicit HeadlessSession(HeadlessRunOptions options);
  ~HeadlessSession();
  HeadlessSession(const HeadlessSession&) = delete;
  HeadlessSession& operator=(const HeadlessSession&) = delete;

  engine::World& GetWorld() { return *world_; }
  bool StartSaveWritten() const { return startSaveWritten_; }
  // The auto-player, when the run has one.
  AutoPlayer* GetAutoPlayer() { return player_ ? &*player_ : nullptr; }

  // Steps frames until a stage is open; false when none opened within kBootSeconds.
  bool Boot();
  // Plays on until the tutorial's step `step` has been played and its spotlight has closed in
  // on a target with its words shown, or on a target it waits to have tapped; then holds the
  // auto-player's finger back. A step that lights nothing (7, 11) holds once it has ended.
  // False, with the reason in `why`, when the step was not played within `seconds` (a player
  // caught up past it never plays it) or lit nothing in time.
  bool HoldAtTutorialStep(int step, double seconds = kTutorialSeconds, std::string* why = nullptr);
  // The spotlight's hole is fitted in screen pixels: fitted again for the screen as it is
  // now, for a picture taken at another size than the stage set.
  void RefitTutorialSpotlight();
  // Plays that many simulated minutes, a report line at the end of each.
  void Play(double minutes);
  HeadlessReport Report() const;
  // Quits as the game does, which saves.
  void Quit();

 private:
  void Print(std::string_view line) const;
  void WatchStage();
  CustomNumeric Money() const;

  HeadlessRunOptions options_;
  std::unique_ptr<engine::World> world_;
  std::optional<HeadlessPlayer> boot_;
  std::optional<AutoPlayer> player_;
  bool startSaveWritten_ = false;
  int watchSystem_ = 0;
  StageManager* watched_ = nullptr;
  engine::ScopedSubscription guestServed_;
  engine::ScopedSubscription dishServed_;
  HeadlessReport report_;
  CustomNumeric dishMoney_;
  // The saved tutorial step last seen; -1 before the player is loaded.
  int tutorialStep_ = -1;
  bool quit_ = false;
};

// Boots, plays options.minutes, prints the report and quits (saving); the report's last
// line is "served G guests and D dishes, earned M".
HeadlessReport RunHeadlessMinutes(HeadlessRunOptions options);

}  // namespace game
