/*
 * Drives an animation state machine frame by frame and checks the state, normalized time and
 * events that come out of it. The fixture puts an Animator and a journaling behaviour on one
 * object. Tests set parameters or call Play, tick the world, then read the result through State(),
 * Time() or the journal. Tick counts rest on a step of 1/60 s, so 30 ticks are half a second.
 * Other cases cover a missing controller, disabled animators and coroutines that wait on a state
 * or its progress.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/AnimationEventReceiver.h"
#include "engine/Animator.h"
#include "engine/Log.h"
#include "engine/World.h"

using engine::AnimationEvent;
using engine::Animator;
using engine::AnimatorController;
using engine::World;
using Journal = std::vector<std::string>;

namespace {

// Event times are fractions of the clip, not seconds: the Step event of the half-second walk comes
// 0.25 s in. The third field of a state tells looping clips (idle, walk, done) from the one-shot
// open.
std::shared_ptr<const AnimatorController> FigureController() {
  auto c = std::make_shared<AnimatorController>();
  c->name = "figure";
  c->parameters = {{"IsWalking_F"}, {"Open"}};
  c->states = {
      {"idle", 1.0f, true},
      {"walk", 0.5f, true, 1, {{0.5f, "Step"}}},
      {"open", 1.0f, false, 1, {{0.5f, "PlayOpenSound"}, {1.0f, "Opened"}}},
      {"done", 1.0f, true},
  };
  // An empty source name means the transition can start from whatever state is current. The last
  // one has no condition and leaves open by exit time 1.0, that is, once the clip has played
  // through.
  c->transitions = {
      {"idle", "walk", {{"IsWalking_F", true}}},
      {"walk", "idle", {{"IsWalking_F", false}}},
      {"", "open", {{"Open", true}}},
      {"open", "done", {}, true, 1.0f},
  };
  return c;
}

// Takes the animation events it knows and journals them, and notes the state the
// animator shows in its own frame steps.
class Figure : public engine::Behaviour, public engine::AnimationEventReceiver {
 public:
  explicit Figure(Journal& j) : journal(j) {}
  Journal& journal;
  // A one-time request: Update sets the parameter and clears this flag, so the change happens
  // inside the frame's own Update rather than between two ticks.
  bool walkNextUpdate = false;

  bool OnAnimationEvent(const AnimationEvent& e) override {
    // Returning false reports the event as unhandled, which leads to the warning that the logging
    // test looks for.
    if (e.function == "Unknown") return false;
    journal.push_back(e.function);
    return true;
  }

 protected:
  void Update() override {
    if (walkNextUpdate) {
      GetComponent<Animator>()->SetBool("IsWalking_F", true);
      walkNextUpdate = false;
    }
  }
  // Adds an entry in each frame, so tests that look at the journal as a whole clear it first or
  // filter these entries out.
  void LateUpdate() override {
    journal.push_back("late:" + GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).name);
  }
};

// Members initialise in declaration order, and the fixture relies on it: the object needs the
// world, and Figure keeps a reference to the journal, so both must come first.
class AnimatorTest : public ::testing::Test {
 protected:
  World world;
  Journal journal;
  engine::GameObject* go = world.CreateGameObject("figure");
  Animator* animator = go->AddComponent<Animator>();
  Figure* figure = go->AddComponent<Figure>(journal);
  void SetUp() override { animator->SetController(FigureController()); }
  std::string State() const { return animator->GetCurrentAnimatorStateInfo(0).name; }
  float Time() const { return animator->GetCurrentAnimatorStateInfo(0).normalizedTime; }
};

}  // namespace

TEST_F(AnimatorTest, ABoolSetInUpdateShowsInTheStateAtThatFramesEvaluation) {
  world.Tick();
  EXPECT_EQ(State(), "idle");
  figure->walkNextUpdate = true;
  journal.clear();
  world.Tick();
  // LateUpdate runs before the animators: the frame's own steps still see idle.
  EXPECT_EQ(journal, (Journal{"late:idle"}));
  // Update set the parameter, LateUpdate still journaled idle, and the animator then took the
  // transition within the same tick.
  EXPECT_EQ(State(), "walk");
  // The tick that enters a state does not also advance it, so the clip stands at 0 until the next
  // one.
  EXPECT_FLOAT_EQ(Time(), 0);
  animator->SetBool("IsWalking_F", false);
  world.Tick();
  EXPECT_EQ(State(), "idle");
}

TEST_F(AnimatorTest, AOneShotClipReportsOneAtItsEndRaisesItsEventsOnceAndMovesOnByExitTime) {
  animator->Play("open");
  // Play enters the state at once, so all 30 ticks count: 30/60 s of a one-second clip is 0.5.
  world.Tick(30);
  EXPECT_FLOAT_EQ(Time(), 0.5f);
  world.Tick(30);
  // Reaching 1.0 does not leave the state in the same frame. Code that polls for the end gets one
  // frame in which it can see it, and the exit transition follows on the next tick.
  EXPECT_EQ(State(), "open");
  EXPECT_FLOAT_EQ(Time(), 1.0f);
  Journal events;
  for (auto& e : journal) {
    // rfind with position 0 can match only at the start, so this is a prefix test that drops the
    // per-frame entries.
    if (e.rfind("late:", 0) != 0) events.push_back(e);
  }
  EXPECT_EQ(events, (Journal{"PlayOpenSound", "Opened"}));
  world.Tick();
  EXPECT_EQ(State(), "done");
}

TEST_F(AnimatorTest, LoopingStatesRaiseTheirEventsEveryPlay) {
  animator->SetBool("IsWalking_F", true);
  world.Tick();  // into walk
  journal.clear();
  world.Tick(60);  // one second: two plays of a half-second clip
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "Step"), 2);
  // Normalized time of a looping state keeps counting whole plays instead of wrapping: 1 s over a
  // 0.5 s clip gives 2.0.
  EXPECT_FLOAT_EQ(Time(), 2.0f);
}

TEST_F(AnimatorTest, AnyStateTransitionDoesNotRestartItsOwnTarget) {
  animator->SetBool("Open", true);
  world.Tick();
  ASSERT_EQ(State(), "open");
  // The condition on Open still holds during these ticks. If the transition could re-enter its own
  // target, the time would be back at 0 after each of them.
  world.Tick(6);
  EXPECT_GT(Time(), 0.0f);  // not re-entered every frame while Open stays true
}

TEST_F(AnimatorTest, FinishCurrentStateEndsTheClipAndLetsAWaitingRoutineGoOn) {
  struct Waiter : engine::Behaviour {
    bool done = false;
    // The two waits run in order: first for open to be entered, then for its clip to reach the
    // end. The second alone could be met by another state that has run for a full play.
    engine::Routine Wait(Animator* a) {
      co_await engine::WaitUntil([a] { return a->GetCurrentAnimatorStateInfo(0).IsName("open"); });
      co_await engine::WaitUntil(
          [a] { return a->GetCurrentAnimatorStateInfo(0).normalizedTime >= 1; });
      done = true;
    }
  };
  auto* waiter = go->AddComponent<Waiter>();
  waiter->StartCoroutine(waiter->Wait(animator));
  animator->SetBool("Open", true);
  // One tick enters open and one moves it on by 1/60, far from the end, so the routine is still in
  // its second wait.
  world.Tick(2);
  EXPECT_FALSE(waiter->done);
  // Jumps to the end at once, without a tick, and raises the events that were still ahead, here
  // Opened at 1.0.
  animator->FinishCurrentState();
  EXPECT_FLOAT_EQ(Time(), 1.0f);
  EXPECT_NE(std::find(journal.begin(), journal.end(), "Opened"), journal.end());
  // The routine has to poll before the animator takes the exit transition in this tick. Afterwards
  // the current state would be done, near time 0, and the wait would go on.
  world.Tick();
  EXPECT_TRUE(waiter->done);
}

TEST(AnimatorMissingControllerTest, WaitersOnAStateAndItsEndAreNotLeftHanging) {
  World world;
  auto* go = world.CreateGameObject("cover");
  auto* animator = go->AddComponent<Animator>();
  auto info = animator->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.missingController);
  // With no controller the info answers to this state name and reports a finished clip, so loops
  // that wait for either condition end at once. The missingController flag is what tells this
  // apart from a real state.
  EXPECT_TRUE(info.IsName("Carrier_Open_Ani"));
  EXPECT_FLOAT_EQ(info.normalizedTime, 1.0f);
  engine::LogCapture log;
  animator->SetBool("Open", true);  // unknown without a controller: logged, no throw
  EXPECT_TRUE(log.Contains("Open", engine::LogLevel::Warning));
  world.Tick();
}

TEST_F(AnimatorTest, DisabledAnimatorsStandStillAndShowingTheObjectStartsOver) {
  animator->Play("open");
  animator->SetEnabled(false);
  world.Tick(10);
  EXPECT_FLOAT_EQ(Time(), 0.0f);
  animator->SetEnabled(true);
  world.Tick(10);
  // Enabling again starts from the default state, as showing a pooled object does.
  EXPECT_EQ(State(), "idle");
  animator->SetBool("Open", true);
  // Hiding and showing resets the parameters along with the state. If Open stayed true, the next
  // evaluation would go straight to the open state.
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_EQ(State(), "idle");
  EXPECT_FALSE(animator->GetBool("Open"));
}

TEST_F(AnimatorTest, UnknownStatesAndUnhandledEventsAreLoggedNotFatal) {
  engine::LogCapture log;
  animator->Play("nowhere");
  EXPECT_EQ(State(), "idle");
  EXPECT_TRUE(log.Contains("nowhere", engine::LogLevel::Warning));
  auto c = std::make_shared<AnimatorController>();
  // The clip lasts 0.1 s and its event sits at half of it, 0.05 s in, so the 10 ticks (about 0.17
  // s) pass it. Figure refuses this function name.
  c->states = {{"only", 0.1f, false, 1, {{0.5f, "Unknown"}}}};
  animator->SetController(c);
  world.Tick(10);
  EXPECT_TRUE(log.Contains("Unknown", engine::LogLevel::Warning));
  EXPECT_EQ(Animator::StringToHash("Idle"), Animator::StringToHash("Idle"));
  EXPECT_NE(Animator::StringToHash("Idle"), Animator::StringToHash("Idle_B"));
}

TEST_F(AnimatorTest, AWaitOnANormalisedTimeEndsThereAndAtOnceWhenNothingCouldMoveIt) {
  // Counts finished waits instead of keeping a flag, so one component can serve several routines
  // at a time.
  struct Waiter : engine::Behaviour {
    int done = 0;
    // Taken by value so that the wait lives in the coroutine's own frame. A reference would
    // outlive the loop variable or temporary it was started with.
    engine::Routine Wait(engine::WaitUntil wait) {
      co_await wait;
      ++done;
    }
  };
  auto* waiter = go->AddComponent<Waiter>();
  // Waits on the clip: the idle state's second, or the open state once it is entered.
  waiter->StartCoroutine(waiter->Wait(engine::WaitForNormalizedTime(animator, 0.5f)));
  waiter->StartCoroutine(waiter->Wait(engine::WaitForNormalizedTime(animator, 0.9f, "open")));
  // 20 ticks bring idle to 0.33, short of 0.5, and open has not been entered. The 12 ticks that
  // follow bring it to 32/60, about 0.53, which ends the first wait only.
  world.Tick(20);
  EXPECT_EQ(waiter->done, 0);
  world.Tick(12);
  EXPECT_EQ(waiter->done, 1);
  animator->SetBool("Open", true);
  // The first tick enters open and the other 59 bring it to about 0.98, past 0.9 but before the
  // exit transition.
  world.Tick(60);
  EXPECT_EQ(waiter->done, 2);

  // A state the controller lacks, an animator without a controller, switched off or gone.
  auto* bare = world.CreateGameObject("bare")->AddComponent<Animator>();
  auto* off = world.CreateGameObject("off")->AddComponent<Animator>();
  off->SetController(FigureController());
  off->SetEnabled(false);
  auto* gone = world.CreateGameObject("gone")->AddComponent<Animator>();
  gone->SetController(FigureController());
  // Taken while the animator still exists. After DestroyImmediate the raw pointer must not be
  // used, while the Ref can still be handed to the wait.
  engine::Ref<Animator> goneRef(gone);
  world.DestroyImmediate(&gone->GetGameObject());
  waiter->done = 0;
  // Four waits that could not otherwise end: an unknown state, no controller, a disabled animator
  // and a destroyed one. A single tick must finish them all, hence the count of 4.
  for (engine::WaitUntil wait :
       {engine::WaitForNormalizedTime(animator, 0.5f, "Closing"),
        engine::WaitForNormalizedTime(bare, 0.9f), engine::WaitForNormalizedTime(off, 0.9f),
        engine::WaitForNormalizedTime(goneRef, 0.9f)}) {
    waiter->StartCoroutine(waiter->Wait(std::move(wait)));
  }
  world.Tick();
  EXPECT_EQ(waiter->done, 4);
}
