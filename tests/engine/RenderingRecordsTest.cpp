/*
 * Checks the state a renderer would read: materials, stencil variants, draw sizes, particle
 * playback and canvas geometry, without drawing anything. Materials are shared by pointer, so
 * several checks compare identity rather than content: a change must land in a copy and leave the
 * asset alone. A graphic keeps its rendering material until it is marked dirty, then passes it
 * through the enabled modifiers on its object. Particle time and camera changes take effect
 * through the world's Advance and Tick.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/EventSystem.h"
#include "engine/Image.h"
#include "engine/Mask.h"
#include "engine/MaterialModifier.h"
#include "engine/ParticleSystem.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/SpriteRenderer.h"
#include "engine/StencilMaterial.h"
#include "engine/World.h"

using namespace engine;

TEST(MaterialTest, InstancesAreNamedCopiesAndRenderersKeepTheAssetUntouched) {
  World world;
  auto gray = std::make_shared<const Material>(Material{"Popup/CustomGray"});
  auto copy = Material::Instantiate(*gray);
  EXPECT_EQ(copy->name, "Popup/CustomGray (Instance)");
  EXPECT_TRUE(copy->IsInstance());
  EXPECT_EQ(Material::Instantiate(*copy)->sourceName, "Popup/CustomGray");

  auto* r = world.CreateGameObject("tip")->AddComponent<SpriteRenderer>();
  r->SetSharedMaterial(gray);
  // The first MaterialInstance() call swaps in a private copy, so the write misses gray; from then
  // on SharedMaterial() returns that copy.
  r->MaterialInstance().stencil.reference = 3;
  EXPECT_EQ(gray->stencil.reference, 0);
  EXPECT_EQ(r->SharedMaterial()->stencil.reference, 3);
  EXPECT_EQ(&r->MaterialInstance(), r->SharedMaterial().get());  // one instance, kept
  // Setting a shared material again drops the private copy.
  r->SetSharedMaterial(gray);
  EXPECT_EQ(r->SharedMaterial(), gray);
}

TEST(MaterialTest, StencilVariantsAreSharedCountedAndReleased) {
  World world;
  auto base = std::make_shared<const Material>(Material{"UI/Default"});
  StencilState hole{1, StencilOp::Invert, CompareFunction::Equal, 1, 255, ColorWriteMask::None};
  // Equal base and stencil state give the same object with a use count of 2. Count() counts
  // distinct variants, so a and c make 2, and it takes two Remove(a) calls to bring it down to 1.
  auto a = StencilMaterial::Add(base, hole);
  auto b = StencilMaterial::Add(base, hole);
  StencilState restore{128, StencilOp::Invert, CompareFunction::Equal, 128, 255, 0};
  auto c = StencilMaterial::Add(base, restore);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_EQ(a->stencil, hole);
  EXPECT_EQ(StencilMaterial::UseCount(a), 2);
  EXPECT_EQ(StencilMaterial::Count(), 2);
  StencilMaterial::Remove(a);
  StencilMaterial::Remove(a);
  EXPECT_EQ(StencilMaterial::Count(), 1);
  StencilMaterial::Remove(a);  // released already: ignored
  StencilMaterial::Remove(nullptr);
  EXPECT_EQ(StencilMaterial::Add(nullptr, hole), nullptr);
  EXPECT_EQ(StencilMaterial::Count(), 1);
}

namespace {

// Swaps the graphic's material for a stencil variant that depends on its mask depth, and
// counts its rebuilds.
class Punch : public Behaviour, public MaterialModifier {
 public:
  int rebuilds = 0;
  std::shared_ptr<const Material> GetModifiedMaterial(
      std::shared_ptr<const Material> base) override {
    ++rebuilds;
    int depth = GetComponent<Graphic>()->StencilDepth();
    // One bit for each mask level: depth 0 gives 0, depth 1 gives 1, depth 2 gives 3.
    int bits = (1 << depth) - 1;
    // Gives back the use held since the last rebuild; without this each rebuild would leave one
    // more counted. On the first call last_ is null, which Remove ignores.
    StencilMaterial::Remove(last_);
    last_ = StencilMaterial::Add(base, {bits, StencilOp::Invert, CompareFunction::Equal, bits});
    return last_;
  }

 private:
  std::shared_ptr<const Material> last_;
};

}  // namespace

TEST(GraphicTest, MaterialModifiersRunWhenTheMaterialIsDirtyAndSeeTheMaskDepth) {
  World world;
  auto* canvasObject = world.CreateGameObjectWith<RectTransform>("Canvas");
  canvasObject->AddComponent<Canvas>();
  auto* masked = world.CreateGameObjectWith<RectTransform>("masked", &canvasObject->GetTransform());
  auto* mask = masked->AddComponent<Mask>();
  auto* go = world.CreateGameObjectWith<RectTransform>("hole", &masked->GetTransform());
  auto* image = go->AddComponent<Image>();
  auto* punch = go->AddComponent<Punch>();

  auto m = image->MaterialForRendering();
  EXPECT_EQ(m->stencil.reference, 1);
  EXPECT_EQ(m->sourceName, "Default UI Material");
  image->MaterialForRendering();
  EXPECT_EQ(punch->rebuilds, 1);  // nothing dirty, nothing rebuilt

  mask->SetEnabled(false);
  // The test marks the material dirty itself, so it does not depend on the mask doing so.
  image->SetMaterialDirty();
  EXPECT_EQ(image->MaterialForRendering()->stencil.reference, 0);
  EXPECT_EQ(StencilMaterial::Count(), 1);  // the old variant was given back

  punch->SetEnabled(false);
  image->SetMaterialDirty();
  // With the modifier and the mask both off, the default comes back as the same object, not a
  // copy.
  EXPECT_EQ(image->MaterialForRendering(), Graphic::DefaultMaterial());

  image->SetPopMaterials({m});
  EXPECT_TRUE(image->HasPopInstruction());
  image->SetPopMaterials({});
  EXPECT_FALSE(image->HasPopInstruction());
}

TEST(SpriteRendererTest, DrawSizeFollowsTheSpriteUntilSet) {
  World world;
  auto* r = world.CreateGameObject("food")->AddComponent<SpriteRenderer>();
  EXPECT_EQ(r->Size(), Vector2::Zero());
  // 100 pixels make one unit here: 128 × 64 pixels become 1.28 × 0.64.
  r->SetSprite(std::make_shared<Sprite>(Sprite{"Food/burger", 128, 64}));
  EXPECT_EQ(r->Size(), (Vector2{1.28f, 0.64f}));
  r->SetSize({2, 2});
  r->SetSprite(std::make_shared<Sprite>(Sprite{"Food/cake", 10, 10}));
  EXPECT_EQ(r->Size(), (Vector2{2, 2}));
  r->SetColor({1, 1, 1, 0.25f});
  r->SetFlipX(true);
  EXPECT_FLOAT_EQ(r->GetColor().a, 0.25f);
  EXPECT_TRUE(r->FlipX());
}

TEST(ParticleSystemTest, PlaysWhenShownStopsAfterItsDurationAndReachesItsChildren) {
  World world;
  auto* go = world.CreateGameObject("sparkle");
  // Switched off before the effect is added, so that playing on awake waits for SetActive(true).
  go->SetActive(false);
  auto* effect = go->AddComponent<ParticleSystem>();
  auto* child = world.CreateGameObject("dust", &go->GetTransform())->AddComponent<ParticleSystem>();
  child->SetPlayOnAwake(false);
  // Looping keeps the child running through the two-second advance below.
  child->SetLoop(true);
  effect->SetDuration(0.5);
  EXPECT_FALSE(effect->IsPlaying());
  go->SetActive(true);
  EXPECT_TRUE(effect->IsPlaying());
  // Activation starts each system by its own setting; Play() is what carries over to the children.
  EXPECT_FALSE(child->IsPlaying());
  world.Advance(0.5);
  EXPECT_FALSE(effect->IsPlaying());

  effect->SetLoop(true);
  effect->Play();
  EXPECT_TRUE(child->IsPlaying());
  world.Advance(2);
  EXPECT_TRUE(effect->IsPlaying());
  // false limits the stop to this system and leaves the child playing.
  effect->Stop(false);
  EXPECT_FALSE(effect->IsPlaying());
  EXPECT_TRUE(child->IsPlaying());

  effect->GetRenderer().SetSortingOrder(120);
  EXPECT_EQ(effect->GetRenderer().SortingOrder(), 120);
  EXPECT_EQ(go->GetComponents<ParticleSystemRenderer>().size(), 1u);
}

TEST(CanvasTest, ACameraCanvasSitsInFrontOfItsCameraAndTakesTouchesThroughIt) {
  World world;
  Screen::SetResolution(1080, 1920, true);
  auto* cameraObject = world.CreateGameObject("HUD Camera");
  cameraObject->GetTransform().SetLocalPosition({50, 50, -10});
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->SetOrthographicSize(9.6f);
  auto* hud = world.CreateGameObjectWith<RectTransform>("MainUI");
  auto* canvas = hud->AddComponent<Canvas>();
  canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
  canvas->SetWorldCamera(camera);
  canvas->Refresh();

  auto* rt = static_cast<RectTransform*>(&hud->GetTransform());
  EXPECT_EQ(rt->Size(), (Vector2{1080, 1920}));
  // The camera shows 2 × 9.6 = 19.2 units over 1920 pixels, 0.01 each, so half the width is 540 ×
  // 0.01 = 5.4 units.
  EXPECT_NEAR(rt->LossyScale().x, 0.01f, 1e-6);  // a pixel is 1/100 of a world unit here
  auto corners = rt->GetWorldCorners();
  EXPECT_NEAR(corners[0].x, 50 - 5.4f, 1e-3);
  EXPECT_NEAR(corners[2].y, 50 + 9.6f, 1e-3);

  auto* buttonObject = world.CreateGameObjectWith<RectTransform>("button", rt);
  auto* button = static_cast<RectTransform*>(&buttonObject->GetTransform());
  button->SetAnchors({1, 1}, {1, 1});
  button->SetPivot({1, 1});
  button->SetSizeDelta({100, 100});
  buttonObject->AddComponent<Image>();
  // The button covers screen x 980 to 1080 and y 1820 to 1920, so this is its centre, while x =
  // 900 misses it by 80 pixels.
  auto hits = EventSystem::Current().RaycastAll({1030, 1870});
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].gameObject, buttonObject);
  EXPECT_TRUE(EventSystem::Current().RaycastAll({900, 1870}).empty());

  // The camera tells nobody when it moves or zooms: the canvas follows it frame by frame.
  world.Tick(3);
  cameraObject->GetTransform().SetLocalPosition({80, 20, -10});
  world.Tick();
  EXPECT_NEAR(rt->GetWorldCorners()[0].x, 80 - 5.4f, 1e-3);
  camera->SetOrthographicSize(19.2f);
  world.Tick();
  // Twice the camera size shows 38.4 units over the same 1920 pixels, 0.02 each.
  EXPECT_NEAR(rt->LossyScale().x, 0.02f, 1e-6);
}
