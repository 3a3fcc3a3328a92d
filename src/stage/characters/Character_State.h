#pragma once

namespace game {

// What a figure is doing; only `idle` lets its action queue start the next action.
enum class Character_State : int {
  idle = 0,
  move = 1,
  order = 2,
  cook = 3,
  trans = 4,
  sleep = 5,  // never entered
  wait = 6,   // never entered
  back = 7,   // a job just ended; the next decision step sends the figure to a rest spot
  idleMove = 8,
};

}  // namespace game
