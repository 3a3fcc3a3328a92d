#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/BoxCollider2D.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/PointerHandlers.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/Text.h"
#include "engine/UIDriver.h"
#include "engine/UIFinder.h"
#include "engine/World.h"

using namespace engine;

namespace {

// Counts the taps that reach it.
struct TapCounter : Behaviour, PointerClickHandler {
  int taps = 0;
  void OnPointerClick(PointerEventData&) override { ++taps; }
};

class UIDriverTest : public ::testing::Test {
 protected:
  void SetUp() override { Screen::SetResolution(1080, 1920, true); }

  RectTransform* Rect(const char* name, Component& parent, Vector2 at, Vector2 size) {
    auto* go = world.CreateGameObjectWith<RectTransform>(name, &parent.GetTransform());
    auto* rt = static_cast<RectTransform*>(&go->GetTransform());
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(at);
    return rt;
  }
  // A button with its label, as the screens make them.
  Button* MakeButton(const char* name, const char* label, Vector2 at) {
    RectTransform* rt = Rect(name, *canvas, at, {300, 100});
    rt->GetGameObject().AddComponent<Image>();
    auto* text = Rect("label", *rt, {0, 0}, {280, 80})->GetGameObject().AddComponent<Text>();
    text->SetText(label);
    text->SetRaycastTarget(false);
    auto* button = rt->GetGameObject().AddComponent<Button>();
    button->OnClick += [this, name] { clicked.emplace_back(name); };
    return button;
  }

  World world;
  Canvas* canvas = world.CreateGameObjectWith<RectTransform>("Canvas")->AddComponent<Canvas>();
  UIDriver ui{world};
  std::vector<std::string> clicked;
};

}  // namespace

TEST_F(UIDriverTest, NodesAreFoundByPathOrShownTextAndTappedThroughTheEventSystem) {
  MakeButton("ok", "OK", {0, -200});
  Button* cancel = MakeButton("cancel", "Cancel", {0, 200});
  EXPECT_EQ(&ui.Find("Canvas/ok"), &cancel->GetTransform().Parent()->Find("ok")->GetGameObject());
  EXPECT_EQ(ui.Find("cancel/label").Name(), "label");
  ui.TapText("Cancel");
  ui.Tap("ok");
  EXPECT_EQ(clicked, (std::vector<std::string>{"cancel", "ok"}));

  // A hidden node is found by path, but not by text, and cannot be tapped.
  cancel->GetGameObject().SetActive(false);
  EXPECT_TRUE(ui.Exists("Canvas/cancel"));
  EXPECT_FALSE(ui.Shows("Cancel"));
  try {
    ui.TapText("Cancel");
    FAIL() << "tapped a hidden text";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("\"OK\""), std::string::npos) << e.what();
  }
  EXPECT_THROW(ui.Tap("cancel"), std::runtime_error);
  EXPECT_THROW(ui.Find("Canvas/nothing"), std::runtime_error);
}

TEST_F(UIDriverTest, ANodeUnderAnotherOrTakingNoTapsIsAnErrorNamingWhy) {
  Button* ok = MakeButton("ok", "OK", {0, 0});
  RectTransform* cover = Rect("cover", *canvas, {0, 0}, {600, 600});
  cover->GetGameObject().AddComponent<Image>();
  EXPECT_NE(UIFinder::WhyNotTappable(ok->GetGameObject()).find("covered by 'Canvas/cover'"),
            std::string::npos);
  EXPECT_THROW(ui.Tap(ok->GetGameObject()), std::runtime_error);
  EXPECT_TRUE(clicked.empty());
  EXPECT_NE(UIFinder::WhyNotTappable(cover->GetGameObject()).find("takes taps"), std::string::npos);

  cover->GetGameObject().SetActive(false);
  ui.Tap(ok->GetGameObject());
  EXPECT_EQ(clicked, (std::vector<std::string>{"ok"}));
}

TEST_F(UIDriverTest, WorldObjectsAreTappedWhereTheMainCameraShowsThem) {
  auto* cam = world.CreateGameObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->GetTransform().SetPosition({0, 0, -10});
  cam->AddComponent<Camera>()->SetOrthographicSize(5);
  GameObject* tip = world.CreateGameObject("tip");
  tip->GetTransform().SetPosition({2, -3, 0});
  tip->AddComponent<BoxCollider2D>();
  auto* counter = tip->AddComponent<TapCounter>();
  ui.Tap("tip");
  EXPECT_EQ(counter->taps, 1);
}

TEST_F(UIDriverTest, ATapperPutsItsFingerDownInOneFrameAndLiftsItTheNext) {
  Button* ok = MakeButton("ok", "OK", {0, 0});
  UITapper tapper(world);
  int system = world.AddSystem(FramePhase::Input, [&] {
    tapper.Step();
    if (!tapper.Busy()) tapper.Tap(ok->GetGameObject());
  });
  world.Tick(6);
  world.RemoveSystem(system);
  // Down in one frame, up in the next: three taps in six frames.
  EXPECT_EQ(clicked.size(), 3u);
  std::string why;
  ok->GetGameObject().SetActive(false);
  EXPECT_FALSE(tapper.Tap(ok->GetGameObject(), &why));
  EXPECT_NE(why.find("hidden"), std::string::npos);
}
