/*
 * Exercises asset loading against a temporary root folder: text, sprites, materials, unloading and
 * typed template builders. SetUp makes the scope's folder the root; tests write files there or
 * register assets in code, then load them by a path without extension. A sprite's size can come
 * from its picture's header, from a list file in the root or from registration. Setting the root
 * again makes the service read that list afresh.
 */
#include "engine/Assets.h"

#include <gtest/gtest.h>

#include <functional>

#include "ServicesScope.h"
#include "engine/Log.h"

namespace {

using engine::Assets;

class AssetService : public ::testing::Test {
 protected:
  engine::testing::ServicesScope scope_;
  void SetUp() override { Assets::SetRoot(scope_.Dir().Path()); }
};

// Text lookup is covered with the tables; here only what the wider service adds to it.
TEST_F(AssetService, TextKeepsItsLookupOrderAndRefusesPathsOutOfTheRoot) {
  const auto& dir = scope_.Dir();
  dir.Write("XmlData/Etc.xml", "<Root/>");
  dir.Write("XmlData/Etc.txt", "not this");
  dir.Write("Lang/en.txt", "text");
  dir.Write("raw.csv", "a,b");
  // Both Etc.xml and Etc.txt exist, so this shows that the xml file is tried first.
  EXPECT_EQ(Assets::LoadText("XmlData/Etc"), "<Root/>");
  EXPECT_EQ(Assets::LoadText("Lang/en"), "text");
  EXPECT_EQ(Assets::LoadText("raw.csv"), "a,b");
  EXPECT_EQ(Assets::LoadText("XmlData/Missing"), std::nullopt);
  EXPECT_EQ(Assets::LoadText("XmlData"), std::nullopt);  // a folder is not an asset
  dir.Write("outside.txt", "secret");
  // The narrower root leaves outside.txt one level above it. The file exists, so the empty results
  // below come from refusing the path, not from a failed lookup.
  Assets::SetRoot(dir.Path() / "XmlData");
  EXPECT_EQ(Assets::LoadText("Etc"), "<Root/>");
  EXPECT_EQ(Assets::LoadText("../outside"), std::nullopt);
  EXPECT_EQ(Assets::LoadText(dir.Path().string() + "/outside"), std::nullopt);
}

TEST_F(AssetService, SpritesCarryTheirPixelSizeAndAMissingOneIsEmpty) {
  // The PNG signature and the start of its header chunk: 3 x 2 pixels.
  std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x03\0\0\0\x02", 24);
  scope_.Dir().Write("Food/burger.png", png);
  // Longer than the 24 bytes of a valid header, so it is turned down for its content and not for
  // its length.
  scope_.Dir().Write("Food/broken.png", "not a png at all, long enough to read");
  Assets::RegisterSprite("UI/Dia", 64, 64);

  auto burger = Assets::LoadSprite("Food/burger");
  ASSERT_TRUE(burger);
  EXPECT_EQ(burger->width, 3);
  EXPECT_EQ(burger->height, 2);
  // Compares pointers: a second load hands out the same object instead of reading the file again.
  EXPECT_EQ(Assets::LoadSprite("Food/burger"), burger);
  EXPECT_EQ(Assets::LoadSprite("UI/Dia")->width, 64);
  EXPECT_FALSE(Assets::LoadSprite("Food/none"));
  EXPECT_FALSE(Assets::LoadSprite("Food/broken"));
}

TEST_F(AssetService, TheRootsSpriteListSizesSpritesThatHaveNoPicture) {
  // The length is passed because the bytes contain zeros, where a plain C string would end: 8 of
  // signature, 4 of chunk length, 4 of chunk type, 4 of width and 4 of height make 24.
  std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x03\0\0\0\x02", 24);
  scope_.Dir().Write("Food/burger.png", png);
  // Sizes are width, then height. The burger is listed with 50 x 50 on purpose, to differ from the
  // 3 x 2 of its picture.
  scope_.Dir().Write("Sprites.json",
                     R"({"sprites": {"Food/soup": [90, 80], "Food/burger": [50, 50]}})");
  Assets::RegisterSprite("UI/Dia", 64, 64);
  ASSERT_TRUE(Assets::LoadSprite("Food/soup"));
  EXPECT_EQ(Assets::LoadSprite("Food/soup")->width, 90);
  EXPECT_EQ(Assets::LoadSprite("Food/soup")->height, 80);
  // A picture file wins over the list, and a sprite the list does not name stays missing.
  EXPECT_EQ(Assets::LoadSprite("Food/burger")->width, 3);
  EXPECT_FALSE(Assets::LoadSprite("Food/none"));

  // A broken list is ignored as a whole, with a warning; registered sprites still load.
  const std::pair<const char*, const char*> broken[] = {
      {"not json", "{"},
      {"no sprites key", R"({"other": {}})"},
      {"size not a pair", R"({"sprites": {"Food/soup": 90}})"},
      {"size not positive", R"({"sprites": {"Food/soup": [0, 10]}})"},
  };
  for (const auto& [why, text] : broken) {
    // Names the broken variant in the failure message, since the same checks run for all four.
    SCOPED_TRACE(why);
    scope_.Dir().Write("Sprites.json", text);
    engine::LogCapture log;
    Assets::SetRoot(scope_.Dir().Path());  // a root read afresh
    EXPECT_FALSE(Assets::LoadSprite("Food/soup"));
    EXPECT_TRUE(log.Contains("Sprite list"));
    // Also shows that registered sprites outlast a change of root.
    EXPECT_EQ(Assets::LoadSprite("UI/Dia")->width, 64);
  }
}

TEST_F(AssetService, UnloadReleasesOnlyUnheldAssetsAndCompletesOnTheNextFrame) {
  Assets::RegisterSprite("UI/Dia", 8, 8);
  Assets::RegisterSprite("UI/Dollar", 8, 8);
  Assets::RegisterMaterial("UI/Gray", {"Gray"});
  auto held = Assets::LoadSprite("UI/Dia");
  // A weak pointer watches the sprite without keeping it in use, so the unload may release it.
  std::weak_ptr<const engine::Sprite> dollar = Assets::LoadSprite("UI/Dollar");
  auto material = Assets::LoadMaterial("UI/Gray");
  EXPECT_EQ(material->name, "Gray");
  EXPECT_FALSE(Assets::LoadMaterial("UI/None"));

  auto op = Assets::UnloadUnusedAssets();
  EXPECT_FALSE(op->IsDone());
  // The operation finishes with the frame step, not in the call, so callers have to wait a frame
  // before they read its result.
  engine::Services::OnFrame(1.0 / 60);
  EXPECT_TRUE(op->IsDone());
  // The sprite and the material held by local pointers stay; Dollar has no owner outside the
  // service and is the one released.
  EXPECT_EQ(op->released, 1);
  EXPECT_EQ(Assets::LoadSprite("UI/Dia"), held);
  EXPECT_EQ(Assets::LoadMaterial("UI/Gray"), material);
  EXPECT_TRUE(dollar.expired());
  // Releasing drops the loaded object but not its registration, so the path can be loaded again.
  EXPECT_TRUE(Assets::LoadSprite("UI/Dollar"));
}

TEST_F(AssetService, TemplatesAreBuildersByPath) {
  Assets::RegisterTemplate<std::string(int)>("Object/Tip",
                                             [](int n) { return "tip x" + std::to_string(n); });
  EXPECT_TRUE(Assets::HasTemplate("Object/Tip"));
  EXPECT_EQ(Assets::Instantiate<std::string(int)>("Object/Tip", 3), "tip x3");
  EXPECT_EQ(Assets::Instantiate<std::string(int)>("Object/None", 3), std::nullopt);
  // The call signature is part of the template's identity. A missing path gives an empty result,
  // but a known path asked for with another signature is a programming error and throws.
  EXPECT_THROW(Assets::Instantiate<int()>("Object/Tip"), std::runtime_error);
}

}  // namespace
