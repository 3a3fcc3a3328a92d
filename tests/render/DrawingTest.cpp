#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/Mask.h"
#include "engine/ParticleSystem.h"
#include "engine/SortingGroup.h"
#include "engine/Text.h"
#include "render/RenderFixture.h"

using namespace rendertest;
using render::Placeholder;

TEST_F(RenderTest, ASpriteShowsInItsPathsColourWhereItsWorldPositionMaps) {
  AddSprite("Stage/Objects/table_round", {2, 3, 0});
  render::Pixels p = Render();
  // World (2, 3) is screen (140, 160): upper right, not mirrored to the lower right.
  EXPECT_EQ(AtScreen(p, 140, 160), Rgba(Placeholder::ColorFor("Stage/Objects/table_round")));
  EXPECT_EQ(AtScreen(p, 140, 40), Background());
  EXPECT_EQ(AtScreen(p, 60, 160), Background());
  // Its size is the sprite's: 100 pixels at 100 a unit is one unit, 20 screen pixels.
  EXPECT_EQ(AtScreen(p, 140 + 8, 160), AtScreen(p, 140, 160));
  EXPECT_EQ(AtScreen(p, 140 + 13, 160), Background());
}

TEST_F(RenderTest, TheCameraDecidesWhatIsSeen) {
  AddSprite("Characters/guest_01", {0, 0, 0});
  camera->GetTransform().SetPosition({2, 0, -10});
  camera->SetOrthographicSize(2.5f);  // 40 pixels a unit
  render::Pixels p = Render();
  EXPECT_EQ(AtScreen(p, 100 - 80, 100), Rgba(Placeholder::ColorFor("Characters/guest_01")));
  EXPECT_EQ(AtScreen(p, 100, 100), Background());
}

TEST_F(RenderTest, WhatIsHiddenIsNotDrawn) {
  const std::vector<std::pair<const char*, std::function<void(engine::SpriteRenderer&)>>> cases = {
      {"inactive object", [](auto& sr) { sr.GetGameObject().SetActive(false); }},
      {"disabled renderer", [](auto& sr) { sr.SetEnabled(false); }},
      {"transparent tint",
       [](auto& sr) {
         sr.SetColor({1, 1, 1, 0});
       }},
      {"no sprite", [](auto& sr) { sr.SetSprite(nullptr); }},
      {"layer the camera leaves out",
       [this](auto& sr) {
         sr.GetGameObject().SetLayer("Hidden");
         camera->SetCullingMask(engine::LayerMask::GetMask({"Default"}));
       }},
  };
  for (auto& [what, hide] : cases) {
    auto* sr = AddSprite("Dishes/pasta_plate", {0, 0, 0});
    hide(*sr);
    EXPECT_EQ(AtScreen(Render(), 100, 100), Background()) << what;
    engine::DestroyImmediate(&sr->GetGameObject());
    camera->SetCullingMask(engine::LayerMask::Everything());
  }
}

TEST_F(RenderTest, SortingOrderThenGroupsThenTreeOrderDecideOverlap) {
  struct Case {
    const char* what;
    int firstOrder, secondOrder;
    bool firstOnTop;
  };
  const Case cases[] = {
      {"higher order on top", 2, 1, true},
      {"lower order below", -1, 0, false},
      {"equal order: later in the tree on top", 0, 0, false},
  };
  for (const Case& c : cases) {
    auto* a = AddSprite("A", {0, 0, 0}, c.firstOrder);
    auto* b = AddSprite("B", {0, 0, 0}, c.secondOrder);
    EXPECT_EQ(AtScreen(Render(), 100, 100), Rgba(Placeholder::ColorFor(c.firstOnTop ? "A" : "B")))
        << c.what;
    engine::DestroyImmediate(&a->GetGameObject());
    engine::DestroyImmediate(&b->GetGameObject());
  }

  // A group draws as one block at its own order, whatever its members' orders.
  auto* group = world.CreateGameObject("guest");
  group->AddComponent<engine::SortingGroup>()->SetSortingOrder(5);
  AddSprite("Body", {0, 0, 0}, -100, &group->GetTransform());
  AddSprite("Loose", {0, 0, 0}, 3);
  AddSprite("Loose above", {3, 0, 0}, 6);
  AddSprite("Body right", {3, 0, 0}, 100, &group->GetTransform());
  render::Pixels p = Render();
  EXPECT_EQ(AtScreen(p, 100, 100), Rgba(Placeholder::ColorFor("Body")));
  EXPECT_EQ(AtScreen(p, 160, 100), Rgba(Placeholder::ColorFor("Loose above")));
}

TEST_F(RenderTest, ImagesFillTheirShareOfTheirRectangle) {
  using Method = engine::Image::FillMethod;
  struct Case {
    const char* what;
    Method method;
    int origin;
    Vector2 filled, empty;  // offsets from the rectangle's centre
  };
  const Case cases[] = {
      {"horizontal from the left", Method::Horizontal, 0, {-30, 0}, {30, 0}},
      {"horizontal from the right", Method::Horizontal, 1, {30, 0}, {-30, 0}},
      {"vertical from the bottom", Method::Vertical, 0, {0, -30}, {0, 30}},
      {"radial from the bottom, clockwise", Method::Radial360, 0, {-30, 0}, {30, 0}},
      {"radial from the top, clockwise", Method::Radial360, 2, {30, 0}, {-30, 0}},
      {"half circle from the bottom", Method::Radial180, 0, {-30, 30}, {30, 30}},
  };
  engine::Canvas* canvas = AddCanvas();
  const engine::Color green{0, 1, 0, 1};
  for (const Case& c : cases) {
    auto* rt = AddRect(*canvas, {100, 100}, {120, 120});
    auto* image = rt->GetGameObject().AddComponent<engine::Image>();
    image->SetColor(green);
    image->SetType(engine::Image::Type::Filled);
    image->SetFillMethod(c.method);
    image->SetFillOrigin(c.origin);
    image->SetFillAmount(0.5f);
    render::Pixels p = Render();
    EXPECT_EQ(AtScreen(p, 100 + c.filled.x, 100 + c.filled.y), Rgba(green)) << c.what;
    EXPECT_EQ(AtScreen(p, 100 + c.empty.x, 100 + c.empty.y), Background()) << c.what;
    int covered = 0;
    for (int y = 40; y < 160; ++y) {
      for (int x = 40; x < 160; ++x) covered += p.At(x, y) == Rgba(green);
    }
    EXPECT_NEAR(covered, 120 * 120 / 2, 120 * 3) << c.what;
    engine::DestroyImmediate(&rt->GetGameObject());
  }
}

TEST_F(RenderTest, TheUiDrawsAboveTheWorldAndCanvasesBySortingOrder) {
  AddSprite("Stage/floor", {0, 0, 0}, 1000, nullptr, 1000);
  engine::Canvas* high = AddCanvas(2);
  engine::Canvas* low = AddCanvas(1);
  auto* a = AddRect(*high, {80, 100}, {60, 60})->GetGameObject().AddComponent<engine::Image>();
  a->SetColor({1, 0, 0, 1});
  auto* b = AddRect(*low, {120, 100}, {60, 60})->GetGameObject().AddComponent<engine::Image>();
  b->SetColor({0, 0, 1, 1});
  render::Pixels p = Render();
  EXPECT_EQ(AtScreen(p, 100, 100), Rgba({1, 0, 0, 1}));  // where both overlap
  EXPECT_EQ(AtScreen(p, 140, 100), Rgba({0, 0, 1, 1}));
  EXPECT_EQ(AtScreen(p, 100, 20), Rgba(Placeholder::ColorFor("Stage/floor")));
}

TEST_F(RenderTest, MasksClipWhatIsUnderThem) {
  engine::Canvas* canvas = AddCanvas();
  auto* viewport = AddRect(*canvas, {100, 100}, {60, 60});
  viewport->GetGameObject().AddComponent<engine::Image>()->SetColor({0, 0, 1, 1});
  viewport->GetGameObject().AddComponent<engine::Mask>()->SetShowMaskGraphic(false);
  auto* content = AddRect(*viewport, {100, 100}, {160, 160});
  content->GetGameObject().AddComponent<engine::Image>()->SetColor({1, 0, 0, 1});
  render::Pixels p = Render();
  EXPECT_EQ(AtScreen(p, 100, 100), Rgba({1, 0, 0, 1}));
  EXPECT_EQ(AtScreen(p, 100, 160), Background());
  EXPECT_EQ(AtScreen(p, 40, 40), Background());
}

TEST_F(RenderTest, TextsAreDrawnInTheirColourInsideTheirRectangle) {
  engine::Canvas* canvas = AddCanvas();
  auto* rt = AddRect(*canvas, {100, 150}, {180, 40});
  auto* text = rt->GetGameObject().AddComponent<engine::Text>();
  text->SetText("12,500");
  text->SetFontSize(30);
  text->SetColor({1, 1, 0, 1});
  render::Pixels p = Render();
  int inside = 0, outside = 0;
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      if (p.At(x, y) != Rgba({1, 1, 0, 1})) continue;
      (y >= 30 && y < 70 ? inside : outside)++;
    }
  }
  EXPECT_GT(inside, 100);
  EXPECT_EQ(outside, 0);
}

TEST_F(RenderTest, PlayingParticlesAreDotsThatSpreadAndSortByTheirRenderer) {
  const render::Pixels::Rgba dot = Rgba(Placeholder::ColorFor("Sparkle"));
  // The dots' count and how far from the screen's centre the farthest lies, in pixels.
  auto dots = [&] {
    render::Pixels p = Render();
    int n = 0;
    float reach = 0;
    for (int y = 0; y < p.height; ++y) {
      for (int x = 0; x < p.width; ++x) {
        if (p.At(x, y) != dot) continue;
        ++n;
        reach = std::max(reach, std::hypot(x + 0.5f - 100, y + 0.5f - 100));
      }
    }
    return std::pair{n, reach};
  };
  auto* sparkle = world.CreateGameObject("Sparkle");
  auto* ps = sparkle->AddComponent<engine::ParticleSystem>();
  ps->SetLoop(true);
  ASSERT_TRUE(ps->IsPlaying());
  auto [first, firstReach] = dots();
  EXPECT_GT(first, 20);
  world.Advance(0.5);
  auto [later, laterReach] = dots();
  EXPECT_GT(later, 20);
  EXPECT_GT(laterReach, firstReach + 2);
  EXPECT_LT(laterReach, 20);  // near its place: within a unit

  // Under an opaque sprite covering its place, by sorting order and group.
  auto* cover = AddSprite("Stage/floor", {0, 0, 0}, 0, nullptr, 300);
  auto* group = world.CreateGameObject("guest");
  group->AddComponent<engine::SortingGroup>()->SetSortingOrder(5);
  struct Case {
    const char* what;
    std::function<void()> set;
    bool shown;
  };
  const Case cases[] = {
      {"renderer order above the sprite", [&] { ps->GetRenderer().SetSortingOrder(1); }, true},
      {"renderer order below it", [&] { ps->GetRenderer().SetSortingOrder(-1); }, false},
      {"stopped", [&] { ps->Stop(); }, false},
      {"renderer switched off", [&] { ps->GetRenderer().SetEnabled(false); }, false},
      {"in a group above the sprite, whatever its own order",
       [&] {
         sparkle->GetTransform().SetParent(&group->GetTransform());
         ps->GetRenderer().SetSortingOrder(-100);
       },
       true},
  };
  for (const Case& c : cases) {
    ps->Play();
    ps->GetRenderer().SetEnabled(true);
    ps->GetRenderer().SetSortingOrder(0);
    c.set();
    EXPECT_EQ(dots().first > 0, c.shown) << c.what;
  }
  cover->SetEnabled(false);
  ps->Stop();
  EXPECT_EQ(dots().first, 0);
}
