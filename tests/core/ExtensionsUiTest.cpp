#include <gtest/gtest.h>

#include <array>
#include <string>

#include "core/Extensions.h"
#include "engine/Assets.h"
#include "engine/Image.h"
#include "engine/Material.h"
#include "engine/RectTransform.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "engine/World.h"

using engine::Assets;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::SpriteRenderer;
using engine::Text;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using game::Extensions;

namespace {

class ExtensionsUi : public ::testing::Test {
 protected:
  void SetUp() override { Assets::Reset(); }
  void TearDown() override { Assets::Reset(); }

  GameObject* Node(const std::string& name, GameObject* parent = nullptr) {
    return world.CreateGameObject(name, parent ? &parent->GetTransform() : nullptr);
  }
  RectTransform* Rect(const std::string& name, GameObject* parent = nullptr) {
    GameObject* go =
        world.CreateGameObjectWith<RectTransform>(name, parent ? &parent->GetTransform() : nullptr);
    return static_cast<RectTransform*>(&go->GetTransform());
  }
  Image* ImageOfSize(Vector2 size) {
    RectTransform* rect = Rect("image");
    rect->SetSizeDelta(size);
    return rect->GetGameObject().AddComponent<Image>();
  }

  engine::World world;
};

void ExpectVec(Vector2 actual, Vector2 expected) {
  EXPECT_FLOAT_EQ(actual.x, expected.x);
  EXPECT_FLOAT_EQ(actual.y, expected.y);
}

void ExpectSameCorners(const std::array<Vector3, 4>& a, const std::array<Vector3, 4>& b) {
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(a[i].x, b[i].x, 1e-3) << "corner " << i;
    EXPECT_NEAR(a[i].y, b[i].y, 1e-3) << "corner " << i;
  }
}

}  // namespace

TEST_F(ExtensionsUi, SpriteRendererScalesSoTheLongerSideFitsTheBox) {
  struct Case {
    int width, height;
    Vector2 box;
    float scale;
  };
  const Case cases[] = {
      {200, 100, {50, 80}, 0.25f},  // wide: the box's width decides
      {100, 200, {50, 80}, 0.4f},   // tall: the box's height decides
      {100, 100, {30, 90}, 0.3f},   // square counts as wide
  };
  for (const Case& c : cases) {
    std::string path = "Sprite/" + std::to_string(c.width) + "x" + std::to_string(c.height);
    Assets::RegisterSprite(path, c.width, c.height);
    auto* renderer = Rect(path)->GetGameObject().AddComponent<SpriteRenderer>();
    Extensions::SetImgSprite(*renderer, path, c.box);
    ASSERT_TRUE(renderer->GetSprite()) << path;
    EXPECT_EQ(renderer->GetSprite()->path, path);
    Vector3 s = renderer->GetGameObject().GetTransform().LocalScale();
    EXPECT_FLOAT_EQ(s.x, c.scale) << path;
    EXPECT_FLOAT_EQ(s.y, c.scale) << path;
    EXPECT_FLOAT_EQ(s.z, 1) << path;
  }
}

TEST_F(ExtensionsUi, SpriteRendererWithoutRectOrPixelsKeepsItsScale) {
  Assets::RegisterSprite("Sprite/wide", 200, 100);
  Assets::RegisterSprite("Sprite/empty", 0, 0);

  auto* plain = Node("plain")->AddComponent<SpriteRenderer>();
  plain->GetGameObject().GetTransform().SetLocalScale({2, 3, 4});
  Extensions::SetImgSprite(*plain, "Sprite/wide", {50, 50});
  ASSERT_TRUE(plain->GetSprite());
  EXPECT_EQ(plain->GetGameObject().GetTransform().LocalScale(), (Vector3{2, 3, 4}));

  auto* onRect = Rect("rect")->GetGameObject().AddComponent<SpriteRenderer>();
  Extensions::SetImgSprite(*onRect, "Sprite/empty", {50, 50});
  ASSERT_TRUE(onRect->GetSprite());
  EXPECT_EQ(onRect->GetGameObject().GetTransform().LocalScale(), Vector3::One());
}

TEST_F(ExtensionsUi, MissingSpriteChangesNothing) {
  Assets::RegisterSprite("Sprite/old", 10, 20);
  auto old = Assets::LoadSprite("Sprite/old");

  Image* image = ImageOfSize({33, 44});
  image->SetSprite(old);
  for (const char* path : {"Sprite/none", ""}) {
    Extensions::SetImgSprite(*image, path, true);
    Extensions::SetImgSprite(*image, path, true, Vector2{5, 5});
    Extensions::SetImgSprite(*image, path, 2.0f);
    Extensions::SetImgSprite(*image, path, 1);
    EXPECT_EQ(image->GetSprite(), old) << path;
    ExpectVec(image->GetRectTransform()->Size(), {33, 44});
  }

  auto* renderer = Rect("renderer")->GetGameObject().AddComponent<SpriteRenderer>();
  renderer->SetSprite(old);
  Extensions::SetImgSprite(*renderer, "Sprite/none", {5, 5});
  EXPECT_EQ(renderer->GetSprite(), old);
  EXPECT_EQ(renderer->GetGameObject().GetTransform().LocalScale(), Vector3::One());
}

TEST_F(ExtensionsUi, ImageResizingTakesTheGivenOrTheSpritesOwnSize) {
  Assets::RegisterSprite("Sprite/icon", 64, 32);

  Image* kept = ImageOfSize({10, 10});
  Extensions::SetImgSprite(*kept, "Sprite/icon", false);
  ASSERT_TRUE(kept->GetSprite());
  ExpectVec(kept->GetRectTransform()->Size(), {10, 10});

  Image* native = ImageOfSize({10, 10});
  Extensions::SetImgSprite(*native, "Sprite/icon", true);
  ExpectVec(native->GetRectTransform()->Size(), {64, 32});

  Image* given = ImageOfSize({10, 10});
  Extensions::SetImgSprite(*given, "Sprite/icon", true, Vector2{20, 30});
  ExpectVec(given->GetRectTransform()->Size(), {20, 30});

  // On stretched anchors the rectangle itself takes the size, not just the part beyond them.
  RectTransform* panel = Rect("panel");
  panel->SetSizeDelta({200, 100});
  RectTransform* stretched = Rect("stretched", &panel->GetGameObject());
  stretched->SetAnchors({0, 0}, {1, 1});
  stretched->SetSizeDelta({0, 0});
  auto* fill = stretched->GetGameObject().AddComponent<Image>();
  Extensions::SetImgSprite(*fill, "Sprite/icon", true);
  ExpectVec(stretched->Size(), {64, 32});
  EXPECT_EQ(stretched->AnchorMax(), (Vector2{1, 1}));
}

TEST_F(ExtensionsUi, ImageScaleMultipliesThePixelSize) {
  Assets::RegisterSprite("Sprite/coin", 40, 20);
  Image* image = ImageOfSize({1, 1});
  Extensions::SetImgSprite(*image, "Sprite/coin", 1.5f);
  ASSERT_TRUE(image->GetSprite());
  ExpectVec(image->GetRectTransform()->Size(), {60, 30});
}

TEST_F(ExtensionsUi, ImageMaxSizeShrinksOnlyALongerSideAndRoundsToCents) {
  struct Case {
    int width, height, maxSize;
    Vector2 size;
  };
  const Case cases[] = {
      {300, 200, 100, {100, 66.67f}}, {50, 400, 100, {12.5f, 100}},
      {800, 1, 100, {100, 0.12f}},  // 0.125: the tie goes to the even cent
      {800, 3, 100, {100, 0.38f}},  // 0.375
      {80, 60, 100, {80, 60}},      // fits: its own size
      {100, 40, 100, {100, 40}},    // exactly the limit is no excess
  };
  for (const Case& c : cases) {
    std::string path = "Sprite/" + std::to_string(c.width) + "x" + std::to_string(c.height);
    Assets::RegisterSprite(path, c.width, c.height);
    Image* image = ImageOfSize({1, 1});
    Extensions::SetImgSprite(*image, path, c.maxSize);
    ASSERT_TRUE(image->GetSprite()) << path;
    SCOPED_TRACE(path);
    ExpectVec(image->GetRectTransform()->Size(), c.size);
  }
}

TEST_F(ExtensionsUi, TextMaterialIsSetOnlyWhenFound) {
  Assets::RegisterMaterial("Font/Gray", engine::Material{"Gray"});
  auto* text = Rect("label")->GetGameObject().AddComponent<Text>();

  Extensions::SetTextMtrl(*text, "Font/Gray");
  ASSERT_TRUE(text->FontMaterial());
  EXPECT_EQ(text->FontMaterial()->name, "Gray");

  Extensions::SetTextMtrl(*text, "Font/None");
  ASSERT_TRUE(text->FontMaterial());
  EXPECT_EQ(text->FontMaterial()->name, "Gray");
}

TEST_F(ExtensionsUi, ActiveChildCountReadsDirectChildrensOwnFlag) {
  GameObject* parent = Node("parent");
  Node("a", parent);
  Node("b", parent)->SetActive(false);
  GameObject* c = Node("c", parent);
  Node("grandchild", c);
  Node("grandchild2", c);
  EXPECT_EQ(Extensions::ActiveChildCount(parent->GetTransform()), 2);

  // A hidden parent leaves its children's own flags set.
  parent->SetActive(false);
  EXPECT_EQ(Extensions::ActiveChildCount(parent->GetTransform()), 2);
  EXPECT_EQ(Extensions::ActiveChildCount(Node("leaf")->GetTransform()), 0);
}

TEST_F(ExtensionsUi, ComponentInOnlyChildrenSearchesEachChildsSubtreeNeverTheParent) {
  GameObject* parent = Node("parent");
  parent->AddComponent<Text>();
  GameObject* first = Node("first", parent);
  GameObject* grandchild = Node("grandchild", first);
  auto* deep = grandchild->AddComponent<Text>();
  auto* second = Node("second", parent)->AddComponent<Text>();

  // The first child's subtree comes before the second child itself.
  EXPECT_EQ(Extensions::GetComponentInOnlyChildren<Text>(parent->GetTransform()), deep);

  // Only on a grandchild: the subtree search finds it, the children-only list does not.
  GameObject* lone = Node("lone");
  auto* onGrandchild = Node("g", Node("child", lone))->AddComponent<Text>();
  EXPECT_EQ(Extensions::GetComponentInOnlyChildren<Text>(lone->GetTransform()), onGrandchild);
  EXPECT_TRUE(Extensions::GetComponentsInOnlyChildren<Text>(lone->GetTransform()).empty());

  // Hidden objects only with the flag.
  grandchild->SetActive(false);
  EXPECT_EQ(Extensions::GetComponentInOnlyChildren<Text>(parent->GetTransform(), false), second);
  EXPECT_EQ(Extensions::GetComponentInOnlyChildren<Text>(parent->GetTransform(), true), deep);
  second->GetGameObject().SetActive(false);
  EXPECT_EQ(Extensions::GetComponentInOnlyChildren<Text>(parent->GetTransform(), false), nullptr);

  EXPECT_EQ(Extensions::GetComponentInOnlyChildren<Image>(parent->GetTransform(), true), nullptr);
}

TEST_F(ExtensionsUi, ComponentsInOnlyChildrenTakesOneFromEachChildItself) {
  GameObject* parent = Node("parent");
  parent->AddComponent<Text>();
  auto* a = Node("a", parent)->AddComponent<Text>();
  Node("a2", &a->GetGameObject())->AddComponent<Text>();
  Node("none", parent);
  GameObject* hidden = Node("hidden", parent);
  auto* b = hidden->AddComponent<Text>();
  hidden->AddComponent<Text>();
  hidden->SetActive(false);

  for (bool flag : {false, true}) {
    auto found = Extensions::GetComponentsInOnlyChildren<Text>(parent->GetTransform(), flag);
    ASSERT_EQ(found.size(), 2u) << flag;
    EXPECT_EQ(found[0], a);
    EXPECT_EQ(found[1], b);
  }
}

TEST_F(ExtensionsUi, SetPivotWithRepositionKeepsTheRectInPlace) {
  RectTransform* canvas = Rect("canvas");
  canvas->SetSizeDelta({400, 300});

  // The plain case: the anchored position moves by size x pivot change.
  RectTransform* box = Rect("box", &canvas->GetGameObject());
  box->SetSizeDelta({100, 60});
  box->SetAnchoredPosition({10, 20});
  RectTransform* child = Rect("child", &box->GetGameObject());
  child->SetAnchoredPosition({5, 5});
  auto boxBefore = box->GetWorldCorners();
  auto childBefore = child->GetWorldCorners();
  Extensions::SetPivot(*box, {0, 1}, true);
  ExpectVec(box->Pivot(), {0, 1});
  ExpectVec(box->AnchoredPosition(), {10 + 100 * -0.5f, 20 + 60 * 0.5f});
  ExpectSameCorners(box->GetWorldCorners(), boxBefore);
  ExpectSameCorners(child->GetWorldCorners(), childBefore);

  // Scaled, turned and on stretched anchors it stays put as well.
  RectTransform* odd = Rect("odd", &canvas->GetGameObject());
  odd->SetAnchors({0.1f, 0.2f}, {0.6f, 0.9f});
  odd->SetSizeDelta({-20, 10});
  odd->SetLocalScale({2, 0.5f, 1});
  odd->SetLocalRotation(30);
  auto oddBefore = odd->GetWorldCorners();
  Extensions::SetPivot(*odd, {1, 0}, true);
  ExpectVec(odd->Pivot(), {1, 0});
  ExpectSameCorners(odd->GetWorldCorners(), oddBefore);
}

TEST_F(ExtensionsUi, SetPivotWithoutRepositionKeepsTheAnchoredPosition) {
  RectTransform* box = Rect("box");
  box->SetSizeDelta({100, 60});
  box->SetAnchoredPosition({10, 20});
  auto before = box->GetWorldCorners();
  Extensions::SetPivot(*box, {0, 0}, false);
  ExpectVec(box->Pivot(), {0, 0});
  ExpectVec(box->AnchoredPosition(), {10, 20});
  // The rectangle now grows from its old centre: its lower-left corner moved there.
  EXPECT_NEAR(box->GetWorldCorners()[0].x, before[0].x + 50, 1e-3);
  EXPECT_NEAR(box->GetWorldCorners()[0].y, before[0].y + 30, 1e-3);
}
