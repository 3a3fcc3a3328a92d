/*
 * Builds the figures' animator controller once, on the first call, and hands the same read-only
 * object to every later caller. The states and transitions come from one table that pairs a flag
 * with the state it leads to, so adding a lead means adding its flag to the parameter list as
 * well.
 */
#include "stage/characters/CharacterAnimation.h"

namespace game {

std::shared_ptr<const engine::AnimatorController> CharacterAnimation::Controller() {
  static const std::shared_ptr<const engine::AnimatorController> controller = [] {
    auto c = std::make_shared<engine::AnimatorController>();
    c->name = "Character";
    for (const char* flag :
         {"Idle", "Idle_B", "IsWalking_F", "IsWalking_S", "IsBalloon_F", "IsCooking_B",
          "IsCooking_F", "IsCooking_S", "IsBalloon_B", "IsWalking_B"}) {
      c->parameters.push_back({flag});
    }
    auto state = [&](const char* name) {
      c->states.push_back({.name = name, .length = 1.0f, .loop = true});
    };
    // The first flag that holds wins, from whatever state the figure is in.
    struct FlagState {
      const char* flag;
      const char* to;
    };
    // Row order is priority: with IsWalking_F and Idle both set, the figure walks, because the
    // walk row comes first.
    const FlagState leads[] = {
        {"IsWalking_F", "walk"},         {"IsWalking_S", "walk_side"},
        {"IsWalking_B", "walk_back"},    {"IsBalloon_F", "balloon"},
        {"IsBalloon_B", "balloon_back"}, {"IsCooking_F", "cook_front"},
        {"IsCooking_S", "cook_side"},    {"IsCooking_B", "cook_back"},
        {"Idle_B", "idle_back"},         {"Idle", "idle"},
    };
    // Added ahead of the loop, which skips it so that the state exists only once.
    state("idle");
    for (const FlagState& l : leads) {
      if (std::string_view(l.to) != "idle") state(l.to);
      c->transitions.push_back({.from = "", .to = l.to, .conditions = {{l.flag, true}}});
    }
    state("sleeping");
    // No flag is involved here: the time spent in idle is the sole trigger.
    c->transitions.push_back(
        {.from = "idle", .to = "sleeping", .hasExitTime = true, .exitTime = kSleepSeconds});
    c->defaultState = "idle";
    return c;
  }();
  return controller;
}

}  // namespace game
