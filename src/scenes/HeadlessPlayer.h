#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "data/GameSceneLoad.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/UIDriver.h"
#include "engine/World.h"

namespace game {

// Plays the boot without a screen, with taps through the event system as a player's finger
// would: ticks both terms on the terms pop-up and confirms it, and touches the title prompt,
// as soon as each shows; it reports every step with its simulated time.
class HeadlessPlayer {
 public:
  using Printer = std::function<void(std::string_view line)>;

  HeadlessPlayer(engine::World& world, Printer print);
  ~HeadlessPlayer();
  HeadlessPlayer(const HeadlessPlayer&) = delete;
  HeadlessPlayer& operator=(const HeadlessPlayer&) = delete;

 private:
  void Step();
  // One tap; a tap that cannot land is reported once, then tried again each frame.
  void Tap(const engine::GameObject& node);
  void Print(std::string_view what) const;

  engine::World& world_;
  Printer print_;
  int system_ = 0;
  engine::ScopedSubscription sceneLoaded_;
  engine::UITapper tapper_;
  std::string lastMiss_;
  bool termsShown_ = false;
  bool stageHeld_ = false;
  bool inStage_ = false;
  // The title whose prompt was touched: one touch each.
  engine::Ref<GameSceneLoad> touched_;
};

}  // namespace game
