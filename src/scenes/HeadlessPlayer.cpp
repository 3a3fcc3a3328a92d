#include "scenes/HeadlessPlayer.h"

#include <fmt/format.h>

#include <utility>

#include "data/GameSceneLoad.h"
#include "data/SceneLoad.h"
#include "engine/FramePhase.h"
#include "ui/common/PopupButton.h"
#include "ui/common/PopupGameService.h"

namespace game {

HeadlessPlayer::HeadlessPlayer(engine::World& world, Printer print)
    : world_(world), print_(std::move(print)), tapper_(world) {
  sceneLoaded_ = world_.SceneLoaded.Add([this](const std::string& name) {
    Print(fmt::format("scene \"{}\" loaded", name));
    if (name.rfind("Stage_", 0) == 0) inStage_ = true;
  });
  // In the input phase, ahead of the touches it reports.
  system_ = world_.AddSystem(engine::FramePhase::Input, [this] { Step(); });
}

HeadlessPlayer::~HeadlessPlayer() {
  world_.RemoveSystem(system_);
}

void HeadlessPlayer::Step() {
  tapper_.Step();
  // Once in a stage the boot is over, and the scans below would only cost frame time.
  if (inStage_) return;

  auto* terms = world_.FindObjectOfType<PopupGameService>();
  if (terms != nullptr && !termsShown_) {
    termsShown_ = true;
    Print("terms pop-up shown; accepting");
  }
  if (terms == nullptr) termsShown_ = false;
  if (terms != nullptr && !tapper_.Busy()) {
    const bool ticked = terms->_isCheck1 && terms->_isCheck2;
    if (PopupButton* next = ticked ? terms->btnConfirm.Get() : terms->btnAllCheck.Get()) {
      Tap(next->GetGameObject());
    }
  }

  SceneLoad* scenes = SceneLoad::CheckInstance();
  const bool held = scenes != nullptr && scenes->IsReadyToStart();
  if (held && !stageHeld_ && scenes->_localStage) {
    Print(fmt::format("stage scene \"{}\" held at 90 %",
                      SceneLoad::StageSceneName(*scenes->_localStage)));
  }
  stageHeld_ = held;

  auto* title = world_.FindObjectOfType<GameSceneLoad>();
  if (title != nullptr && title->IsPromptShown() && touched_.Get() != title && !tapper_.Busy()) {
    touched_ = title;
    Print(fmt::format("touch prompt \"{}\" shown; touching", title->ment->GetText()));
    Tap(title->anyTouch->GetGameObject());
  }
}

void HeadlessPlayer::Tap(const engine::GameObject& node) {
  std::string why;
  if (tapper_.Tap(node, &why)) {
    lastMiss_.clear();
    return;
  }
  if (why != lastMiss_) Print("cannot tap yet: " + why);
  lastMiss_ = why;
}

void HeadlessPlayer::Print(std::string_view what) const {
  print_(fmt::format("[{:7.2f} s] {}", world_.GetClock().RealTime(), what));
}

}  // namespace game
