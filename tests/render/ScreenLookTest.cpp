// How the screens look: the palette's shapes, the gray and pressed looks, and the title with
// the terms pop-up as a new player first sees it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "data/DataManagerHarness.h"
#include "data/LanguageData.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/InputDriver.h"
#include "engine/Material.h"
#include "engine/Screen.h"
#include "engine/Text.h"
#include "engine/UIDriver.h"
#include "render/DrawList.h"
#include "render/Offscreen.h"
#include "render/PngWriter.h"
#include "render/RenderFixture.h"
#include "scenarios/SampleStage.h"
#include "scenes/GameScenes.h"
#include "stage/StageManager.h"
#include "ui/common/Palette.h"
#include "ui/common/PopupTutorialText.h"

using namespace rendertest;
using engine::Color;

namespace {

render::Pixels::Rgba Shade(Color c, float k) {
  return Rgba({c.r * k, c.g * k, c.b * k, 1});
}

}  // namespace

class ShapeLookTest : public RenderTest {
 protected:
  // A 100 x 100 image at the screen's centre in a shape sprite of the given look.
  engine::Image* ShapeImage(engine::Canvas& canvas, engine::SpriteShape shape) {
    engine::RectTransform* rt = AddRect(canvas, {100, 100}, {100, 100});
    auto* image = rt->GetGameObject().AddComponent<engine::Image>();
    engine::Sprite sprite{"UI/Shape/test", 100, 100};
    sprite.shape = std::move(shape);
    image->SetSprite(std::make_shared<const engine::Sprite>(sprite));
    return image;
  }
};

TEST_F(ShapeLookTest, AShapeSpriteDrawsItsFillBorderAndCornersAndItsGrayAndPressedLooks) {
  engine::Canvas* canvas = AddCanvas();
  const Color red{0.9f, 0.2f, 0.2f, 1};
  engine::Image* image =
      ShapeImage(*canvas, {engine::SpriteShape::Kind::RoundedRect, red, 20, 4, {}});
  render::Pixels p = Render();
  EXPECT_LE(Distance(AtScreen(p, 100, 100), Rgba(red)), 3);
  // The border is the fill, darker; the corner's round leaves the background.
  EXPECT_LE(Distance(AtScreen(p, 100, 148), Shade(red, 0.7f)), 6);
  EXPECT_EQ(AtScreen(p, 51, 149), Background());

  auto gray = std::make_shared<engine::Material>();
  gray->name = "Popup/CustomGray";
  gray->grayscale = true;
  image->SetMaterial(gray);
  render::Pixels grayed = Render();
  const render::Pixels::Rgba g = AtScreen(grayed, 100, 100);
  // Drained to a light gray with only a trace of its red left.
  EXPECT_LE(std::max({std::abs(g.r - g.g), std::abs(g.g - g.b), std::abs(g.r - g.b)}), 30);
  EXPECT_GT(g.r, 120);

  // Held under a finger, the button draws darker until the finger lifts.
  image->SetMaterial(nullptr);
  image->GetGameObject().AddComponent<engine::Button>();
  engine::InputDriver fingers(world);
  fingers.Down({100, 100});
  EXPECT_LE(Distance(AtScreen(Render(), 100, 100), Shade(red, 0.82f)), 4);
  fingers.Up();
  EXPECT_LE(Distance(AtScreen(Render(), 100, 100), Rgba(red)), 3);
}

TEST_F(ShapeLookTest, TextsCarryTheirWeightAndAlignmentToTheDrawList) {
  engine::Canvas* canvas = AddCanvas();
  auto* text =
      AddRect(*canvas, {100, 100}, {180, 40})->GetGameObject().AddComponent<engine::Text>();
  text->SetText("Agree");
  text->SetBold(true);
  text->SetAlignment(engine::Text::Alignment::Left);
  std::vector<render::DrawItem> items = render::DrawList::Collect(world, {});
  ASSERT_EQ(items.size(), 1u);
  EXPECT_TRUE(items[0].textBold);
  EXPECT_EQ(items[0].textAlign, render::DrawItem::Align::Left);
  // Drawn, it starts at the left of its box.
  render::Pixels p = Render();
  bool inkNearLeft = false;
  for (int x = 10; x < 30 && !inkNearLeft; ++x) {
    for (int y = 90; y < 110; ++y) inkNearLeft |= AtScreen(p, x, y) != Background();
  }
  EXPECT_TRUE(inkNearLeft);
}

// The game booted as a new player, at the title, on a phone-sized screen.
TEST(TitleLookTest, TheTermsPopupShowsItsTextsOnAPanelOverTheDimmedTitle) {
  game::testing::DataManagerHarness h;
  engine::World& world = h.NewWorld();
  game::RegisterGameScenes(world);
  engine::Screen::SetResolution(540, 960, false);
  world.LoadScene(std::string(game::kFirstScene));
  world.Advance(2.5);
  ASSERT_EQ(world.ActiveSceneName(), "GameLoading");

  std::set<std::string> texts;
  for (const render::DrawItem& item : render::DrawList::Collect(world, {})) {
    if (!item.text.empty()) texts.insert(item.text);
  }
  using game::LanguageData;
  for (const char* key : {"terms_of_service", "totally_agree", "terms_of_use", "the_personal_info",
                          "read", "check"}) {
    EXPECT_TRUE(texts.count(LanguageData::LoadStr(key))) << key;
  }
  EXPECT_TRUE(texts.count("Orvessa"));
  EXPECT_FALSE(texts.count(LanguageData::LoadStr("anywhere_touch")));

  render::Pixels p = render::RenderToPixels(world, 540, 960);
  const auto out = std::filesystem::path(ORVESSA_TEST_BIN_DIR) / "render-test-out";
  std::filesystem::create_directories(out);
  render::PngWriter::Write(out / "title_terms.png", p);
  std::set<uint32_t> colours;
  for (size_t i = 0; i + 3 < p.rgba.size(); i += 4 * 97) {
    colours.insert(p.rgba[i] << 16 | p.rgba[i + 1] << 8 | p.rgba[i + 2]);
  }
  EXPECT_GT(colours.size(), 8u);
  // The panel is the palette's panel; around it the title shows through the dim layer.
  EXPECT_LE(Distance(p.At(270, 620), Rgba(game::ui::Palette::kPanel)), 6);
  const Color backdrop = game::ui::Palette::kBackdrop;
  EXPECT_LE(Distance(p.At(20, 900), Shade(backdrop, 0.4f)), 6);

  // Accepted, the pop-up goes and the title's prompt comes once the stage is ready.
  engine::UIDriver ui(world);
  ui.TapText(LanguageData::LoadStr("totally_agree"));
  ui.TapText(LanguageData::LoadStr("check"));
  ASSERT_TRUE(h.RunUntil([&] { return ui.Shows(LanguageData::LoadStr("anywhere_touch")); }, 5.0));
  p = render::RenderToPixels(world, 540, 960);
  render::PngWriter::Write(out / "title.png", p);
  EXPECT_LE(Distance(p.At(20, 900), Rgba(backdrop)), 3);
}

// The stage's own screens over its floor: the tutorial bubble, then the quit question.
TEST(StageScreensLookTest, TheTutorialBubbleAndTheMessageBoxShowTheirTextsOverTheFloor) {
  game::testing::SampleStage stage;
  game::DataManager* data = stage.Start();
  stage.MoveTo(1, 1, 19);
  stage.SaveMenu(1, 1, /*learned=*/true);
  engine::Screen::SetResolution(540, 960, false);
  ASSERT_NE(stage.Enter(/*asNew=*/false), nullptr);
  (void)data;
  engine::World& world = *stage.h.world;
  const auto out = std::filesystem::path(ORVESSA_TEST_BIN_DIR) / "render-test-out";
  std::filesystem::create_directories(out);
  auto texts = [&world] {
    std::set<std::string> shown;
    for (const render::DrawItem& item : render::DrawList::Collect(world, {})) {
      if (!item.text.empty()) shown.insert(item.text);
    }
    return shown;
  };
  using game::LanguageData;

  auto* bubble = world.FindObjectOfType<game::PopupTutorialText>();
  ASSERT_NE(bubble, nullptr);
  bubble->SetString(true, {"tutorial_8"});
  world.Tick();
  EXPECT_TRUE(texts().count(LanguageData::LoadStr("tutorial_8")));
  render::PngWriter::Write(out / "stage_tutorial_bubble.png",
                           render::RenderToPixels(world, 540, 960));
  bubble->popup->SetActive(false);

  game::StageManager::CheckInstance()->ExitGamePopup();
  world.Tick();
  const std::set<std::string> shown = texts();
  for (const char* key : {"game_over", "game_over_ment", "cancel", "check"}) {
    EXPECT_TRUE(shown.count(LanguageData::LoadStr(key))) << key;
  }
  render::Pixels p = render::RenderToPixels(world, 540, 960);
  render::PngWriter::Write(out / "stage_message_box.png", p);
  EXPECT_LE(Distance(p.At(100, 505), Rgba(game::ui::Palette::kPanelInset)), 6);
}
