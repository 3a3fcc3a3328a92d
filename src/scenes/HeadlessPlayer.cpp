#include "scenes/HeadlessPlayer.h"

#include <fmt/format.h>

#include <utility>

#include "data/GameSceneLoad.h"
#include "engine/FramePhase.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "ui/PopupGameService.h"

namespace game {

HeadlessPlayer::HeadlessPlayer(engine::World& world, Printer print)
    : world_(world), print_(std::move(print)) {
  sceneLoaded_ = world_.SceneLoaded.Add(
      [this](const std::string& name) { Print(fmt::format("scene \"{}\" loaded", name)); });
  // In the input phase, ahead of the touches it reports.
  system_ = world_.AddSystem(engine::FramePhase::Input, [this] { Step(); });
}

HeadlessPlayer::~HeadlessPlayer() {
  world_.RemoveSystem(system_);
}

void HeadlessPlayer::Step() {
  if (fingerDown_) {
    engine::Input::ReportTouchUp(kFinger, touchAt_);
    fingerDown_ = false;
  }

  auto* terms = world_.FindObjectOfType<PopupGameService>();
  if (terms != nullptr && !termsShown_) {
    termsShown_ = true;
    Print("terms pop-up shown; accepting");
    terms->OnClickConfirm();
  }
  if (terms == nullptr) termsShown_ = false;

  auto* title = world_.FindObjectOfType<GameSceneLoad>();
  if (title != nullptr && title->IsPromptShown() && touched_.Get() != title) {
    touched_ = title;
    Print(fmt::format("touch prompt \"{}\" shown; touching", title->ment->GetText()));
    // A tap in the middle of the screen: down now, up the next frame.
    touchAt_ = {engine::Screen::Width() / 2.0f, engine::Screen::Height() / 2.0f};
    engine::Input::ReportTouchDown(kFinger, touchAt_);
    fingerDown_ = true;
  }
}

void HeadlessPlayer::Print(std::string_view what) const {
  print_(fmt::format("[{:7.2f} s] {}", world_.GetClock().RealTime(), what));
}

}  // namespace game
