#include "stage/characters/Character.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/DataManager.h"
#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "stage/StageManager.h"
#include "stage/characters/TargetMove.h"

namespace game {

void Character::Awake() {
  // Looked up, not made: a figure never creates the managers of its scene.
  dataMgr = DataManager::CheckInstance();
  stageMgr = StageManager::CheckInstance();
  targetMove_ = GetComponent<TargetMove>();
  lastPosition = GetTransform().Position();
  characterUpgradeData = std::make_shared<CharUpData>();
  if (engine::Transform* img = GetTransform().Find("Character/specialImg")) {
    specialImg = &img->GetGameObject();
  }
}

void Character::OnEnable() {
  GetWorld().Extension<engine::ComponentRegistry<Character>>().Add(this);
}

void Character::OnDisable() {
  GetWorld().Extension<engine::ComponentRegistry<Character>>().Remove(this);
}

const std::vector<Character*>& Character::Live() {
  return engine::World::Current().Extension<engine::ComponentRegistry<Character>>().Items();
}

void Character::Start() {
  state = Character_State::idle;
  // Staff find their shadow when they find their body; a guest or a boat gets its look only
  // in its own Awake, so its shadow is looked up here, next to wherever that look went.
  if (!shadowTransform) {
    engine::Transform* holder = character ? character->Parent() : nullptr;
    if (holder == nullptr && GetTransform().ChildCount() > 0) holder = GetTransform().GetChild(0);
    if (holder != nullptr) {
      if (engine::Transform* shadow = holder->Find("Order")) shadowTransform = shadow;
    }
  }
  SetPosition_Order();
}

void Character::Update() {
  Ani_State_Check();
}

TargetMove* Character::GetTargetMove() {
  if (!targetMove_) targetMove_ = GetComponent<TargetMove>();
  return targetMove_.Get();
}

void Character::EnqueueAction(IAction* action) {
  if (action == nullptr) return;
  auto* owner = dynamic_cast<engine::Behaviour*>(action);
  actions.push_back({engine::Ref<engine::Behaviour>(owner != nullptr ? owner : this), action});
  if (actions.size() == 1 && state == Character_State::idle) {
    std::erase_if(runners_, [](const engine::RoutineHandle& r) { return !r.IsRunning(); });
    engine::RoutineHandle runner = StartCoroutine(DequeueAndExecute());
    if (runner) runners_.push_back(runner);
  }
}

engine::Routine Character::DequeueAndExecute() {
  while (!actions.empty()) {
    if (state != Character_State::idle) {
      co_await engine::NextFrame{};
      continue;
    }
    QueuedAction next = actions.front();
    actions.pop_front();
    engine::Behaviour* owner = next.owner.Get();
    if (owner == nullptr) continue;
    engine::RoutineHandle run = owner->StartCoroutine(next.action->Execute());
    // A stopped action never ends, so a runner waiting on it never goes on (StopWalk ends
    // such runners).
    co_await run;
  }
}

void Character::StopWalk() {
  if (TargetMove* walk = GetTargetMove()) walk->StopAllCoroutines();
  for (engine::RoutineHandle& runner : runners_) {
    const auto& s = runner.State();
    if (runner.IsRunning() && s->wait == engine::RoutineWait::Routine && s->awaited &&
        s->awaited->stopped) {
      StopCoroutine(runner);
    }
  }
  std::erase_if(runners_, [](const engine::RoutineHandle& r) { return !r.IsRunning(); });
}

void Character::SetPosition_Order() {
  if (!shadowTransform) return;
  shadowRenderer = shadowTransform->GetGameObject().GetComponent<engine::SpriteRenderer>();
  WriteSortingOrder(shadowRenderer.Get());
}

void Character::SetPositionSortingOrder() {
  WriteSortingOrder(shadowRenderer.Get());
}

void Character::WriteSortingOrder(engine::SpriteRenderer* renderer) {
  if (renderer == nullptr || !shadowTransform) return;
  if (!sortingGroup) sortingGroup = GetComponent<engine::SortingGroup>();
  if (engine::SortingGroup* group = sortingGroup.Get()) {
    group->SetSortingOrder(SortingOrderFor(shadowTransform->Position().y));
  }
}

void Character::setFoodObj(engine::GameObject* object) {
  foodObj = object;
  if (object == nullptr) return;
  foodrdr = object->GetComponent<engine::SpriteRenderer>();
  // The dish draws in its own group so that it can go behind the head when carried up.
  if (engine::SortingGroup* group = FoodGroup(*object)) {
    foodOrder = group->SortingOrder();
    group->SetSortingOrder(foodOrder);
  }
  foodParticle = object->GetComponentInChildren<engine::ParticleSystem>(true);
}

void Character::SetSpecialAddImg(bool isVisible) {
  if (engine::GameObject* img = specialImg.Get()) img->SetActive(isVisible);
}

// Animation.

const int Character::kIdle = engine::Animator::StringToHash("Idle");
const int Character::kIdle_B = engine::Animator::StringToHash("Idle_B");
const int Character::kIsWalking_F = engine::Animator::StringToHash("IsWalking_F");
const int Character::kIsWalking_S = engine::Animator::StringToHash("IsWalking_S");
const int Character::kIsBalloon_F = engine::Animator::StringToHash("IsBalloon_F");
const int Character::kIsCooking_B = engine::Animator::StringToHash("IsCooking_B");
const int Character::kIsCooking_F = engine::Animator::StringToHash("IsCooking_F");
const int Character::kIsCooking_S = engine::Animator::StringToHash("IsCooking_S");
const int Character::kIsBalloon_B = engine::Animator::StringToHash("IsBalloon_B");
const int Character::kIsWalking_B = engine::Animator::StringToHash("IsWalking_B");

namespace {

engine::Vector3 Direction(engine::Vector3 v) {
  float length = v.Magnitude();
  return length > 1e-5f ? v / length : engine::Vector3::Zero();
}

}  // namespace

// A figure without a controller has no flags to set; asking would only fill the log.
void Character::SetFlag(int hash, bool value) {
  engine::Animator* a = animator.Get();
  if (a != nullptr && a->HasController()) a->SetBool(hash, value);
}

bool Character::GetFlag(int hash) const {
  engine::Animator* a = animator.Get();
  return a != nullptr && a->GetBool(hash);
}

bool Character::AnimatorIn(std::string_view stateName) const {
  engine::Animator* a = animator.Get();
  return a != nullptr && a->HasController() && a->IsInState(stateName);
}

void Character::Mirror(float x, bool always) {
  engine::Transform* body = character.Get();
  engine::Transform* parent = body != nullptr ? body->Parent() : nullptr;
  if (parent == nullptr) return;
  engine::Vector3 scale{x, 1, 1};
  if (always || !(parent->LocalScale() == scale)) parent->SetLocalScale(scale);
}

// The sparkle under a carried dish is turned with the figure.
void Character::FlipParticle(bool toNegative) {
  engine::ParticleSystem* p = foodParticle.Get();
  if (p == nullptr || !p->GetGameObject().ActiveInHierarchy()) return;
  engine::Transform& t = p->GetTransform();
  engine::Vector3 s = t.LocalScale();
  if (toNegative ? s.x > 0 : s.x < 0) {
    s.x = -s.x;
    t.SetLocalScale(s);
  }
}

// Asked for at every frame of a carrying walk, mostly of a dish that has no group at all.
engine::SortingGroup* Character::FoodGroup(engine::GameObject& food) {
  if (foodGroupOf_.Get() != &food || foodGroupSeen_ != food.Components().size()) {
    foodGroup_ = food.GetComponent<engine::SortingGroup>();
    foodGroupOf_ = &food;
    foodGroupSeen_ = food.Components().size();
  }
  return foodGroup_.Get();
}

void Character::PlaceFood(engine::Vector3 place, int order) {
  engine::GameObject* food = foodObj.Get();
  if (food == nullptr) return;
  food->GetTransform().SetLocalPosition(place);
  if (engine::SortingGroup* group = FoodGroup(*food)) group->SetSortingOrder(order);
}

void Character::Reset_Ani_State() {
  if (IsBoat()) return;
  if (engine::Transform* z = zzz.Get()) z->GetGameObject().SetActive(false);
  // Runs every frame of a walk: the animator is fetched once for all ten flags.
  if (engine::Animator* a = animator.Get(); a != nullptr && a->HasController()) {
    for (int hash : {kIdle, kIdle_B, kIsWalking_F, kIsWalking_S, kIsBalloon_F, kIsCooking_B,
                     kIsCooking_F, kIsCooking_S, kIsBalloon_B, kIsWalking_B}) {
      a->SetBool(hash, false);
    }
  }
  if (engine::GameObject* food = foodObj.Get()) {
    if (!(food->GetTransform().LocalPosition() == kFoodRest)) PlaceFood(kFoodRest, foodOrder);
  }
}

void Character::ResetState() {
  Reset_Ani_State();
  SetFlag(kIdle, true);
}

bool Character::IsReady() const {
  engine::Animator* a = animator.Get();
  return a != nullptr && a->IsInState("idle");
}

void Character::Remove_zzz() {
  if (engine::Transform* z = zzz.Get()) z->GetGameObject().SetActive(false);
}

void Character::Ani_State_Check() {
  const bool boat = IsBoat();
  // Most figures stand idle most of the time, and only a walk or a cook needs to know where
  // the figure is: the idle step and the states with no step come first.
  if (state == Character_State::idle) {
    if (boat) return;
    if (GetFlag(kIdle)) {
      engine::Transform& self = GetTransform();
      const engine::Vector3 position = self.Position();
      self.SetPosition({position.x, position.y, 0});
      Reset_Ani_State();
    }
    if (type != Character_Type::Customer) Mirror(1);
    // Most figures (every guest) have no sleep marker: the animator is not asked for them.
    if (engine::Transform* z = zzz.Get(); z != nullptr && AnimatorIn("sleeping")) {
      if (!z->GetGameObject().ActiveSelf()) z->GetGameObject().SetActive(true);
    }
    return;
  }
  if (state != Character_State::move && state != Character_State::idleMove &&
      state != Character_State::cook && state != Character_State::trans) {
    return;
  }
  const engine::Vector3 position = GetTransform().Position();
  const engine::Vector3 dir = Direction(position - lastPosition);

  auto walkingFlags = [&] {
    SetFlag(isBalloonEquip ? kIsBalloon_F : kIsWalking_F, true);
    SetFlag(isBalloonEquip ? kIsWalking_F : kIsBalloon_F, false);
  };
  auto walkerFacing = [&] {
    if (dir.x > 0) {
      Mirror(-1);
      FlipParticle(true);
    } else if (dir.x < 0) {
      Mirror(1);
      FlipParticle(false);
    }
  };

  switch (state) {
    case Character_State::move:
    case Character_State::idleMove:
      if (!AnimatorIn("sleeping")) Reset_Ani_State();
      if (dir.x == 0 && dir.y < 0) {
        if (boat) {
          SetFlag(kIsWalking_F, false);
          SetFlag(kIsWalking_S, true);
          Mirror(1);
        }
      } else {
        if (boat) {
          SetFlag(kIsWalking_S, false);
        } else {
          walkingFlags();
        }
        if (boat) {
          if (dir.x != 0) SetFlag(kIsWalking_F, true);
          if (dir.x > 0) Mirror(1);
          if (dir.x < 0) Mirror(-1);
        } else {
          walkerFacing();
        }
      }
      break;
    case Character_State::cook: {
      Reset_Ani_State();
      engine::Transform* station = nullptr;
      if (TargetMove* walk = GetTargetMove()) {
        if (engine::GameObject* t = walk->target.Get()) station = t->GetTransform().Parent();
      }
      if (station == nullptr) break;
      engine::Vector3 toStation = Direction(station->Position() - position);
      if (std::abs(toStation.x) < 1e-6f) {
        if (toStation.y > 0) SetFlag(kIsCooking_B, true);
        if (toStation.y < 0) SetFlag(kIsCooking_F, true);
      } else {
        SetFlag(kIsCooking_S, true);
        Mirror(toStation.x > 0 ? -1.0f : 1.0f);
      }
      break;
    }
    case Character_State::trans:
      Reset_Ani_State();
      if (dir.y > 0 && dir.x == 0) {
        SetFlag(isBalloonEquip ? kIsBalloon_B : kIsWalking_B, true);
        SetFlag(isBalloonEquip ? kIsWalking_B : kIsBalloon_B, false);
        PlaceFood(kFoodRaised, foodOrder - 10);
      } else {
        walkingFlags();
        PlaceFood(kFoodRest, foodOrder);
        walkerFacing();
      }
      break;
    default:
      break;
  }

  if (state == Character_State::move || state == Character_State::idleMove ||
      state == Character_State::trans) {
    // Slow boats are measured over several frames, so that they do not flicker to a stop.
    engine::Vector3 d = position - lastPosition;
    bool still = d.x * d.x + d.y * d.y + d.z * d.z < 1e-10f;
    if (!(boat && still)) lastPosition = position;
  }
}

void Character::SetDirection(FaceDirection direction) {
  SetFlag(kIdle, false);
  switch (direction) {
    case FaceDirection::Up:
      SetFlag(kIdle_B, true);
      Mirror(1, true);
      break;
    case FaceDirection::Right:
      SetFlag(kIdle, true);
      Mirror(-1, true);
      break;
    case FaceDirection::Down:
    case FaceDirection::Left:
      SetFlag(kIdle, true);
      Mirror(1, true);
      break;
    default:
      break;
  }
}

void Character::SetBalloonState(bool isBalloon, bool isSpecial) {
  if (IsBoat()) return;
  isBalloonEquip = isBalloon;
  const int n = charIdx % 4 + 1;
  const std::string path =
      std::string("UI/costume/balloon/") + (isSpecial ? "special_" : "normal_") + std::to_string(n);
  if (engine::GameObject* b = balloon.Get()) {
    if (auto* r = b->GetComponentInChildren<engine::SpriteRenderer>(true)) {
      // A picture that does not load leaves the one shown.
      if (auto sprite = engine::Assets::LoadSprite(path)) r->SetSprite(sprite);
    }
    b->SetActive(isBalloon);
  }
  if (engine::GameObject* ribbon = balloonBody.Get()) ribbon->SetActive(isBalloon);
  if (type != Character_Type::Customer) {
    if (engine::GameObject* back = balloonBodyBack.Get()) back->SetActive(isBalloon);
  }
  Reset_Ani_State();
}

}  // namespace game
