#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/BoxCollider2D.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/InputDriver.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "engine/World.h"

using namespace engine;

namespace {

class WidgetsTest : public ::testing::Test {
 protected:
  void SetUp() override { Screen::SetResolution(1080, 1920, true); }
  World world;
  InputDriver driver{world};
  Canvas* canvas = world.CreateGameObjectWith<RectTransform>("Canvas")->AddComponent<Canvas>();

  RectTransform* Rect(const char* name, Component* parent, Vector2 size) {
    auto* go = world.CreateGameObjectWith<RectTransform>(name, &parent->GetTransform());
    auto* rt = static_cast<RectTransform*>(&go->GetTransform());
    rt->SetSizeDelta(size);
    return rt;
  }
};

}  // namespace

TEST_F(WidgetsTest, TheRootCanvasCoversTheScreenAndFollowsItsSize) {
  auto* rt = static_cast<RectTransform*>(&canvas->GetTransform());
  EXPECT_EQ(rt->Size(), (Vector2{1080, 1920}));
  EXPECT_EQ(rt->GetWorldCorners()[0], (Vector3{0, 0, 0}));
  RectTransform* topBar = Rect("top", canvas, {0, 100});
  topBar->SetAnchors({0, 1}, {1, 1});
  topBar->SetPivot({0.5f, 1});
  Screen::SetResolution(1080, 2340, true);
  world.Tick();
  EXPECT_EQ(rt->Size(), (Vector2{1080, 2340}));
  EXPECT_NEAR(topBar->GetWorldCorners()[2].y, 2340, 1e-3);
}

// The fit is kept while its inputs stay: each input that changes must bring a new fit, and a
// rectangle changed by someone else is fitted again.
TEST_F(WidgetsTest, TheRootCanvasFitsAgainWhenScreenReferenceOrScaleChange) {
  auto* rt = static_cast<RectTransform*>(&canvas->GetTransform());
  struct Step {
    int width, height;
    Vector2 reference;
    float scale;  // set by hand before the frame; 0 leaves it
    Vector2 size;
    float scaleAfter;
  };
  const Step steps[] = {
      {1080, 1920, {1080, 1920}, 0, {1080, 1920}, 1},
      {540, 960, {1080, 1920}, 0, {1080, 1920}, 0.5f},
      {540, 960, {540, 960}, 0, {540, 960}, 1},
      {540, 960, {0, 0}, 2, {270, 480}, 2},
      {1080, 1920, {0, 0}, 0, {540, 960}, 2},
      {1080, 1920, {0, 0}, 4, {270, 480}, 4},
  };
  for (const Step& s : steps) {
    Screen::SetResolution(s.width, s.height, true);
    canvas->SetReferenceResolution(s.reference);
    if (s.scale > 0) canvas->SetScaleFactor(s.scale);
    world.Tick();
    EXPECT_EQ(rt->Size(), s.size) << s.width << "x" << s.height;
    EXPECT_EQ(canvas->ScaleFactor(), s.scaleAfter) << s.width << "x" << s.height;
    EXPECT_EQ(rt->LocalScale(), (Vector3{s.scaleAfter, s.scaleAfter, s.scaleAfter}));
    EXPECT_EQ(rt->Position(), (Vector3{s.width / 2.0f, s.height / 2.0f, 0}));
  }
  rt->SetSizeDelta({1, 1});
  rt->SetLocalPosition({3, 3, 0});
  world.Tick();
  EXPECT_EQ(rt->Size(), (Vector2{270, 480}));
  EXPECT_EQ(rt->Position(), (Vector3{540, 960, 0}));
}

// The frame's fitting pass is skipped while nothing it reads changes: each change to a root
// canvas's rectangle, made on it or on a node above it after a settled frame, must still
// bring the fit back on the next frame.
TEST_F(WidgetsTest, ARootCanvasChangedAfterASettledFrameIsFittedAgain) {
  struct Case {
    const char* what;
    std::function<void(RectTransform& rect, RectTransform& holder)> change;
  };
  const Case cases[] = {
      {"moved",
       [](RectTransform& r, RectTransform&) {
         r.SetLocalPosition({3, 3, 0});
       }},
      {"scaled",
       [](RectTransform& r, RectTransform&) {
         r.SetLocalScale({2, 2, 2});
       }},
      {"turned", [](RectTransform& r, RectTransform&) { r.SetLocalRotation(30); }},
      {"resized",
       [](RectTransform& r, RectTransform&) {
         r.SetSizeDelta({5, 5});
       }},
      {"pivoted",
       [](RectTransform& r, RectTransform&) {
         r.SetPivot({0, 0});
       }},
      {"anchored",
       [](RectTransform& r, RectTransform&) {
         r.SetAnchors({0, 0}, {1, 1});
       }},
      {"holder moved",
       [](RectTransform&, RectTransform& h) {
         h.SetLocalPosition({7, 9, 0});
       }},
      {"holder scaled",
       [](RectTransform&, RectTransform& h) {
         h.SetLocalScale({3, 3, 1});
       }},
      {"holder resized",
       [](RectTransform&, RectTransform& h) {
         h.SetSizeDelta({40, 60});
       }},
  };
  for (const Case& c : cases) {
    World own;
    auto* holderObject = own.CreateGameObjectWith<RectTransform>("holder");
    auto* object = own.CreateGameObjectWith<RectTransform>("canvas", &holderObject->GetTransform());
    auto* fitted = object->AddComponent<Canvas>();
    auto* rect = static_cast<RectTransform*>(&object->GetTransform());
    auto* holder = static_cast<RectTransform*>(&holderObject->GetTransform());
    own.Tick(3);
    c.change(*rect, *holder);
    own.Tick();
    EXPECT_EQ(rect->Size(), (Vector2{1080, 1920})) << c.what;
    EXPECT_EQ(rect->Position(), (Vector3{540, 960, 0})) << c.what;
    EXPECT_EQ(rect->LocalScale(), (Vector3{1, 1, 1})) << c.what;
    EXPECT_EQ(rect->Rotation(), 0) << c.what;
    EXPECT_EQ(fitted->ScaleFactor(), 1) << c.what;
  }
}

// The same for the canvas's own settings and for the set of live canvases.
TEST_F(WidgetsTest, ACanvasWhoseSettingsOrLifeChangeAfterASettledFrameIsFittedAgain) {
  auto* rt = static_cast<RectTransform*>(&canvas->GetTransform());
  world.Tick(3);
  canvas->SetReferenceResolution({540, 960});
  world.Tick();
  EXPECT_EQ(canvas->ScaleFactor(), 2);
  EXPECT_EQ(rt->Size(), (Vector2{540, 960}));

  canvas->SetReferenceResolution({});
  canvas->SetScaleFactor(4);
  world.Tick(3);
  EXPECT_EQ(rt->Size(), (Vector2{270, 480}));

  // Moved while off, the canvas is fitted again once it is back on.
  canvas->SetEnabled(false);
  world.Tick(2);
  rt->SetLocalPosition({1, 2, 0});
  world.Tick(2);
  EXPECT_EQ(rt->Position(), (Vector3{1, 2, 0}));
  canvas->SetEnabled(true);
  world.Tick();
  EXPECT_EQ(rt->Position(), (Vector3{540, 960, 0}));

  // A world-space canvas is left where it is put, and fitted again once it is on the screen.
  canvas->SetRenderMode(RenderMode::WorldSpace);
  world.Tick();
  rt->SetLocalPosition({1, 2, 0});
  world.Tick(2);
  EXPECT_EQ(rt->Position(), (Vector3{1, 2, 0}));
  canvas->SetRenderMode(RenderMode::ScreenSpaceOverlay);
  world.Tick();
  EXPECT_EQ(rt->Position(), (Vector3{540, 960, 0}));
}

// A collider on the canvas's own object counts the rectangle's moves as well: neither watch
// may take the other's place.
TEST_F(WidgetsTest, ACanvasAndAColliderOnOneObjectBothSeeItMove) {
  auto* rt = static_cast<RectTransform*>(&canvas->GetTransform());
  canvas->GetGameObject().AddComponent<BoxCollider2D>()->SetSize({2, 2});
  world.Tick(3);
  const uint64_t before = Collider2D::Revision(world);
  rt->SetLocalPosition({5, 5, 0});
  (void)rt->Position();
  EXPECT_NE(Collider2D::Revision(world), before);
  world.Tick();
  EXPECT_EQ(rt->Position(), (Vector3{540, 960, 0}));
}

// Whether a canvas is a root is kept between frames: each change of the tree above it that
// makes or unmakes one must be seen.
TEST_F(WidgetsTest, ACanvasIsFittedToTheScreenOnlyWhileNoCanvasIsAboveIt) {
  auto* innerObject = world.CreateGameObjectWith<RectTransform>("inner", &canvas->GetTransform());
  auto* inner = innerObject->AddComponent<Canvas>();
  auto* rt = static_cast<RectTransform*>(&innerObject->GetTransform());
  rt->SetSizeDelta({10, 10});
  world.Tick();
  EXPECT_FALSE(inner->IsRootCanvas());
  EXPECT_EQ(rt->Size(), (Vector2{10, 10}));

  world.Destroy(canvas);  // the component goes at the end of the frame, its object stays
  world.Tick(2);
  EXPECT_EQ(rt->Size(), (Vector2{1080, 1920}));

  auto* outer = world.CreateGameObjectWith<RectTransform>("outer");
  rt->SetParent(&outer->GetTransform());
  world.Tick();
  EXPECT_EQ(rt->Size(), (Vector2{1080, 1920}));
  outer->AddComponent<Canvas>();
  rt->SetSizeDelta({10, 10});
  world.Tick();
  EXPECT_EQ(rt->Size(), (Vector2{10, 10}));

  rt->SetParent(nullptr);
  world.Tick();
  EXPECT_EQ(rt->Size(), (Vector2{1080, 1920}));
}

TEST_F(WidgetsTest, ButtonsRunTheirClickListenersInOrderWhileInteractable) {
  RectTransform* rt = Rect("button", canvas, {200, 100});
  rt->SetPosition({540, 960});
  rt->GetGameObject().AddComponent<Image>();
  auto* button = rt->GetGameObject().AddComponent<Button>();
  std::vector<int> calls;
  button->OnClick += [&] { calls.push_back(1); };
  button->OnClick += [&] { calls.push_back(2); };
  driver.Tap({540, 960});
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
  button->SetInteractable(false);
  driver.Tap({540, 960});
  button->SetInteractable(true);
  button->SetEnabled(false);
  driver.Tap({540, 960});
  EXPECT_EQ(calls.size(), 2u);
  // A label on the button takes the tap for it.
  button->SetEnabled(true);
  RectTransform* label = Rect("label", rt, {150, 50});
  label->GetGameObject().AddComponent<Text>()->SetText("OK");
  driver.Tap({540, 960});
  EXPECT_EQ(calls.size(), 4u);
}

TEST_F(WidgetsTest, ImagesClampTheirFillAndTakeTheirSpritesPixelSize) {
  RectTransform* rt = Rect("gauge", canvas, {10, 10});
  rt->SetAnchors({0, 0}, {1, 0});
  auto* image = rt->GetGameObject().AddComponent<Image>();
  image->SetType(Image::Type::Filled);
  for (auto [given, kept] : {std::pair{0.25f, 0.25f}, {-1.0f, 0.0f}, {1.5f, 1.0f}}) {
    image->SetFillAmount(given);
    EXPECT_FLOAT_EQ(image->FillAmount(), kept);
  }
  image->SetNativeSize();  // no sprite: left alone
  EXPECT_EQ(rt->Size(), (Vector2{1090, 10}));
  image->SetSprite(std::make_shared<Sprite>(Sprite{"UI/Dia", 64, 48}));
  image->SetNativeSize();
  EXPECT_EQ(rt->Size(), (Vector2{64, 48}));
  EXPECT_EQ(rt->AnchorMax(), rt->AnchorMin());
}

TEST_F(WidgetsTest, TextWidthIsEstimatedPerCharacterOverTheWidestLine) {
  auto* text = Rect("label", canvas, {100, 40})->GetGameObject().AddComponent<Text>();
  text->SetFontSize(20);
  struct Case {
    const char* text;
    float width;
  } cases[] = {
      {"", 0},
      {"x100", 4 * 20 * Text::kNarrowAdvance},
      {"ab\nabcd\nc", 4 * 20 * Text::kNarrowAdvance},
      {"\xEC\x86\x90\xEB\x8B\x98 1", 2 * 20 + 2 * 20 * Text::kNarrowAdvance},  // two Hangul
      {"\xE2\x82\xA9", 20 * Text::kNarrowAdvance},                             // one won sign
      {"\xEC\x86", 2 * 20 * Text::kNarrowAdvance},  // a cut sequence: one mark per byte
  };
  for (const Case& c : cases) {
    text->SetText(c.text);
    EXPECT_FLOAT_EQ(text->PreferredWidth(), c.width) << c.text;
  }
  text->SetText("a\nb");
  EXPECT_FLOAT_EQ(text->PreferredHeight(), 2 * 20 * Text::kLineHeight);
}

namespace {

// A vertical list: a 400 × 600 viewport over 1000 high content, top aligned.
class ScrollTest : public WidgetsTest {
 protected:
  RectTransform* viewport = [this] {
    RectTransform* v = Rect("viewport", canvas, {400, 600});
    v->SetPosition({540, 960});
    v->GetGameObject().AddComponent<Image>();
    return v;
  }();
  RectTransform* content = [this] {
    RectTransform* c = Rect("content", viewport, {0, 1000});
    c->SetAnchors({0, 1}, {1, 1});
    c->SetPivot({0.5f, 1});
    c->SetAnchoredPosition({0, 0});
    return c;
  }();
  ScrollRect* scroll = [this] {
    auto* s = viewport->GetGameObject().AddComponent<ScrollRect>();
    s->SetContent(content);
    s->SetViewport(viewport);
    s->SetHorizontal(false);
    return s;
  }();
};

}  // namespace

TEST_F(ScrollTest, NormalisedPositionReadsAndPlacesTheContent) {
  EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1);  // showing the top
  scroll->SetVerticalNormalizedPosition(0);
  EXPECT_NEAR(content->AnchoredPosition().y, 400, 1e-3);
  scroll->SetNormalizedPosition({0, 0.5f});
  EXPECT_NEAR(content->AnchoredPosition().y, 200, 1e-3);
  EXPECT_NEAR(scroll->NormalizedPosition().y, 0.5f, 1e-4);
  // Content no taller than the view cannot scroll.
  content->SetSizeDelta({0, 300});
  content->SetAnchoredPosition({0, 0});
  EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0);
}

TEST_F(ScrollTest, DragsMoveTheContentWithinItsBoundsAndRaiseValueChanged) {
  std::vector<float> changes;
  scroll->OnValueChanged += [&](Vector2 v) { changes.push_back(v.y); };
  driver.Drag({540, 960}, {600, 1160}, 4);  // up 200: the list scrolls down by 200
  EXPECT_NEAR(content->AnchoredPosition().y, 200, 1e-3);
  EXPECT_NEAR(content->AnchoredPosition().x, 0, 1e-3);  // horizontal is off
  EXPECT_EQ(changes.size(), 4u);                        // once for each frame the content moved
  EXPECT_NEAR(changes.back(), 0.5f, 1e-4);

  driver.Drag({540, 960}, {540, 1560}, 4);  // 600 more: held at the bottom end
  EXPECT_NEAR(content->AnchoredPosition().y, 400, 1e-3);
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0, 1e-4);
  driver.Drag({540, 1260}, {540, 360}, 4);  // back past the top
  EXPECT_NEAR(content->AnchoredPosition().y, 0, 1e-3);

  // A disabled scroll view takes no drags; content moved by code still reports a change.
  scroll->SetEnabled(false);
  driver.Drag({540, 960}, {540, 1160}, 4);
  EXPECT_NEAR(content->AnchoredPosition().y, 0, 1e-3);
  scroll->SetEnabled(true);
  changes.clear();
  world.Tick();
  content->SetAnchoredPosition({0, 100});
  world.Tick();
  EXPECT_EQ(changes, (std::vector<float>{0.75f}));
}
