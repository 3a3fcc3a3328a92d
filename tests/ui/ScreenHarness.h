#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/DataManagerHarness.h"
#include "engine/Canvas.h"
#include "engine/Component.h"
#include "engine/FakeAudio.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Screen.h"
#include "engine/Services.h"
#include "engine/Text.h"
#include "engine/UIDriver.h"
#include "scenes/GameScenes.h"
#include "tutorial/TutorialManager.h"
#include "ui/common/CommonPopupBase.h"
#include "ui/common/UIBuild.h"
#include "ui/common/UIMenuButton.h"
#include "ui/package/PopupPackageAlert.h"
#include "ui/package/PopupPackageResult.h"
#include "ui/package/UIPackageInfo.h"

// Reading screens as a player reads them, for tests that drive them with engine::UIDriver.
namespace game::testing {

// What the first label at or under `holder` shows; empty when it is hidden or has none.
inline std::string ShownText(const engine::Component* holder) {
  if (holder == nullptr || !holder->GetGameObject().ActiveInHierarchy()) return {};
  const auto* label = holder->GetGameObject().GetComponentInChildren<engine::Text>();
  return label != nullptr ? label->GetText() : std::string();
}

inline bool Shown(const engine::Component* part) {
  return part != nullptr && part->GetGameObject().ActiveInHierarchy();
}

// The message box's parts as shown now.
struct BoxView {
  const CommonPopupBase& box;

  std::string Title() const { return ShownText(box.title.Get()); }
  std::string MainText() const { return ShownText(box.mainTextPanel.Get()); }
  std::string SubText() const { return ShownText(box.subTextPanel.Get()); }
  std::string Confirm() const { return ShownText(box.buttonConfirm.Get()); }
  // The title picture's path; empty when none is shown.
  std::string TitleImage() const {
    const engine::Image* image = box.imgTitle.Get();
    return Shown(image) && image->GetSprite() ? image->GetSprite()->path : std::string();
  }
  bool CloseShown() const { return Shown(box.buttonClose.Get()); }
};

// The message box's only button tapped, as a player puts a notice away.
inline void CloseMessageBox(engine::World& world) {
  CommonPopupBase* box = CommonPopupBase::CheckInstance();
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(box->IsShown());
  engine::UIDriver finger(world);
  finger.Tap(box->buttonConfirm->GetGameObject());
  finger.Advance(0.1);
}

// A purchase's result, and the alert its confirm leads to, put away.
inline void DismissPurchaseResult(engine::World& world, const UIPackageInfo& info) {
  ASSERT_TRUE(Shown(info.resultPopup.Get()));
  engine::UIDriver finger(world);
  finger.Tap(info.resultPopup->buttonConfirm->GetGameObject());
  ASSERT_TRUE(Shown(info.alertPopup.Get()));
  finger.Tap(info.alertPopup->buttonClose->GetGameObject());
  finger.Advance(0.1);
  EXPECT_FALSE(info.CheckActiveUI());
}

// A fresh world on a 1080 x 1920 screen with the first scene's sound manager on recording
// audio, a canvas above every other for the widgets under test, and a UI driver. The data
// manager, the tutorial manager and the message box come on demand.
class ScreenTest : public ::testing::Test {
 protected:
  static constexpr int kTestCanvasOrder = 300;

  ScreenTest() { Reset(); }

  // Starts over in a fresh world (for tables of cases).
  void Reset() {
    engine::Services::SetAudio(audio);
    h.NewWorld();
    data = nullptr;
    engine::Screen::SetResolution(1080, 1920, true);
    BuildSoundManager(*h.world);
    canvas = ui::ScreenCanvas(*h.world, "TestCanvas", kTestCanvasOrder);
  }

  // A new player's data manager; its terms pop-up is put away.
  DataManager* StartData() {
    data = h.Boot();
    // No title to go to: the scene flow stays put.
    SceneLoad::CheckInstance()->SetEnabled(false);
    h.TermsPopup()->GetGameObject().SetActive(false);
    return data;
  }
  TutorialManager* Tutorial() {
    if (TutorialManager* found = TutorialManager::CheckInstance()) return found;
    return h.world->CreateGameObject("TutorialManager")->AddComponent<TutorialManager>();
  }
  CommonPopupBase* Box() {
    if (CommonPopupBase* found = CommonPopupBase::CheckInstance()) return found;
    return BuildCommonPopupBase(*h.world);
  }

  engine::Transform& Root() const { return canvas->GetTransform(); }
  engine::UIDriver Driver() const { return engine::UIDriver(*h.world); }
  int Sounds(std::string_view name) const { return audio->StartCount(name); }
  double Now() const { return h.world->GetClock().RealTime(); }

  DataManagerHarness h;
  std::shared_ptr<engine::FakeAudio> audio = std::make_shared<engine::FakeAudio>();
  engine::Canvas* canvas = nullptr;
  DataManager* data = nullptr;
};

}  // namespace game::testing
