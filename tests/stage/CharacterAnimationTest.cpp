/*
 * Drives character figures frame by frame in a bare engine world and checks what their state and
 * movement turn into: animator flags, mirroring, the place of a carried dish, sleep and the
 * balloon look. Make builds a figure and runs its first frame at the origin. A movement test then
 * sets state and position and ticks again, so the figure sees the new position as its displacement
 * since that frame. The turning and balloon tests call the character directly and look at the
 * result without another tick.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Assets.h"
#include "engine/ParticleSystem.h"
#include "engine/SortingGroup.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "stage/characters/Character.h"
#include "stage/characters/CharacterAnimation.h"
#include "stage/characters/TargetMove.h"

using game::Character;
using game::Character_State;
using game::Character_Type;
using game::FaceDirection;

namespace {

// On reads just these names, so a flag missing from this list could be set wrongly without failing
// a comparison.
const char* const kFlags[] = {"Idle",        "Idle_B",      "IsWalking_F", "IsWalking_S",
                              "IsBalloon_F", "IsCooking_B", "IsCooking_F", "IsCooking_S",
                              "IsBalloon_B", "IsWalking_B"};

// A figure as the templates lay it out: its object, the mirrored node, the body with the
// animator and the sleep marker, a carried dish with its own sorting group and a sparkle.
struct Figure {
  // Plain pointers to objects made in the fixture's world; a Figure must not be used once that
  // world is gone.
  Character* c = nullptr;
  engine::Animator* animator = nullptr;
  engine::Transform* mirrored = nullptr;
  engine::GameObject* zzz = nullptr;
  engine::GameObject* dish = nullptr;
  engine::ParticleSystem* sparkle = nullptr;
};

class CharacterAnimationTest : public ::testing::Test {
 protected:
  // Sprites are registered in static state that would outlive the test. This body runs before the
  // member world is destroyed.
  ~CharacterAnimationTest() override { engine::Assets::Reset(); }

  Figure Make(Character_Type type, bool balloon = false) {
    Figure f;
    engine::GameObject* go = world.CreateGameObject("Figure");
    engine::GameObject* root = world.CreateGameObject("Root", &go->GetTransform());
    engine::GameObject* body = world.CreateGameObject("Body", &root->GetTransform());
    f.zzz = world.CreateGameObject("zzz", &body->GetTransform());
    f.zzz->SetActive(false);
    f.dish = world.CreateGameObject("Food_Img", &body->GetTransform());
    f.dish->GetTransform().SetLocalPosition(Character::kFoodRest);
    f.dish->AddComponent<engine::SpriteRenderer>();
    // The order a resting dish must keep; it differs from the -3 expected of a raised one, so the
    // two cases can't be confused.
    f.dish->AddComponent<engine::SortingGroup>()->SetSortingOrder(7);
    f.sparkle = world.CreateGameObject("Sparkle", &f.dish->GetTransform())
                    ->AddComponent<engine::ParticleSystem>();
    f.animator = body->AddComponent<engine::Animator>();
    f.animator->SetController(game::CharacterAnimation::Controller());
    f.c = go->AddComponent<Character>();
    go->AddComponent<game::TargetMove>();
    f.c->type = type;
    f.c->character = &body->GetTransform();
    f.c->animator = f.animator;
    f.c->zzz = &f.zzz->GetTransform();
    f.c->isBalloonEquip = balloon;
    f.c->setFoodObj(f.dish);
    f.mirrored = &root->GetTransform();
    // Uses up the first frame at the origin. Without it the next tick would be the figure's first,
    // with no earlier frame to measure movement from.
    world.Tick();
    return f;
  }

  // Returns the whole set rather than one flag, so a comparison also fails on a flag that should
  // have been cleared.
  static std::set<std::string> On(const Figure& f) {
    std::set<std::string> on;
    for (const char* flag : kFlags) {
      if (f.animator->GetBool(flag)) on.insert(flag);
    }
    return on;
  }

  engine::World world;
};

struct Step {
  // Becomes the suffix of the test's name, so googletest needs it unique and free of spaces and
  // punctuation.
  const char* name;
  Character_Type type;
  bool balloon;
  Character_State state;
  // Set as the world position; it equals the displacement because Make leaves the figure at the
  // origin.
  engine::Vector3 move;
  std::set<std::string> flags;
  float mirror;
  engine::Vector3 dish;
};

constexpr auto kServer = Character_Type::Server;
constexpr auto kBoat = Character_Type::Driver;
constexpr engine::Vector3 kRest = Character::kFoodRest;
constexpr engine::Vector3 kRaised = Character::kFoodRaised;

class MovementFlags : public CharacterAnimationTest, public ::testing::WithParamInterface<Step> {};

TEST_P(MovementFlags, TurnMovementIntoFlagsFacingAndDishPlace) {
  const Step& s = GetParam();
  Figure f = Make(s.type, s.balloon);
  // Starts from a known scale, so an expected -1 can only come from the tick below.
  f.mirrored->SetLocalScale({1, 1, 1});
  f.c->state = s.state;
  f.c->GetTransform().SetPosition(s.move);
  world.Tick();
  EXPECT_EQ(On(f), s.flags);
  EXPECT_EQ(f.mirrored->LocalScale().x, s.mirror);
  EXPECT_EQ(f.dish->GetTransform().LocalPosition(), s.dish);
  int order = f.dish->GetComponent<engine::SortingGroup>()->SortingOrder();
  // The dish goes behind as well as up: CarryUp expects kFoodRaised with order -3, CarryRight
  // expects kFoodRest with the 7 from Make.
  EXPECT_EQ(order, s.dish == kRaised ? -3 : 7);
  EXPECT_EQ(f.c->lastPosition, s.move);
}

// Server figures mirror to -1 going right and stand at 1 going left, while the boat going left
// expects -1. Straight down sets no flag for a Server but IsWalking_S for the boat. In the trans
// state, {0, 1, 0} gives the back view and raises the dish, but {1, 1, 0} has a sideways part and
// counts as walking right, with the dish at rest.
INSTANTIATE_TEST_SUITE_P(
    Walk, MovementFlags,
    ::testing::Values(
        Step{"Right", kServer, false, Character_State::move, {1, 0, 0}, {"IsWalking_F"}, -1, kRest},
        Step{"LeftUp",
             kServer,
             false,
             Character_State::idleMove,
             {-1, 0.5f, 0},
             {"IsWalking_F"},
             1,
             kRest},
        Step{"StraightDown", kServer, false, Character_State::move, {0, -1, 0}, {}, 1, kRest},
        Step{"BalloonRight",
             kServer,
             true,
             Character_State::move,
             {1, 0, 0},
             {"IsBalloon_F"},
             -1,
             kRest},
        Step{
            "BoatDown", kBoat, false, Character_State::move, {0, -1, 0}, {"IsWalking_S"}, 1, kRest},
        Step{"BoatLeft",
             kBoat,
             false,
             Character_State::move,
             {-1, 0, 0},
             {"IsWalking_F"},
             -1,
             kRest},
        Step{"CarryUp",
             kServer,
             false,
             Character_State::trans,
             {0, 1, 0},
             {"IsWalking_B"},
             1,
             kRaised},
        Step{"CarryUpBalloon",
             kServer,
             true,
             Character_State::trans,
             {0, 1, 0},
             {"IsBalloon_B"},
             1,
             kRaised},
        Step{"CarryRight",
             kServer,
             false,
             Character_State::trans,
             {1, 1, 0},
             {"IsWalking_F"},
             -1,
             kRest}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterAnimationTest, WalkingFigureReachesTheWalkStateAndFlipsItsSparkle) {
  Figure f = Make(kServer);
  f.c->state = Character_State::move;
  f.c->GetTransform().SetPosition({1, 0, 0});
  world.Tick();
  EXPECT_EQ(f.animator->GetCurrentAnimatorStateInfo(0).name, "walk");
  EXPECT_EQ(f.sparkle->GetTransform().LocalScale().x, -1);
  // Going from x = 1 back to 0 is a step of -1, so the figure now faces left though it stands
  // where it began.
  f.c->GetTransform().SetPosition({0, 0, 0});
  world.Tick();
  EXPECT_EQ(f.sparkle->GetTransform().LocalScale().x, 1);
}

// The figure stays at the origin, so a station's position is also the direction to it. {-2, 1, 0}
// lies on a diagonal and must still give the side view. The target is a child of the station, and
// only the station is moved.
TEST_F(CharacterAnimationTest, CookFacesTheWorkstation) {
  struct {
    engine::Vector3 station;
    const char* flag;
    float mirror;
  } cases[] = {{{2, 0, 0}, "IsCooking_S", -1},
               {{-2, 1, 0}, "IsCooking_S", 1},
               {{0, 2, 0}, "IsCooking_B", 1},
               {{0, -2, 0}, "IsCooking_F", 1}};
  for (const auto& k : cases) {
    // A new figure for each case keeps flags and mirroring of the previous one out of the result.
    Figure f = Make(kServer);
    engine::GameObject* station = world.CreateGameObject("Station");
    station->GetTransform().SetPosition(k.station);
    engine::GameObject* bench = world.CreateGameObject("Bench", &station->GetTransform());
    f.c->GetTargetMove()->target = bench;
    f.c->state = Character_State::cook;
    world.Tick();
    EXPECT_EQ(On(f), std::set<std::string>{k.flag}) << k.flag;
    EXPECT_EQ(f.mirrored->LocalScale().x, k.mirror);
  }
}

TEST_F(CharacterAnimationTest, IdleFigureFallsAsleepAndWakesToWalk) {
  Figure f = Make(kServer);
  // The extra half second goes past the sleep limit, leaving time for the animator to reach the
  // state.
  world.Advance(game::CharacterAnimation::kSleepSeconds + 0.5);
  EXPECT_EQ(f.animator->GetCurrentAnimatorStateInfo(0).name, "sleeping");
  EXPECT_TRUE(f.zzz->ActiveSelf());
  EXPECT_FALSE(f.c->IsReady());
  f.c->state = Character_State::move;
  f.c->GetTransform().SetPosition({1, 0, 0});
  world.Tick(2);
  EXPECT_EQ(f.animator->GetCurrentAnimatorStateInfo(0).name, "walk");
  EXPECT_FALSE(f.zzz->ActiveSelf());
}

// Directions 1 to 4 choose a standing pose, and only 4 mirrors. The values 0 and 5 lie just
// outside: they still clear the Idle flag set before the call, but leave the scale as it was.
TEST_F(CharacterAnimationTest, SetDirectionTurnsAStandingFigure) {
  struct {
    int direction;
    std::set<std::string> flags;
    float mirror;
  } cases[] = {{1, {"Idle_B"}, 1}, {4, {"Idle"}, -1}, {2, {"Idle"}, 1},
               {3, {"Idle"}, 1},   {0, {}, 0.5f},     {5, {}, 0.5f}};
  Figure f = Make(Character_Type::Customer);
  for (const auto& k : cases) {
    f.c->Reset_Ani_State();
    f.animator->SetBool("Idle", true);
    // No facing produces 0.5, so finding it afterwards proves that the mirroring was not touched.
    f.mirrored->SetLocalScale({0.5f, 1, 1});
    f.c->SetDirection(static_cast<FaceDirection>(k.direction));
    EXPECT_EQ(On(f), k.flags) << k.direction;
    EXPECT_EQ(f.mirrored->LocalScale().x, k.mirror) << k.direction;
  }
}

TEST_F(CharacterAnimationTest, BalloonLookByFigureIndex) {
  for (const char* name : {"normal_1", "normal_4", "special_2"}) {
    engine::Assets::RegisterSprite(std::string("UI/costume/balloon/") + name, 10, 10);
  }
  // Looks repeat every four figures and count from 1: charIdx 0, 4 and 8 all give 1, charIdx 3
  // gives 3 % 4 + 1 = 4, and the special one with 5 gives 5 % 4 + 1 = 2.
  struct {
    Character_Type type;
    int charIdx;
    bool special;
    const char* sprite;
    bool backShown;
  } cases[] = {{kServer, 0, false, "normal_1", true},
               {kServer, 4, false, "normal_1", true},
               {kServer, 8, false, "normal_1", true},
               {kServer, 3, false, "normal_4", true},
               {Character_Type::Customer, 5, true, "special_2", false}};
  for (const auto& k : cases) {
    Figure f = Make(k.type);
    engine::GameObject* balloon = world.CreateGameObject("Balloon_Obj");
    auto* picture = world.CreateGameObject("Pic", &balloon->GetTransform())
                        ->AddComponent<engine::SpriteRenderer>();
    engine::GameObject* front = world.CreateGameObject("balloon_ribbon");
    engine::GameObject* back = world.CreateGameObject("balloon_back");
    // All start switched off, so an active object below was turned on by SetBalloonState, and the
    // Customer's back part must simply stay off.
    for (engine::GameObject* g : {balloon, front, back}) g->SetActive(false);
    f.c->balloon = balloon;
    f.c->balloonBody = front;
    f.c->balloonBodyBack = back;
    f.c->charIdx = k.charIdx;
    f.c->SetBalloonState(true, k.special);
    ASSERT_NE(picture->GetSprite(), nullptr);
    EXPECT_EQ(picture->GetSprite()->path, std::string("UI/costume/balloon/") + k.sprite);
    EXPECT_TRUE(f.c->isBalloonEquip);
    EXPECT_TRUE(balloon->ActiveSelf());
    EXPECT_TRUE(front->ActiveSelf());
    EXPECT_EQ(back->ActiveSelf(), k.backShown);
  }
  // A Driver ignores the request, and this one has no balloon objects assigned either.
  Figure boat = Make(kBoat);
  boat.c->SetBalloonState(true, false);
  EXPECT_FALSE(boat.c->isBalloonEquip);
}

// A boat measures very slow movement over several frames instead of seeing none each frame.
TEST_F(CharacterAnimationTest, SlowBoatKeepsItsLastPosition) {
  Figure f = Make(kBoat);
  f.c->state = Character_State::move;
  f.c->GetTransform().SetPosition({4e-6f, 0, 0});
  world.Tick();
  EXPECT_EQ(f.c->lastPosition, engine::Vector3(0, 0, 0));
  // From the kept origin this is a step of 1.2e-5, enough to count; from the previous frame's 4e-6
  // it would be only 8e-6.
  f.c->GetTransform().SetPosition({1.2e-5f, 0, 0});
  world.Tick();
  EXPECT_EQ(f.c->lastPosition, engine::Vector3(1.2e-5f, 0, 0));
  EXPECT_EQ(On(f), std::set<std::string>{"IsWalking_F"});
}

}  // namespace
