#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/World.h"

using engine::GameObject;
using engine::Ref;
using engine::World;
using Journal = std::vector<std::string>;

class SceneTest : public ::testing::Test {
 protected:
  SceneTest() {
    for (const char* name : {"GameLoading", "Stage_1_1", "StageLoading"}) {
      world.RegisterScene(name, [this, name](World& w) {
        w.CreateGameObject(std::string("root of ") + name)->AddComponent<Recorder>(journal, name);
      });
    }
    loaded =
        world.SceneLoaded.Add([this](const std::string& n) { journal.push_back("loaded:" + n); });
  }
  World world;
  Journal journal;
  engine::Subscription loaded;
};

TEST_F(SceneTest, SingleLoadReplacesTheSceneButKeepsPersistentObjects) {
  world.LoadScene("GameLoading");
  EXPECT_EQ(world.ActiveSceneName(), "GameLoading");
  GameObject* keep = world.CreateGameObject("SceneLoad");
  GameObject* kid = world.CreateGameObject("kid", &keep->GetTransform());
  world.DontDestroyOnLoad(kid);  // the root goes persistent with its children
  Ref<GameObject> title(world.Find("root of GameLoading"));
  journal.clear();

  world.LoadScene("Stage_1_1");
  EXPECT_EQ(journal, (Journal{"GameLoading:OnDisable", "GameLoading:OnDestroy", "Stage_1_1:Awake",
                              "Stage_1_1:OnEnable", "loaded:Stage_1_1"}));
  EXPECT_EQ(title, nullptr);
  EXPECT_EQ(world.Find("SceneLoad"), keep);
  EXPECT_TRUE(kid->IsPersistent());
  EXPECT_EQ(world.ActiveSceneName(), "Stage_1_1");
  EXPECT_THROW(world.LoadScene("Nowhere"), std::runtime_error);
}

TEST_F(SceneTest, HeldActivationStopsAtNinetyPercentWhileAnotherLoadCompletes) {
  world.LoadScene("GameLoading");
  auto held = world.LoadSceneAsync("Stage_1_1");
  held->SetAllowSceneActivation(false);
  EXPECT_FLOAT_EQ(held->Progress(), 0.0f);
  world.Tick(5);
  EXPECT_FLOAT_EQ(held->Progress(), 0.9f);
  EXPECT_FALSE(held->IsDone());
  EXPECT_EQ(world.ActiveSceneName(), "GameLoading");

  auto other = world.LoadSceneAsync("StageLoading");
  world.Tick();
  EXPECT_TRUE(other->IsDone());
  EXPECT_FLOAT_EQ(other->Progress(), 1.0f);
  EXPECT_EQ(world.ActiveSceneName(), "StageLoading");
  EXPECT_FALSE(held->IsDone());

  held->SetAllowSceneActivation(true);
  journal.clear();
  world.Tick();
  EXPECT_TRUE(held->IsDone());
  EXPECT_EQ(world.ActiveSceneName(), "Stage_1_1");
  // Swapped at the start of the frame: the new scene's Start and Update run in it.
  EXPECT_EQ(journal, (Journal{"StageLoading:OnDisable", "StageLoading:OnDestroy", "Stage_1_1:Awake",
                              "Stage_1_1:OnEnable", "loaded:Stage_1_1", "Stage_1_1:Start",
                              "Stage_1_1:Update", "Stage_1_1:LateUpdate"}));
}

namespace {

// Loads a scene from its own Update, which must not pull the object away mid-step.
class Loader : public engine::Behaviour {
 public:
  bool done = false;

 protected:
  void Update() override {
    if (done) return;
    GetWorld().LoadScene("Stage_1_1");
    done = true;
    GetGameObject().SetName("still here");
  }
};

}  // namespace

TEST_F(SceneTest, LoadFromInsideAFrameSwapsAtTheStartOfTheNext) {
  world.LoadScene("GameLoading");
  Ref<Loader> loader(world.CreateGameObject("loader")->AddComponent<Loader>());
  world.Tick();
  EXPECT_TRUE(loader);
  EXPECT_EQ(world.ActiveSceneName(), "GameLoading");
  world.Tick();
  EXPECT_EQ(loader, nullptr);
  EXPECT_EQ(world.ActiveSceneName(), "Stage_1_1");
}
