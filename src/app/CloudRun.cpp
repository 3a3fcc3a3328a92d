/*
 * Signs in, saves and loads by tapping through the options screen, and judges each result by what
 * then shows on screen or in the login state. The three follow one path: wait until the server
 * manager is no longer busy, open the options if they are hidden, tap a button, confirm its
 * pop-up, and poll a condition frame by frame. That polling stops game time, except while a loaded
 * save rebuilds the stage. Saving and loading refuse to start unless the game is connected, so a
 * sign-in has to come first.
 */
#include "app/CloudRun.h"

#include <fmt/format.h>

#include <chrono>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "connection/ServerManager.h"
#include "data/DataManager.h"
#include "data/LanguageData.h"
#include "engine/GameObject.h"
#include "engine/UIDriver.h"
#include "engine/UIFinder.h"
#include "engine/World.h"
#include "netlib/app/Sync.h"
#include "stage/StageManager.h"
#include "ui/common/CommonPopupBase.h"
#include "ui/option/UIAccountPrompt.h"

namespace game {

namespace {

// Filters out a sync object that is being destroyed or not yet initialised, so callers need only a
// null check.
App::Sync* LiveSync(engine::World& world) {
  App::Sync* sync = world.FindObjectOfType<App::Sync>(true);
  return sync != nullptr && !sync->IsDestroying() && sync->IsInit() ? sync : nullptr;
}

// The login flag alone is not enough: a connect may still be under way, or the sync object may not
// have completed its login.
bool IsConnected(engine::World& world) {
  ServerManager* server = ServerManager::CheckInstance();
  App::Sync* sync = LiveSync(world);
  return server != nullptr && server->isLogin && !server->IsConnecting() && sync != nullptr &&
         sync->IsLoginCompleted();
}

// A node that exists under a hidden parent counts as not shown, and so does a path that finds
// nothing.
bool Shown(engine::World& world, std::string_view path) {
  engine::GameObject* node = engine::UIFinder::FindPath(world, path);
  return node != nullptr && node->ActiveInHierarchy();
}

}  // namespace

void CloudRun::TapToOptions(engine::World& world, bool prompt) {
  engine::UIDriver ui(world);
  ui.Tap("UIMain/Option");
  world.Tick(2);
  if (!prompt) return;
  UIAccountPrompt* ask = world.FindObjectOfType<UIAccountPrompt>(true);
  if (ask == nullptr) throw std::runtime_error("no account prompt");
  // Left open: nobody answers it in a picture.
  (void)ask->Ask();
  ask->Type("mia");
  world.Tick(2);
}

CloudRun::CloudRun(engine::World& world, Printer print) : world_(world), print_(std::move(print)) {}

void CloudRun::Print(std::string_view line) const {
  if (print_) print_(line);
}

// The condition is tested once before any frame, so one already met costs no tick. The result is
// false only when the time ran out first.
bool CloudRun::WaitFor(const std::function<bool()>& done, double scale) {
  engine::Clock& clock = world_.GetClock();
  const double before = clock.TimeScale();
  // Held still, the restaurant earns nothing while the services answer, so what was saved is
  // what the run leaves.
  clock.SetTimeScale(scale);
  // The limit uses the steady clock because simulated time may stand still here: 30 seconds become
  // 30000 real milliseconds.
  const auto end = std::chrono::steady_clock::now() +
                   std::chrono::milliseconds(static_cast<int>(kWaitSeconds * 1000));
  bool ok = done();
  while (!ok && std::chrono::steady_clock::now() < end) {
    world_.Tick();
    ok = done();
    if (!ok) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Puts back the scale found on entry, not a fixed 1, whether the wait succeeded or timed out.
  clock.SetTimeScale(before);
  return ok;
}

// Turns the driver's exception into a printed line and false, so that steps can be chained with &&
// and stop at the first failure.
bool CloudRun::Tap(std::string_view path) {
  try {
    engine::UIDriver(world_).Tap(path);
    return true;
  } catch (const std::exception& e) {
    Print(fmt::format("cannot tap {}: {}", path, e.what()));
    return false;
  }
}

bool CloudRun::OpenOptions() {
  if (Shown(world_, "UIOption")) return true;
  return Tap("UIMain/Option") && WaitFor([this] { return Shown(world_, "UIOption"); });
}

void CloudRun::CloseOptions() {
  if (Shown(world_, "UIOption")) Tap("UIOption/pn/btnClose");
}

bool CloudRun::SignIn() {
  ServerManager* server = ServerManager::getInstance();
  // A stored sign-in connects by itself at start: the login button would sign it out.
  WaitFor([&] { return !server->IsBusy(); });
  if (IsConnected(world_)) {
    Print("signed in already");
    return true;
  }
  if (!OpenOptions()) return false;
  if (!Tap("UIOption/pn/btnLogin")) return false;
  if (!WaitFor([this] { return Shown(world_, "popupLogin"); })) {
    Print("sign-in failed: the sign-in pop-up did not open");
    return false;
  }
  if (!Tap("popupLogin/buttonConfirm")) return false;
  // Over when connected, or when the sign-in or its connect gave up (the pop-up's spinner is
  // gone and nobody is connecting).
  const bool ended = WaitFor([&] {
    if (IsConnected(world_)) return true;
    CommonPopupBase* box = CommonPopupBase::CheckInstance();
    return (box != nullptr && box->IsShown()) ||
           (!server->IsConnecting() && !server->isLogin && !Shown(world_, "Throbber"));
  });
  if (!ended || !IsConnected(world_)) {
    Print(fmt::format("sign-in failed{}", ended ? "" : ": no answer in time"));
    return false;
  }
  DataManager* data = DataManager::CheckInstance();
  Print(fmt::format("signed in as {} with {} gems", data != nullptr ? data->GetUserId() : "?",
                    data != nullptr ? data->GetCurrentGem() : 0));
  CloseOptions();
  return true;
}

bool CloudRun::Connected() {
  ServerManager* server = ServerManager::getInstance();
  // The wait's result is not needed, since the connection test that follows decides either way.
  WaitFor([&] { return !server->IsBusy(); });
  return IsConnected(world_);
}

bool CloudRun::Save() {
  if (!Connected()) {
    Print("cloud save failed: not signed in");
    return false;
  }
  if (!OpenOptions()) return false;
  if (!Tap("UIOption/pn/btnSave") || !WaitFor([this] { return Shown(world_, "popupSave"); }) ||
      !Tap("popupSave/buttonConfirm")) {
    return false;
  }
  // The text is looked up by key, so the search matches the wording the language data gives.
  const std::string notice = LanguageData::LoadStr("save_ment_3");
  const bool saved = WaitFor([&] { return engine::UIDriver(world_).Shows(notice); });
  if (!saved) {
    Print("cloud save failed: no save notice");
    return false;
  }
  Print("cloud save sent");
  return true;
}

bool CloudRun::Load() {
  if (!Connected()) {
    Print("cloud load failed: not signed in");
    return false;
  }
  DataManager* data = DataManager::CheckInstance();
  const std::optional<std::string> copy =
      data != nullptr ? data->GetServerInGameData() : std::nullopt;
  // A missing, empty or "{}" copy is refused before any screen is opened, leaving the running
  // stage as it is.
  if (!copy || copy->empty() || *copy == "{}") {
    Print("cloud load failed: the server holds no save");
    return false;
  }
  if (!OpenOptions()) return false;
  // Taken before the confirming tap: it reads null once the old stage manager is gone, which lets
  // the wait tell the rebuilt stage from the old one.
  const engine::Ref<StageManager> before(StageManager::CheckInstance());
  if (!Tap("UIOption/pn/btnLoad") || !WaitFor([this] { return Shown(world_, "popupLoad"); }) ||
      !Tap("popupLoad/buttonConfirm")) {
    return false;
  }
  // The stage scene is built again on the loaded save, at the game's own pace.
  const bool reloaded = WaitFor(
      [&] {
        StageManager* now = StageManager::CheckInstance();
        return before.Get() == nullptr && now != nullptr && now->IsSetUp();
      },
      1);
  if (!reloaded) {
    Print("cloud load failed: the stage did not open again");
    return false;
  }
  Print("cloud save loaded");
  return true;
}

}  // namespace game
