#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "stage/characters/Character.h"
#include "stage/characters/TargetMove.h"

namespace figuretest {

// A work action for the queue tests: it takes the figure busy for some frames, then either
// frees it or hands it back with `back` and a 0.1 s pause, as the work actions of the game
// do; every start and end goes to the journal with the frame it happened in.
class Chore : public engine::Behaviour, public game::IAction {
 public:
  std::vector<std::string>* journal = nullptr;
  std::string tag = "chore";
  int frames = 2;
  game::Character_State busy = game::Character_State::cook;
  game::Character_State after = game::Character_State::idle;
  bool pause = false;  // the closing 0.1 s pause also when the figure is freed

  void SetPurpose(std::string what, game::Character_State s) {
    tag = std::move(what);
    busy = s;
  }

  engine::Routine Execute() override {
    auto* figure = GetComponent<game::Character>();
    Note("start");
    figure->state = busy;
    for (int i = 0; i < frames; ++i) co_await engine::NextFrame{};
    Note("end");
    figure->state = after;
    if (after == game::Character_State::back || pause) co_await engine::WaitForSeconds(0.1);
  }

 private:
  void Note(const char* what) {
    if (journal) {
      journal->push_back(tag + " " + what + " @" +
                         std::to_string(GetWorld().GetClock().FrameCount()));
    }
  }
};

// A fresh world with 0.05 s frames and figures on an open floor of cells (0, 0)..(9, 4).
class FigureTest : public ::testing::Test {
 protected:
  FigureTest() { world.GetClock().SetFrameDelta(0.05); }

  game::Character* MakeFigure(engine::Vector3 at, game::Character_Type type, float speed = 2.4f) {
    engine::GameObject* go = world.CreateGameObject("Figure");
    go->GetTransform().SetPosition(at);
    auto* figure = go->AddComponent<game::Character>();
    figure->type = type;
    auto* walk = go->AddComponent<game::TargetMove>();
    walk->moveSpeed = speed;
    walk->allowDiagonal = true;
    walk->dontCrossCorner = true;
    walk->SetCellBounds({0, 0}, {9, 4});
    walk->SetWallTest([this](int x, int y) { return IsWall(x, y); });
    return figure;
  }

  engine::Transform* Anchor(float x, float y) {
    engine::GameObject* go = world.CreateGameObject("Anchor");
    go->GetTransform().SetPosition({x, y, 0});
    return &go->GetTransform();
  }

  static game::TargetMove& Walk(game::Character* c) { return *c->GetTargetMove(); }
  static engine::Vector3 Pos(game::Character* c) { return c->GetTransform().Position(); }

  bool IsWall(int x, int y) const {
    for (auto [wx, wy] : walls) {
      if (wx == x && wy == y) return true;
    }
    return false;
  }

  // Ticks until the figure is idle with an empty queue, at most `limit` frames; returns the
  // frames taken, or -1.
  int TickUntilFree(game::Character* c, int limit = 600) {
    for (int i = 1; i <= limit; ++i) {
      world.Tick();
      if (c->state == game::Character_State::idle && c->GetActionCount() == 0) return i;
    }
    return -1;
  }

  engine::World world;
  std::vector<std::pair<int, int>> walls;
};

}  // namespace figuretest
