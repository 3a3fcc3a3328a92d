#include "stage/characters/Staff.h"

#include "core/Extensions.h"
#include "stage/OrderManager.h"
#include "stage/StageManager.h"
#include "stage/characters/TargetMove.h"

namespace game {

void Staff::Awake() {
  Character::Awake();
  engine::Transform& self = GetTransform();
  if (self.ChildCount() > 0 && self.GetChild(0)->ChildCount() > 0) {
    engine::Transform* body = self.GetChild(0)->GetChild(0);
    character = body;
    animator = body->GetGameObject().GetComponent<engine::Animator>();
    if (engine::Transform* parent = body->Parent()) {
      if (engine::Transform* shadow = parent->Find("Order")) shadowTransform = shadow;
      if (engine::Transform* b = parent->Find("Balloon_Obj")) balloon = &b->GetGameObject();
    }
    if (engine::Transform* z = body->Find("zzz")) zzz = z;
    if (engine::Transform* r = body->Find("body/balloon_ribbon")) balloonBody = &r->GetGameObject();
    if (engine::Transform* r = body->Find("body_back/balloon_back")) {
      balloonBodyBack = &r->GetGameObject();
    }
    if (!foodObject) {
      if (engine::Transform* f = body->Find("Food_Img")) foodObject = &f->GetGameObject();
    }
  }
  order = nullptr;
}

void Staff::Start() {
  if (engine::GameObject* dish = foodObject.Get()) {
    _perfectFood = dish->GetComponentInChildren<engine::ParticleSystem>(true);
    _foodRenderer = dish->GetComponent<engine::SpriteRenderer>();
    setFoodObj(dish);
  }
  _targetMove = GetTargetMove();
  Character::Start();
}

bool Staff::HelpTimeIsOver() const {
  return type == Character_Type::Help && helpRemainTime && helpRemainTime() < 0;
}

void Staff::ShowFood(const Food_Data& dish, const CustomNumeric& amount, bool play) {
  if (engine::SpriteRenderer* r = _foodRenderer.Get()) {
    const OrderManager* menu = OrderManager::CheckInstance();
    const Food_Info* info = menu != nullptr ? menu->GetFoodInfo(dish.foodNum) : nullptr;
    if (info != nullptr) {
      Extensions::SetImgSprite(*r, "Food/" + info->food_name, {kFoodWidth, kFoodHeight});
    }
  }
  if (engine::GameObject* dishObject = foodObject.Get()) dishObject->SetActive(true);
  if (engine::ParticleSystem* sparkle = _perfectFood.Get()) {
    sparkle->GetGameObject().SetActive(dish.isPerfect);
    if (dish.isPerfect && play) sparkle->Play();
  }
  if (engine::Text* label = price.Get()) {
    label->SetText(amount.ToString());
    if (engine::Transform* icon = dollarImg.Get()) {
      icon->SetLocalPosition({-0.5f * label->PreferredWidth(), 1.8f, 0});
    }
    if (engine::Transform* parent = label->GetTransform().Parent()) {
      parent->GetGameObject().SetActive(true);
    }
  }
}

void Staff::Del_Food() {
  food = nullptr;
  order = nullptr;
  totalPrice = nullptr;
  if (engine::SpriteRenderer* r = _foodRenderer.Get()) r->SetSprite(nullptr);
  if (engine::ParticleSystem* sparkle = _perfectFood.Get()) {
    sparkle->GetGameObject().SetActive(false);
  }
  if (engine::Text* label = price.Get()) {
    if (engine::Transform* parent = label->GetTransform().Parent()) {
      parent->GetGameObject().SetActive(false);
    }
  }
}

void Staff::GoToRest() {
  ResetState();
  if (stageMgr != nullptr) {
    if (engine::GameObject* spot = stageMgr->GetEmptyRestTargetPos(this)) {
      ActionStart<TargetMove>(&GetGameObject(), &spot->GetTransform(), Character_State::idleMove);
    }
  }
  state = Character_State::idle;
}

void Staff::BreakOffRest() {
  if (state != Character_State::idleMove) return;
  StopWalk();
  state = Character_State::idle;
}

bool Staff::ReadyForNextAction() {
  if (state == Character_State::back) {
    GoToRest();
    return false;
  }
  if (state != Character_State::idle && state != Character_State::idleMove) return false;
  return GetActionCount() == 0;
}

}  // namespace game
