#include "core/Singleton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

// A manager that lives for the whole run: its wake step runs the base's first.
class SoundManager : public Singleton<SoundManager> {
 public:
  int wakes = 0;

 protected:
  void Awake() override {
    Singleton<SoundManager>::Awake();
    ++wakes;  // runs on in a duplicate too
  }
};

// A scene-bound manager: its own wake step never calls the base's.
class StageManager : public Singleton<StageManager> {
 protected:
  void Awake() override {}
};

// Uses the base wake step unchanged.
class ServerManager : public Singleton<ServerManager> {};

// Another scene-bound manager, for a look-up of its own.
class TutorialManager : public Singleton<TutorialManager> {
 protected:
  void Awake() override {}
};

class SingletonTest : public ::testing::Test {
 protected:
  engine::World world;
};

TEST_F(SingletonTest, CreatesOneObjectNamedAfterTheTypeAndKeepsReturningIt) {
  SoundManager* first = SoundManager::getInstance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Name(), "SoundManager");
  EXPECT_EQ(first->wakes, 1);  // woke while being added
  EXPECT_TRUE(first->GetGameObject().IsPersistent());
  EXPECT_EQ(SoundManager::getInstance(), first);
  world.Tick(2);
  EXPECT_EQ(SoundManager::getInstance(), first);
  EXPECT_EQ(world.FindObjectsOfType<SoundManager>(true).size(), 1u);
  EXPECT_EQ(world.ObjectCount(), 1u);
}

TEST_F(SingletonTest, CheckInstanceWithNoneAnywhereCreatesNothing) {
  EXPECT_EQ(SoundManager::CheckInstance(), nullptr);
  EXPECT_EQ(world.ObjectCount(), 0u);
  auto* go = world.CreateGameObject("Holder");
  auto* placed = go->AddComponent<StageManager>();
  EXPECT_EQ(StageManager::CheckInstance(), placed);
}

// A miss is remembered until the objects change; each way a manager can come into reach
// after one must be seen.
TEST_F(SingletonTest, AManagerMissedOnceIsFoundWhenItComesIntoReach) {
  auto* holder = world.CreateGameObject("Holder");
  EXPECT_EQ(StageManager::CheckInstance(), nullptr);
  EXPECT_EQ(StageManager::CheckInstance(), nullptr);
  auto* added = holder->AddComponent<StageManager>();
  EXPECT_EQ(StageManager::CheckInstance(), added);

  // Under an object being destroyed a manager is out of reach, until it is moved away.
  auto* doomed = world.CreateGameObject("Doomed");
  auto* child = world.CreateGameObject("Child", &doomed->GetTransform());
  auto* moved = child->AddComponent<TutorialManager>();
  world.Destroy(doomed);
  EXPECT_EQ(TutorialManager::CheckInstance(), nullptr);
  EXPECT_EQ(TutorialManager::CheckInstance(), nullptr);
  child->GetTransform().SetParent(nullptr);
  EXPECT_EQ(TutorialManager::CheckInstance(), moved);
}

TEST_F(SingletonTest, InactiveHolderIsFoundAndStaysWithItsScene) {
  // Found by a look-up before it woke: its late base wake step sees itself
  // registered already and does not make it persistent.
  world.RegisterScene("Title", [](engine::World& w) {
    auto* go = w.CreateGameObject("Managers");
    go->SetActive(false);
    go->AddComponent<SoundManager>();
  });
  world.RegisterScene("Other", [](engine::World&) {});
  world.LoadScene("Title");
  SoundManager* found = SoundManager::getInstance();
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->Name(), "Managers");
  EXPECT_EQ(found->wakes, 0);
  EXPECT_EQ(world.ObjectCount(), 1u);

  found->GetGameObject().SetActive(true);
  EXPECT_EQ(found->wakes, 1);
  EXPECT_FALSE(found->GetGameObject().IsPersistent());
  engine::Ref<SoundManager> held(found);
  world.LoadScene("Other");
  EXPECT_EQ(held, nullptr);
}

TEST_F(SingletonTest, DuplicateFromAReloadedSceneIsDestroyedWholeAtTheEndOfTheFrame) {
  world.RegisterScene("Boot", [](engine::World& w) {
    auto* go = w.CreateGameObject("Managers");
    go->AddComponent<SoundManager>();
    go->AddComponent<StageManager>();  // shares the object, goes with it
  });
  world.LoadScene("Boot");
  SoundManager* first = SoundManager::getInstance();
  EXPECT_TRUE(first->GetGameObject().IsPersistent());

  world.LoadScene("Boot");  // the scene again: a second copy wakes
  auto copies = world.FindObjectsOfType<SoundManager>(true);
  ASSERT_EQ(copies.size(), 1u);  // the duplicate is being destroyed: not found
  std::vector<SoundManager*> all;
  for (auto* root : world.Roots()) {
    if (auto* s = root->GetGameObject().GetComponent<SoundManager>()) all.push_back(s);
  }
  ASSERT_EQ(all.size(), 2u);
  SoundManager* duplicate = all[0] == first ? all[1] : all[0];
  EXPECT_EQ(duplicate->wakes, 1);  // its own wake step ran to its end
  engine::Ref<engine::GameObject> duplicateObject(&duplicate->GetGameObject());
  EXPECT_TRUE(duplicateObject);  // still there until the frame ends

  world.Tick();
  EXPECT_EQ(duplicateObject, nullptr);
  EXPECT_EQ(SoundManager::getInstance(), first);
  EXPECT_EQ(world.ObjectCount(), 1u);
}

TEST_F(SingletonTest, SceneBoundManagerIsFoundAnewAfterASceneLoad) {
  world.RegisterScene("Stage_1_1", [](engine::World& w) {
    w.CreateGameObject("StageManager")->AddComponent<StageManager>();
  });
  world.LoadScene("Stage_1_1");
  StageManager* first = StageManager::getInstance();
  EXPECT_FALSE(first->GetGameObject().IsPersistent());
  engine::Ref<StageManager> old(first);

  world.LoadScene("Stage_1_1");
  EXPECT_EQ(old, nullptr);
  StageManager* second = StageManager::getInstance();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(world.FindObjectsOfType<StageManager>(true).size(), 1u);
  EXPECT_EQ(second, world.FindObjectOfType<StageManager>(true));
}

TEST_F(SingletonTest, SceneBoundManagerAskedForOutsideItsSceneIsMadeFreshInTheActiveScene) {
  world.RegisterScene("Title", [](engine::World&) {});
  world.LoadScene("Title");
  StageManager* made = StageManager::getInstance();
  EXPECT_EQ(made->Name(), "StageManager");
  EXPECT_FALSE(made->GetGameObject().IsPersistent());
  ServerManager* server = ServerManager::getInstance();
  EXPECT_TRUE(server->GetGameObject().IsPersistent());
}

TEST(SingletonWorlds, AFreshWorldStartsWithoutManagers) {
  SoundManager* first;
  {
    engine::World w;
    first = SoundManager::getInstance();
    EXPECT_NE(first, nullptr);
  }
  engine::World w;
  EXPECT_EQ(SoundManager::CheckInstance(), nullptr);
}

}  // namespace
}  // namespace game
