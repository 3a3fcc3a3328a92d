#pragma once

#include <gtest/gtest.h>

#include <functional>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "connection/ServerManager.h"
#include "data/DataManagerHarness.h"
#include "data/GameSceneLoad.h"
#include "data/LanguageData.h"
#include "data/RBusinessTrip.h"
#include "data/SceneLoad.h"
#include "data/StageSceneLoad.h"
#include "engine/FakeAudio.h"
#include "engine/InputDriver.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/UIDriver.h"
#include "scenes/GameScenes.h"
#include "scenes/HeadlessPlayer.h"
#include "stage/StageManager.h"

namespace game::testing {

using engine::DateTime;
using engine::TimeSpan;

struct SceneVisit {
  std::string name;
  double at;
};

// The game as the executable wires it, on recording services and the simulated clock.
class BootScenario : public ::testing::Test {
 protected:
  BootScenario() { engine::Services::SetAudio(audio); }

  void Boot(DateTime utcNow = DataManagerHarness::Morning()) {
    engine::World& world = h.NewWorld(utcNow);
    RegisterGameScenes(world);
    loaded_ = world.SceneLoaded.Add([this](const std::string& name) {
      visits.push_back({name, h.world->GetClock().RealTime()});
    });
    engine::Screen::SetResolution(1080, 1920, true);
    world.LoadScene(std::string(kFirstScene));
  }

  // A finger on the middle of the screen, lifted the next frame.
  void TapScreen() const { engine::InputDriver(*h.world).Tap({540, 960}); }

  // Ticks until the condition holds; false when it still does not after `seconds`.
  bool RunUntil(const std::function<bool()>& done, double seconds = 10.0) {
    const double end = Now() + seconds;
    while (!done()) {
      if (Now() > end) return false;
      h.world->Tick();
    }
    return true;
  }

  double Now() const { return h.world->GetClock().RealTime(); }
  std::string Scene() const { return h.world->ActiveSceneName(); }
  std::vector<std::string> SceneNames() const {
    std::vector<std::string> names;
    for (const auto& v : visits) names.push_back(v.name);
    return names;
  }
  SceneLoad* Flow() const { return SceneLoad::CheckInstance(); }
  GameSceneLoad* Title() const { return h.world->FindObjectOfType<GameSceneLoad>(); }
  bool PromptShown() const { return Title() != nullptr && Title()->IsPromptShown(); }
  // Ticks both terms and confirms, with taps on what the pop-up shows.
  void AcceptTerms() const {
    engine::UIDriver ui(*h.world);
    ui.TapText(LanguageData::LoadStr("terms_of_use"));
    ui.TapText(LanguageData::LoadStr("the_personal_info"));
    ui.TapText(LanguageData::LoadStr("check"));
  }

  // A player on location 2, stage 3, last seen an hour before the morning of the run.
  void WriteSavedPlayer(bool termsAccepted) {
    All_Data data;
    data.user = std::make_shared<User_Data>();
    data.user->localNum = 2;
    data.user->stageNum = 3;
    data.user->tutorialStep = 20;
    data.user->currentMoney = std::make_shared<CustomNumeric>();
    // Its first dish learned: a menu of one unlearned dish would be entered as a new stage.
    auto dish = std::make_shared<Food_Data>();
    dish->stageNum = 3;
    dish->foodNum = 13;
    dish->foodLevel = 1;
    dish->isLearn = true;
    data.user->listFoodData->push_back(dish);
    data.user->lastActiveTime = DataManagerHarness::Morning() - TimeSpan::FromHours(1);
    if (termsAccepted) data.user->confirmTime = DateTime(2026, 1, 5);
    data.option = std::make_shared<Option_Data>();
    h.WriteSave(data);
  }

  DataManagerHarness h;
  std::shared_ptr<engine::FakeAudio> audio = std::make_shared<engine::FakeAudio>();
  std::vector<SceneVisit> visits;

 private:
  engine::ScopedSubscription loaded_;
};

}  // namespace game::testing
