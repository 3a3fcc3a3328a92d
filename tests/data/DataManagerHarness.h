#pragma once

#include <functional>
#include <memory>
#include <string>

#include "data/DataManager.h"
#include "data/SaveEnvironment.h"
#include "data/SaveJson.h"
#include "data/SceneLoad.h"
#include "data/XmlLoader.h"
#include "engine/Assets.h"
#include "engine/AtomicFile.h"
#include "engine/Camera.h"
#include "engine/DataDirectory.h"
#include "engine/DateTime.h"
#include "engine/FakeAnalytics.h"
#include "engine/FakeDevice.h"
#include "engine/FakeNotifications.h"
#include "engine/FakeSettings.h"
#include "engine/GameObject.h"
#include "engine/InputDriver.h"
#include "engine/Services.h"
#include "engine/TempDir.h"
#include "engine/World.h"
#include "ui/common/CommonPopupBase.h"
#include "ui/common/PopupGameService.h"
#include "ui/common/UIBuild.h"

namespace game::testing {

// A fresh data directory and recording platform services for one test, and worlds booted
// the way the first scene holds the data manager: the inactive terms pop-up, the scene
// flow, the message box, then the table loader and the data manager on one object.
class DataManagerHarness {
 public:
  // 2026-03-10 08:00 UTC, a Tuesday.
  static engine::DateTime Morning() {
    return engine::DateTime(2026, 3, 10, 8, 0, 0, engine::DateTimeKind::Utc);
  }

  explicit DataManagerHarness(bool fakeSettings = true) : fakeSettings_(fakeSettings) {
    savedZone_ = engine::DateTime::GetLocalZone();
    engine::DateTime::SetLocalOffset(engine::TimeSpan::Zero);
    InstallServices();
  }
  ~DataManagerHarness() {
    world.reset();
    engine::AtomicFile::SetFaultHookForTesting({});
    SaveEnvironment::SetClock({});
    SaveEnvironment::SetCulture({});
    engine::Services::Reset();
    engine::Assets::ResetRoot();
    engine::DateTime::SetLocalZone(savedZone_);
  }
  DataManagerHarness(const DataManagerHarness&) = delete;
  DataManagerHarness& operator=(const DataManagerHarness&) = delete;

  // Services as after an app restart: stored settings kept (in memory, or re-read from the
  // data directory when they are the real ones), fresh recorders.
  void InstallServices() {
    engine::Services::Reset();
    engine::Assets::ResetRoot();
    engine::Services::SetDataDirectory(dir.Path());
    if (fakeSettings_) {
      if (!settings) settings = std::make_shared<engine::FakeSettings>();
      engine::Services::SetSettings(settings);
    }
    analytics = std::make_shared<engine::FakeAnalytics>();
    notifications = std::make_shared<engine::FakeNotifications>();
    device = std::make_shared<engine::FakeDevice>();
    engine::Services::SetAnalytics(analytics);
    engine::Services::SetNotifications(notifications);
    engine::Services::SetDevice(device);
  }

  engine::World& NewWorld(engine::DateTime utcNow = Morning()) {
    world.reset();
    world = std::make_unique<engine::World>();
    world->GetClock().SetUtcNow(utcNow);
    return *world;
  }

  DataManager* Boot() {
    engine::Canvas* canvas = ui::ScreenCanvas(*world, "PersistentCanvas", 100);
    BuildPopupGameService(canvas->GetTransform());
    world->CreateGameObject("SceneLoad")->AddComponent<SceneLoad>();
    BuildCommonPopupBase(*world);
    engine::GameObject* managers = world->CreateGameObject("DataManager");
    managers->AddComponent<XmlLoader>();
    return managers->AddComponent<DataManager>();
  }

  // A new world at `utcNow`, booted.
  DataManager* Start(engine::DateTime utcNow = Morning()) {
    NewWorld(utcNow);
    return Boot();
  }

  bool TermsPopupShown() const {
    auto* popup = world->FindObjectOfType<PopupGameService>(true);
    return popup != nullptr && popup->GetGameObject().ActiveInHierarchy();
  }
  SceneLoad* Scenes() const { return SceneLoad::CheckInstance(); }
  CommonPopupBase* MessageBox() const { return CommonPopupBase::CheckInstance(); }
  PopupGameService* TermsPopup() const { return world->FindObjectOfType<PopupGameService>(true); }

  // The save file's raw text; empty when there is none.
  std::string SaveFileText() const {
    return engine::Services::GetData().ReadText(DataManager::kSaveFile).value_or("");
  }
  All_Data SavedTree() const { return DataManager::DecodeSave(SaveFileText()); }
  std::string SavedJson() const { return SaveJson::ToJson(SavedTree()); }
  void WriteSave(const All_Data& data) const {
    engine::Services::GetData().WriteText(DataManager::kSaveFile, DataManager::EncodeSave(data));
  }

  // Frames of the default length until `done` holds or `seconds` have run.
  bool RunUntil(const std::function<bool()>& done, double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 60) {
      if (done()) return true;
      world->Tick(1);
    }
    return done();
  }

  // A tap on the screen where a world object stands, through the event system.
  // Floor tests look at the floor under a fixed camera, where the HUD's buttons cover parts
  // of it (a player drags the camera); the HUD has tests of its own.
  void HideHud() const {
    if (engine::GameObject* hud = world->Find("MainCanvas")) hud->SetActive(false);
  }

  void TapOn(const engine::Transform& at) const {
    engine::Vector3 p = engine::Camera::Main()->WorldToScreenPoint(at.Position());
    engine::InputDriver(*world).Tap({p.x, p.y});
  }

  engine::testing::TempDir dir;
  std::shared_ptr<engine::FakeSettings> settings;
  std::shared_ptr<engine::FakeAnalytics> analytics;
  std::shared_ptr<engine::FakeNotifications> notifications;
  std::shared_ptr<engine::FakeDevice> device;
  std::unique_ptr<engine::World> world;

 private:
  bool fakeSettings_;
  engine::DateTime::LocalZone savedZone_;
};

}  // namespace game::testing
