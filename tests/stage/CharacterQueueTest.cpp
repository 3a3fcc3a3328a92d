#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CharacterTestFixture.h"
#include "engine/Log.h"

using figuretest::Chore;
using game::Character;
using game::Character_State;
using game::Character_Type;
using game::TargetMove;
using Journal = std::vector<std::string>;

namespace {

class CharacterQueue : public figuretest::FigureTest {
 protected:
  Character* MakeWorker() {
    Character* c = MakeFigure({0, 0, 0}, Character_Type::Server);
    chore = c->GetGameObject().AddComponent<Chore>();
    chore->journal = &journal;
    world.Tick();  // the first frame: Starts run, the figure is idle
    return c;
  }

  Chore* chore = nullptr;
  Journal journal;
};

TEST_F(CharacterQueue, RunsActionsFirstInFirstOutOneAtATime) {
  Character* c = MakeWorker();
  auto* b = c->GetGameObject().AddComponent<Chore>();
  auto* d = c->GetGameObject().AddComponent<Chore>();
  for (Chore* x : {b, d}) x->journal = &journal;
  d->frames = 1;
  c->ActionStart<Chore>(&c->GetGameObject(), std::string("a"), Character_State::cook);
  b->tag = "b";
  c->EnqueueAction(b);
  c->ActionStart<Chore>(&c->GetGameObject(), std::string("a"), Character_State::cook);
  d->tag = "d";
  c->EnqueueAction(d);
  EXPECT_EQ(c->GetActionCount(), 3);  // the first one has started at once
  ASSERT_GT(TickUntilFree(c), 0);
  // Each starts in the frame the one before it freed the figure; none overlaps another, and
  // a kind may stand in the queue twice.
  EXPECT_EQ(journal, (Journal{"a start @1", "a end @2", "b start @2", "b end @4", "a start @4",
                              "a end @6", "d start @6", "d end @7"}));
}

TEST_F(CharacterQueue, WorkStartsOnlyWhenTheWalkHasArrived) {
  Character* c = MakeWorker();
  engine::Transform* bench = Anchor(3 * 1.2f, 0);
  c->ActionStart<TargetMove>(&c->GetGameObject(), bench, Character_State::move);
  c->ActionStart<Chore>(&c->GetGameObject(), std::string("cook"), Character_State::cook);
  EXPECT_EQ(c->state, Character_State::move);
  while (journal.empty()) {
    ASSERT_LT(world.GetClock().FrameCount(), 200u);
    EXPECT_EQ(c->state, Character_State::move);
    world.Tick();
  }
  EXPECT_FLOAT_EQ(Pos(c).x, 3.6f);
  EXPECT_EQ(c->state, Character_State::cook);
}

// The hand-off of a finished job: while the action pauses with `back`, the decision step
// queues the next walk (no second runner starts) and only then frees the figure; the
// waiting runner takes the walk once the pause is over.
TEST_F(CharacterQueue, HandOffAfterBackRunsTheNextWalkOnTheOldRunner) {
  Character* c = MakeWorker();
  chore->after = Character_State::back;
  c->ActionStart<Chore>(&c->GetGameObject(), std::string("serve"), Character_State::order);
  while (c->state != Character_State::back) world.Tick();
  uint64_t backFrame = world.GetClock().FrameCount();
  c->ActionStart<TargetMove>(&c->GetGameObject(), Anchor(1.2f, 0), Character_State::idleMove);
  c->state = Character_State::idle;
  EXPECT_EQ(c->GetActionCount(), 1);  // not started by a new runner
  world.Tick();
  EXPECT_EQ(c->GetActionCount(), 1);
  EXPECT_FLOAT_EQ(Pos(c).x, 0);
  while (c->GetActionCount() == 1) {
    ASSERT_LT(world.GetClock().FrameCount(), backFrame + 10);
    world.Tick();
  }
  // 0.1 s is two frames of 0.05 s.
  EXPECT_EQ(world.GetClock().FrameCount(), backFrame + 2);
  EXPECT_EQ(c->state, Character_State::idleMove);
  ASSERT_GT(TickUntilFree(c), 0);
  EXPECT_FLOAT_EQ(Pos(c).x, 1.2f);
}

// A job that frees the figure and then pauses leaves its runner alive; work queued in that
// pause starts a second runner. Both then watch one queue, and each action still runs once.
TEST_F(CharacterQueue, TwoLiveRunnersRunEachActionOnce) {
  Character* c = MakeWorker();
  chore->pause = true;
  chore->tag = "cook";
  c->EnqueueAction(chore);
  while (journal.size() < 2) world.Tick();
  ASSERT_EQ(c->state, Character_State::idle);
  auto* serve = c->GetGameObject().AddComponent<Chore>();
  serve->journal = &journal;
  serve->tag = "serve";
  c->ActionStart<TargetMove>(&c->GetGameObject(), Anchor(2.4f, 0), Character_State::trans);
  c->EnqueueAction(serve);
  EXPECT_EQ(c->state, Character_State::trans);  // the new runner started the walk at once
  ASSERT_GT(TickUntilFree(c), 0);
  world.Tick(30);
  ASSERT_EQ(journal.size(), 4u);
  EXPECT_EQ(journal[2].substr(0, 11), "serve start");
  EXPECT_EQ(journal[3].substr(0, 9), "serve end");
  EXPECT_EQ(world.GetRoutines().Count(), 0u);
}

TEST_F(CharacterQueue, ABusyFigureKeepsItsQueueWaiting) {
  Character* c = MakeWorker();
  chore->after = Character_State::order;  // ends without freeing the figure
  c->ActionStart<Chore>(&c->GetGameObject(), std::string("x"), Character_State::order);
  c->EnqueueAction(chore);
  world.Tick(20);
  EXPECT_EQ(c->GetActionCount(), 1);
  EXPECT_EQ(journal.size(), 2u);
  c->state = Character_State::idle;
  world.Tick();
  EXPECT_EQ(c->GetActionCount(), 0);
  EXPECT_EQ(journal.size(), 3u);

  // Queued into an empty queue while not idle: no runner starts at all.
  Character* d = MakeFigure({0, 0, 0}, Character_Type::Server);
  auto* other = d->GetGameObject().AddComponent<Chore>();
  world.Tick();
  d->state = Character_State::back;
  d->EnqueueAction(other);
  d->state = Character_State::idle;
  world.Tick(10);
  EXPECT_EQ(d->GetActionCount(), 1);
}

TEST_F(CharacterQueue, MissingActionComponentQueuesNothing) {
  Character* c = MakeFigure({0, 0, 0}, Character_Type::Chef);
  world.Tick();
  engine::LogCapture log;
  engine::GameObject* bare = world.CreateGameObject("Bare");
  c->ActionStart<Chore>(bare, std::string("x"), Character_State::cook);
  EXPECT_TRUE(log.Contains("The object does not have a component of type Chore",
                           engine::LogLevel::Warning));
  EXPECT_EQ(c->GetActionCount(), 0);
  EXPECT_EQ(c->state, Character_State::idle);
}

// Staff drop a walk to a rest spot for new work; the runner that waited on that walk must
// run nothing more, and the figure goes on from where it stopped.
TEST_F(CharacterQueue, BrokenOffWalkLeavesNoRunnerBehind) {
  Character* c = MakeWorker();
  c->ActionStart<TargetMove>(&c->GetGameObject(), Anchor(9 * 1.2f, 0), Character_State::idleMove);
  world.Tick(10);
  float stoppedAt = Pos(c).x;
  ASSERT_GT(stoppedAt, 0.5f);
  ASSERT_LT(stoppedAt, 3.0f);

  c->StopWalk();
  c->state = Character_State::idle;
  c->ActionStart<Chore>(&c->GetGameObject(), std::string("a"), Character_State::cook);
  c->EnqueueAction(chore);
  ASSERT_GT(TickUntilFree(c), 0);
  EXPECT_EQ(journal.size(), 4u);  // each once, in turn
  EXPECT_EQ(journal[1].substr(0, 5), "a end");
  EXPECT_EQ(journal[2].substr(0, 7), "a start");
  world.Tick(60);
  EXPECT_FLOAT_EQ(Pos(c).x, stoppedAt);
  EXPECT_EQ(world.GetRoutines().Count(), 0u);
}

TEST_F(CharacterQueue, ActionOfADestroyedComponentIsDropped) {
  Character* c = MakeWorker();
  chore->frames = 3;
  auto* second = c->GetGameObject().AddComponent<Chore>();
  second->journal = &journal;
  second->tag = "second";
  c->EnqueueAction(chore);
  c->EnqueueAction(second);
  engine::DestroyImmediate(second);
  ASSERT_GT(TickUntilFree(c), 0);
  EXPECT_EQ(journal, (Journal{"chore start @1", "chore end @3"}));
}

}  // namespace
