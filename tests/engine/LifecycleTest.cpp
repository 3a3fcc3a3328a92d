#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Recorder.h"
#include "engine/Log.h"
#include "engine/World.h"

using engine::GameObject;
using engine::Ref;
using engine::World;
using Journal = std::vector<std::string>;

class LifecycleTest : public ::testing::Test {
 protected:
  World world;
  Journal journal;
};

TEST_F(LifecycleTest, WakeEnableStartUpdateOrder) {
  GameObject* go = world.CreateGameObject("a");
  go->AddComponent<Recorder>(journal, "A");
  go->AddComponent<Recorder>(journal, "B");
  // Awake and OnEnable run while being added, per component in order.
  EXPECT_EQ(journal, (Journal{"A:Awake", "A:OnEnable", "B:Awake", "B:OnEnable"}));
  journal.clear();
  world.Tick();
  EXPECT_EQ(journal, (Journal{"A:Start", "B:Start", "A:Update", "B:Update", "A:LateUpdate",
                              "B:LateUpdate"}));
  journal.clear();
  world.Tick();
  EXPECT_EQ(journal, (Journal{"A:Update", "B:Update", "A:LateUpdate", "B:LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesAtFirstActivationAndUpdatesInCreationOrder) {
  GameObject* parent = world.CreateGameObject("parent");
  parent->SetActive(false);
  GameObject* child = world.CreateGameObject("child", &parent->GetTransform());
  child->AddComponent<Recorder>(journal, "C");
  world.CreateGameObject("other")->AddComponent<Recorder>(journal, "O");
  parent->AddComponent<Recorder>(journal, "P");
  EXPECT_EQ(journal, (Journal{"O:Awake", "O:OnEnable"}));
  EXPECT_FALSE(child->ActiveInHierarchy());
  journal.clear();

  parent->SetActive(true);
  EXPECT_EQ(journal, (Journal{"P:Awake", "P:OnEnable", "C:Awake", "C:OnEnable"}));
  journal.clear();
  world.Tick();
  // Starts in the order the behaviours became enabled, Updates in creation order.
  EXPECT_EQ(journal, (Journal{"O:Start", "P:Start", "C:Start", "C:Update", "O:Update", "P:Update",
                              "C:LateUpdate", "O:LateUpdate", "P:LateUpdate"}));
  journal.clear();

  parent->SetActive(false);
  EXPECT_EQ(journal, (Journal{"P:OnDisable", "C:OnDisable"}));
  journal.clear();
  parent->SetActive(true);  // no second Awake or Start
  world.Tick();
  EXPECT_EQ(journal, (Journal{"P:OnEnable", "C:OnEnable", "C:Update", "O:Update", "P:Update",
                              "C:LateUpdate", "O:LateUpdate", "P:LateUpdate"}));
}

TEST_F(LifecycleTest, StartIsWithheldWhileDisabled) {
  GameObject* go = world.CreateGameObject("a");
  auto* r = go->AddComponent<Recorder>(journal, "A");
  r->SetEnabled(false);
  journal.clear();
  world.Tick(3);
  EXPECT_EQ(journal, (Journal{}));
  r->SetEnabled(true);
  world.Tick();
  EXPECT_EQ(journal, (Journal{"A:OnEnable", "A:Start", "A:Update", "A:LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledBeforeAddedObjectStillWakes) {
  GameObject* go = world.CreateGameObject("a");
  go->SetActive(false);
  auto* r = go->AddComponent<Recorder>(journal, "A");
  r->SetEnabled(false);
  go->SetActive(true);
  world.Tick();
  EXPECT_EQ(journal, (Journal{"A:Awake"}));
}

TEST_F(LifecycleTest, DeferredDestroyAndDeadHandles) {
  GameObject* parent = world.CreateGameObject("parent");
  GameObject* child = world.CreateGameObject("child", &parent->GetTransform());
  auto* r = child->AddComponent<Recorder>(journal, "C");
  Ref<GameObject> parentRef(parent);
  Ref<Recorder> recorderRef(r);
  Ref<engine::Behaviour> asBase = recorderRef;
  world.Tick();
  journal.clear();

  world.Destroy(parent);
  EXPECT_TRUE(parentRef);  // lives until the end of the frame
  EXPECT_EQ(world.Find("child"), nullptr);
  world.Destroy(parent);  // destroying twice does nothing more
  world.Tick();
  EXPECT_EQ(journal, (Journal{"C:Update", "C:LateUpdate", "C:OnDisable", "C:OnDestroy"}));
  EXPECT_EQ(parentRef, nullptr);
  EXPECT_EQ(recorderRef, nullptr);
  EXPECT_FALSE(asBase);
  EXPECT_EQ(world.ObjectCount(), 0u);

  world.Destroy(parentRef);  // dead: nothing happens
  engine::Destroy(recorderRef);
  world.Tick();

  // Tools and tests can take an object away at once.
  GameObject* now = world.CreateGameObject("now");
  now->AddComponent<Recorder>(journal, "N");
  Ref<GameObject> nowRef(now);
  journal.clear();
  world.DestroyImmediate(now);
  EXPECT_EQ(journal, (Journal{"N:OnDisable", "N:OnDestroy"}));
  EXPECT_EQ(nowRef, nullptr);
  world.Tick();
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsTheObject) {
  GameObject* go = world.CreateGameObject("a");
  auto* a = go->AddComponent<Recorder>(journal, "A");
  go->AddComponent<Recorder>(journal, "B");
  world.Tick();
  journal.clear();
  engine::Destroy(a);
  world.Tick();
  EXPECT_EQ(journal, (Journal{"A:Update", "B:Update", "A:LateUpdate", "B:LateUpdate", "A:OnDisable",
                              "A:OnDestroy"}));
  EXPECT_EQ(go->GetComponents<Recorder>().size(), 1u);
  engine::Destroy(&go->GetTransform());  // refused: the transform goes with its object
  world.Tick();
  EXPECT_EQ(world.ObjectCount(), 1u);
}

TEST_F(LifecycleTest, PauseAndQuitReachActiveBehavioursOnly) {
  world.CreateGameObject("a")->AddComponent<Recorder>(journal, "A");
  auto* off = world.CreateGameObject("b");
  off->AddComponent<Recorder>(journal, "B");
  off->SetActive(false);
  journal.clear();
  world.SetPaused(true);
  world.SetPaused(false);
  world.Quit();
  EXPECT_EQ(journal, (Journal{"A:Pause", "A:Resume", "A:Quit"}));
  EXPECT_TRUE(world.QuitRequested());
}

namespace {

class Faulty : public engine::Behaviour {
 public:
  int updates = 0;

 protected:
  void Update() override {
    ++updates;
    throw std::runtime_error("UserToyData_3_LevelMax");
  }
};

class Counter : public engine::Behaviour {
 public:
  int updates = 0;

 protected:
  void Update() override { ++updates; }
};

}  // namespace

TEST_F(LifecycleTest, AnExceptionEndsOnlyTheStepThatThrew) {
  engine::LogCapture log;
  auto* faulty = world.CreateGameObject("f")->AddComponent<Faulty>();
  auto* after = world.CreateGameObject("g")->AddComponent<Counter>();
  world.Tick(2);
  EXPECT_EQ(faulty->updates, 2);
  EXPECT_EQ(after->updates, 2);
  EXPECT_TRUE(
      log.Contains("Update of Faulty on 'f': UserToyData_3_LevelMax", engine::LogLevel::Error));
}

TEST_F(LifecycleTest, LookUpsAreSelfFirstThenDepthFirst) {
  GameObject* root = world.CreateGameObject("root");
  GameObject* a = world.CreateGameObject("a", &root->GetTransform());
  GameObject* a1 = world.CreateGameObject("a1", &a->GetTransform());
  GameObject* b = world.CreateGameObject("b", &root->GetTransform());
  auto* inA1 = a1->AddComponent<Counter>();
  auto* inB = b->AddComponent<Counter>();
  EXPECT_EQ(root->GetComponentInChildren<Counter>(), inA1);
  EXPECT_EQ((root->GetComponentsInChildren<Counter>()), (std::vector<Counter*>{inA1, inB}));
  a->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<Counter>(), inB);
  EXPECT_EQ(root->GetComponentInChildren<Counter>(true), inA1);
  EXPECT_EQ(a1->GetComponentInParent<Counter>(), nullptr);
  EXPECT_EQ(a1->GetComponentInParent<Counter>(true), inA1);
  // Scene-wide by type in object creation order, inactive only when asked for.
  EXPECT_EQ(world.FindObjectOfType<Counter>(), inB);
  EXPECT_EQ(world.FindObjectOfType<Counter>(true), inA1);
  auto* inRoot = root->AddComponent<Counter>();
  EXPECT_EQ(b->GetComponentInParent<Counter>(), inB);
  EXPECT_EQ(a->GetComponentInParent<Counter>(), inRoot);  // inactive self skipped
  EXPECT_EQ(world.FindObjectOfType<Counter>(), inRoot);
  EXPECT_EQ((world.FindObjectsOfType<Counter>()), (std::vector<Counter*>{inRoot, inB}));
  EXPECT_EQ(world.FindObjectsOfType<Counter>(true).size(), 3u);
  // By name and by path.
  EXPECT_EQ(GameObject::Find("b"), b);
  EXPECT_EQ(GameObject::Find("a1"), nullptr);
  EXPECT_EQ(GameObject::Find("root/b"), b);
  EXPECT_EQ(root->GetTransform().Find("a/a1"), &a1->GetTransform());
}

namespace {

// Runs `during` once, from its next Update.
class Switcher : public engine::Behaviour {
 public:
  std::function<void()> during;

 protected:
  void Update() override {
    if (auto run = std::move(during)) {
      during = nullptr;
      run();
    }
  }
};

// Only a late step, by way of a class between it and the base.
class LateBase : public engine::Behaviour {
 public:
  int lates = 0;

 protected:
  void LateUpdate() override { ++lates; }
};
class LateOnly : public LateBase {};

// An Update the class has to have but that has nothing to do, beside a late step.
class LeavesUpdates : public LateBase {
 public:
  int updates = 0;

 protected:
  void Update() override {
    ++updates;
    LeaveUpdates();
  }
};

struct SwitchCase {
  const char* name;
  // What the switcher does to the recorder before it (A) and the one after it (B), both
  // started; `before` runs between the frames.
  std::function<void(GameObject& a, GameObject& b)> before;
  std::function<void(GameObject& a, GameObject& b, World& w, Journal& j)> during;
  Journal frame;  // the Updates of the frame in which `during` ran
  Journal next;   // and of the frame after
};

void PrintTo(const SwitchCase& c, std::ostream* os) {
  *os << c.name;
}

class SwitchedDuringTheWalk : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(SwitchedDuringTheWalk, UpdatesFollowWhatIsOnWhenTheWalkGetsThere) {
  const SwitchCase& c = GetParam();
  World world;
  Journal journal;
  GameObject* a = world.CreateGameObject("a");
  a->AddComponent<Recorder>(journal, "A");
  auto* s = world.CreateGameObject("s")->AddComponent<Switcher>();
  GameObject* b = world.CreateGameObject("b");
  b->AddComponent<Recorder>(journal, "B");
  world.Tick();
  if (c.before) c.before(*a, *b);
  s->during = [&] { c.during(*a, *b, world, journal); };
  auto updates = [&] {
    Journal out;
    for (const std::string& j : journal) {
      if (j.ends_with(":Update")) out.push_back(j);
    }
    journal.clear();
    return out;
  };
  journal.clear();
  world.Tick();
  EXPECT_EQ(updates(), c.frame);
  world.Tick();
  EXPECT_EQ(updates(), c.next);
}

INSTANTIATE_TEST_SUITE_P(
    Lifecycle, SwitchedDuringTheWalk,
    ::testing::Values(
        SwitchCase{"NothingChanges",
                   nullptr,
                   [](GameObject&, GameObject&, World&, Journal&) {},
                   {"A:Update", "B:Update"},
                   {"A:Update", "B:Update"}},
        SwitchCase{"LaterOneSwitchedOff",
                   nullptr,
                   [](GameObject&, GameObject& b, World&, Journal&) { b.SetActive(false); },
                   {"A:Update"},
                   {"A:Update"}},
        SwitchCase{"LaterOneSwitchedOn",
                   [](GameObject&, GameObject& b) { b.SetActive(false); },
                   [](GameObject&, GameObject& b, World&, Journal&) { b.SetActive(true); },
                   {"A:Update", "B:Update"},
                   {"A:Update", "B:Update"}},
        SwitchCase{"EarlierOneSwitchedOnWaitsForTheNextFrame",
                   [](GameObject& a, GameObject&) { a.SetActive(false); },
                   [](GameObject& a, GameObject&, World&, Journal&) { a.SetActive(true); },
                   {"B:Update"},
                   {"A:Update", "B:Update"}},
        SwitchCase{"OffAndOnRunsOnce",
                   nullptr,
                   [](GameObject& a, GameObject& b, World&, Journal&) {
                     for (GameObject* o : {&a, &b}) {
                       o->SetActive(false);
                       o->SetActive(true);
                     }
                   },
                   {"A:Update", "B:Update"},
                   {"A:Update", "B:Update"}},
        SwitchCase{"LaterOneDestroyedAtOnce",
                   nullptr,
                   [](GameObject&, GameObject& b, World& w, Journal&) { w.DestroyImmediate(&b); },
                   {"A:Update"},
                   {"A:Update"}},
        SwitchCase{"NewOneWaitsForItsStart",
                   nullptr,
                   [](GameObject&, GameObject&, World& w, Journal& j) {
                     w.CreateGameObject("n")->AddComponent<Recorder>(j, "N");
                   },
                   {"A:Update", "B:Update"},
                   {"A:Update", "B:Update", "N:Update"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

TEST_F(LifecycleTest, AStepAClassLacksIsSkippedAndTheOtherStillRuns) {
  auto* late = world.CreateGameObject("l")->AddComponent<LateOnly>();
  GameObject* go = world.CreateGameObject("r");
  go->AddComponent<Recorder>(journal, "R");
  world.Tick(3);
  EXPECT_EQ(late->lates, 3);
  // Off and on again after its empty Update was dropped: the late step comes back alone.
  late->SetEnabled(false);
  world.Tick();
  late->SetEnabled(true);
  journal.clear();
  world.Tick(2);
  EXPECT_EQ(late->lates, 5);
  EXPECT_EQ(journal, (Journal{"R:Update", "R:LateUpdate", "R:Update", "R:LateUpdate"}));

  // An Update that leaves runs once, for good, and the rest of its behaviour goes on.
  auto* leaving = world.CreateGameObject("v")->AddComponent<LeavesUpdates>();
  world.Tick(3);
  leaving->GetGameObject().SetActive(false);
  leaving->GetGameObject().SetActive(true);
  world.Tick(2);
  EXPECT_EQ(leaving->updates, 1);
  EXPECT_EQ(leaving->lates, 5);
}

// A system may take itself or another one off while its phase runs: the others of the phase
// run as if nothing had moved, and one taken off before its turn does not run.
TEST_F(LifecycleTest, SystemsTakenOffDuringTheirPhase) {
  int self = 0, later = 0;
  self = world.AddSystem(engine::FramePhase::Animation, [&] {
    journal.push_back("self");
    world.RemoveSystem(self);
  });
  world.AddSystem(engine::FramePhase::Animation, [&] {
    journal.push_back("next");
    world.RemoveSystem(later);
  });
  later = world.AddSystem(engine::FramePhase::Animation, [&] { journal.push_back("later"); });
  world.Tick(2);
  EXPECT_EQ(journal, (Journal{"self", "next", "next"}));
}

namespace {

// A part that is a component and something else besides, the second base at an offset.
class Extra {
 public:
  virtual ~Extra() = default;
  int mark = 7;
};
class Mixed : public engine::Behaviour, public Extra {};
class Other : public engine::Behaviour {};

}  // namespace

TEST_F(LifecycleTest, LookUpsByTypeAnswerAlikeEveryTime) {
  std::vector<GameObject*> objects;
  for (int i = 0; i < 3; ++i) {
    GameObject* go = world.CreateGameObject("m");
    go->AddComponent<Other>();
    go->AddComponent<Mixed>();
    objects.push_back(go);
  }
  for (int round = 0; round < 3; ++round) {
    for (GameObject* go : objects) {
      auto* mixed = go->GetComponent<Mixed>();
      ASSERT_NE(mixed, nullptr);
      EXPECT_EQ(go->GetComponent<Extra>(), static_cast<Extra*>(mixed));
      EXPECT_EQ(go->GetComponent<Extra>()->mark, 7);
      EXPECT_EQ(go->GetComponent<engine::Behaviour>(), go->GetComponent<Other>());
      EXPECT_EQ(go->GetComponents<engine::Behaviour>().size(), 2u);
      EXPECT_EQ(go->GetComponent<Counter>(), nullptr);
    }
  }
}
