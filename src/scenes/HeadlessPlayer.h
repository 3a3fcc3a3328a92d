#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "data/GameSceneLoad.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"
#include "engine/World.h"

namespace game {

// Plays the boot without a screen: accepts the terms pop-up and touches the title prompt
// as soon as each shows, and reports every step with its simulated time.
class HeadlessPlayer {
 public:
  using Printer = std::function<void(std::string_view line)>;

  HeadlessPlayer(engine::World& world, Printer print);
  ~HeadlessPlayer();
  HeadlessPlayer(const HeadlessPlayer&) = delete;
  HeadlessPlayer& operator=(const HeadlessPlayer&) = delete;

 private:
  void Step();
  void Print(std::string_view what) const;

  engine::World& world_;
  Printer print_;
  int system_ = 0;
  engine::ScopedSubscription sceneLoaded_;
  static constexpr int kFinger = 0;
  bool termsShown_ = false;
  bool fingerDown_ = false;
  bool stageHeld_ = false;
  bool inStage_ = false;
  engine::Vector2 touchAt_;
  // The title whose prompt was touched: one touch each.
  engine::Ref<GameSceneLoad> touched_;
};

}  // namespace game
