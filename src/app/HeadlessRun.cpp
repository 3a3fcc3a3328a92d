#include "app/HeadlessRun.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/StartSave.h"
#include "data/DataManager.h"
#include "engine/FramePhase.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "scenes/GameScenes.h"
#include "stage/KitchenFood.h"
#include "stage/StageManager.h"
#include "tutorial/CustomUnmask.h"
#include "tutorial/TutorialManager.h"

namespace game {

HeadlessSession::HeadlessSession(HeadlessRunOptions options) : options_(std::move(options)) {
  world_ = std::make_unique<engine::World>();
  if (options_.utcNow) world_->GetClock().SetUtcNow(*options_.utcNow);
  world_->GetRandom().Seed(
      options_.seed.value_or(static_cast<std::uint64_t>(world_->GetClock().UtcNow().Ticks())));
  RegisterGameScenes(*world_);
  // Written before the first scene, whose data manager reads the save when it wakes.
  if (options_.useStartSave) {
    startSaveWritten_ = StartSave::WriteIfNoSave(world_->GetClock().UtcNow());
    if (startSaveWritten_) Print("no save yet: starting from the start save");
  }
  auto print = [this](std::string_view line) { Print(line); };
  if (options_.autoPlay) {
    boot_.emplace(*world_, print);
    player_.emplace(*world_, print);
  }
  watchSystem_ = world_->AddSystem(engine::FramePhase::Input, [this] { WatchStage(); });
  engine::Screen::SetResolution(540, 960, false);
  world_->LoadScene(std::string(kFirstScene));
}

HeadlessSession::~HeadlessSession() {
  guestServed_.Reset();
  dishServed_.Reset();
  world_->RemoveSystem(watchSystem_);
  player_.reset();
  boot_.reset();
  world_.reset();
}

void HeadlessSession::Print(std::string_view line) const {
  if (options_.print) options_.print(line);
}

CustomNumeric HeadlessSession::Money() const {
  DataManager* data = DataManager::CheckInstance();
  if (data == nullptr || !data->all_data.user) return {};
  return *data->GetUserDollarData();
}

// The saved tutorial step is told as it moves on. The stage manager lives with its scene: a
// new stage brings new events to follow.
void HeadlessSession::WatchStage() {
  if (DataManager* data = DataManager::CheckInstance(); data != nullptr && data->all_data.user) {
    const int step = data->GetTutorialStep();
    if (step != tutorialStep_) {
      // The first reading is where the player starts, not a step taken.
      if (tutorialStep_ >= 0) {
        Print(
            fmt::format("[{:7.2f} s] tutorial step {} saved", world_->GetClock().RealTime(), step));
      }
      tutorialStep_ = step;
    }
  }
  StageManager* stage = StageManager::CheckInstance();
  if (stage == watched_) return;
  watched_ = stage;
  guestServed_.Reset();
  dishServed_.Reset();
  if (stage == nullptr || !stage->IsSetUp()) return;
  guestServed_ = stage->GuestServed.Add([this](Character*) { ++report_.guests; });
  dishServed_ = stage->DishServed.Add([this](const CustomNumeric& paid) {
    ++report_.dishes;
    dishMoney_ = dishMoney_ + paid;
  });
  if (!report_.reachedStage) {
    report_.reachedStage = true;
    report_.startMoney = Money();
  }
}

bool HeadlessSession::Boot() {
  const double end = world_->GetClock().RealTime() + kBootSeconds;
  while (!report_.reachedStage && world_->GetClock().RealTime() < end) world_->Tick();
  if (!report_.reachedStage) {
    Print(fmt::format("no stage opened within {} simulated seconds", kBootSeconds));
    return false;
  }
  report_.scene = world_->ActiveSceneName();
  Print(fmt::format("playing \"{}\" with money {}", report_.scene, report_.startMoney.ToString()));
  return true;
}

void HeadlessSession::Play(double minutes) {
  const int whole = static_cast<int>(std::floor(minutes));
  for (int m = 1; m <= whole; ++m) {
    const int guests = report_.guests;
    const int dishes = report_.dishes;
    world_->Advance(60.0);
    Print(fmt::format("minute {}: served {} guests and {} dishes, money {}", m,
                      report_.guests - guests, report_.dishes - dishes, Money().ToString()));
  }
  if (const double rest = minutes - whole; rest > 0) world_->Advance(rest * 60.0);
}

bool HeadlessSession::HoldAtTutorialStep(int step, double seconds, std::string* why) {
  auto fail = [&](std::string text) {
    if (why != nullptr) *why = std::move(text);
    return false;
  };
  // The stage scene's manager keeps the steps it started.
  auto played = [step] {
    const TutorialManager* t = TutorialManager::CheckInstance();
    return t != nullptr &&
           std::find(t->playedSteps.begin(), t->playedSteps.end(), step) != t->playedSteps.end();
  };
  auto running = [] {
    const TutorialManager* t = TutorialManager::CheckInstance();
    return t != nullptr && t->IsRunningTutorial();
  };
  // The hole has closed in, and the step speaks or waits for the lit target's tap. A
  // single-line bubble takes no tap, so it is its being shown that counts, not its waiting.
  // The script writes its words in the frame after the hole has closed in: a target lit
  // without words counts from its second frame.
  int wordless = 0;
  auto lit = [&wordless] {
    const TutorialManager* t = TutorialManager::CheckInstance();
    const CustomUnmask* mask = t != nullptr ? t->customUnmask.Get() : nullptr;
    if (mask == nullptr || !t->IsRunningTutorial() || !mask->GetGameObject().ActiveInHierarchy() ||
        !mask->isMoveEnd) {
      wordless = 0;
      return false;
    }
    if (t->WordsShown()) return true;
    wordless = t->LitTarget() != nullptr ? wordless + 1 : 0;
    return wordless > 1;
  };
  const double end = world_->GetClock().RealTime() + seconds;
  while (!played() && world_->GetClock().RealTime() < end) world_->Tick();
  if (!played()) {
    return fail(fmt::format("tutorial step {} was not played within {} simulated minutes", step,
                            seconds / 60));
  }
  // Checked between frames, so the finger never gets to tap the step's first words away.
  if (player_) player_->paused = true;
  const double settle = world_->GetClock().RealTime() + kWordsSeconds;
  bool held = false;
  while (running() && !(held = lit()) && world_->GetClock().RealTime() < settle) {
    world_->Tick();
  }
  // A step that ends in its first segment (7, 11) lights nothing: the stage after it is what
  // it leaves; step 15 hands over to 16 there, whose spotlight is waited for above.
  if (held || !running()) return true;
  return fail(fmt::format("tutorial step {} runs but lit nothing within {} simulated seconds", step,
                          kWordsSeconds));
}

void HeadlessSession::RefitTutorialSpotlight() {
  world_->Tick();
  TutorialManager* t = TutorialManager::CheckInstance();
  CustomUnmask* mask = t != nullptr ? t->customUnmask.Get() : nullptr;
  if (mask == nullptr || !mask->GetGameObject().ActiveInHierarchy()) return;
  mask->Refit();
  // The finger stands at the hole's top edge, which the new screen size has moved too.
  engine::RectTransform* finger = t->guideFinger.Get();
  if (finger != nullptr && finger->GetGameObject().ActiveSelf()) {
    t->SetGuideTarget(&mask->GetTransform(), true);
  }
}

HeadlessReport HeadlessSession::Report() const {
  HeadlessReport r = report_;
  r.moves = player_ ? player_->GetTally() : AutoPlayer::Tally{};
  r.earned = dishMoney_ + r.moves.tipMoney;
  r.spent = r.moves.spent;
  r.endMoney = Money();
  if (r.scene.empty()) r.scene = world_->ActiveSceneName();
  return r;
}

void HeadlessSession::Quit() {
  if (quit_) return;
  quit_ = true;
  world_->Quit();
}

HeadlessReport RunHeadlessMinutes(HeadlessRunOptions options) {
  HeadlessRunOptions::Printer print = options.print;
  const double minutes = options.minutes;
  HeadlessSession session(std::move(options));
  if (session.Boot()) session.Play(minutes);
  HeadlessReport report = session.Report();
  session.Quit();
  if (print) {
    const AutoPlayer::Tally& t = report.moves;
    print(
        fmt::format("spent {}: learned {} dishes, levelled dishes {} times, bought {} "
                    "upgrades; collected {} tips; cleared {} stages; money {}",
                    report.spent.ToString(), t.learned, t.levelled, t.upgrades, t.tips, t.clears,
                    report.endMoney.ToString()));
    engine::World& world = session.GetWorld();
    print(fmt::format("scene \"{}\": {} frames, {:.2f} simulated seconds", world.ActiveSceneName(),
                      world.GetClock().FrameCount(), world.GetClock().RealTime()));
    print(fmt::format("served {} guests and {} dishes, earned {}", report.guests, report.dishes,
                      report.earned.ToString()));
  }
  return report;
}

}  // namespace game
