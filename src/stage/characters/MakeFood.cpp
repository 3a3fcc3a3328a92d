/*
 * Cooks the order held by the figure's enabled role and records the result. Execute sets the
 * figure's state and waits for Make_Food, which fills the bar over time, rolls for a perfect dish,
 * frees the bench and sets the price. The two roles then part: a server keeps the priced order to
 * hand over, while a chef's order is given a plate for FoodExpedition. Both the cooked and the
 * refused path end with the bar hidden and the figure idle.
 */
#include "stage/characters/MakeFood.h"

#include "engine/Animator.h"
#include "engine/ParticleSystem.h"
#include "engine/World.h"
#include "stage/Order.h"
#include "stage/OrderManager.h"
#include "stage/StageManager.h"
#include "stage/characters/Chef.h"
#include "stage/characters/Server.h"

namespace game {

namespace {

const int kMake = engine::Animator::StringToHash("Make");

void ShowBar(engine::Image* fill, bool shown) {
  if (fill == nullptr) return;
  if (engine::Transform* bar = fill->GetTransform().Parent()) bar->GetGameObject().SetActive(shown);
}

// The first role of this type, enabled or not, or null when there is none; Make_Food tests Enabled
// itself.
template <typename T>
T* RoleOf(engine::GameObject& figure) {
  for (T* role : figure.GetComponentsInChildren<T>(true)) return role;
  return nullptr;
}

Character* FirstEnabled(engine::GameObject& figure) {
  for (Character* c : figure.GetComponentsInChildren<Character>(true)) {
    if (c->Enabled()) return c;
  }
  return nullptr;
}

void SetMake(engine::Animator* station, bool on) {
  if (station != nullptr && station->HasController()) station->SetBool(kMake, on);
}

}  // namespace

engine::Routine MakeFood::Execute() {
  if (Character* figure = FirstEnabled(GetGameObject())) figure->state = state;
  // Started on this component, so stopping the component's routines stops the cooking as well as
  // this wait.
  engine::RoutineHandle cooking = StartCoroutine(Make_Food());
  co_await cooking;
}

engine::Routine MakeFood::Make_Food() {
  engine::GameObject& self = GetGameObject();
  Character* figure = FirstEnabled(self);
  Server* server = RoleOf<Server>(self);
  Chef* chef = RoleOf<Chef>(self);
  // A disabled role counts as absent, since one figure can carry both. If both are enabled, the
  // server cooks.
  if (server != nullptr && !server->Enabled()) server = nullptr;
  if (chef != nullptr && !chef->Enabled()) chef = nullptr;
  Staff* cook = server != nullptr ? static_cast<Staff*>(server) : chef;

  ShowBar(image.Get(), true);
  float fill = 0;
  if (engine::Image* f = image.Get()) f->SetFillAmount(0);

  std::shared_ptr<Order> order = cook != nullptr ? cook->order : nullptr;
  StageManager* stage = StageManager::CheckInstance();
  OrderManager* menu = OrderManager::CheckInstance();
  if (cook == nullptr || figure == nullptr || !order || !order->food || stage == nullptr ||
      menu == nullptr) {
    // Nobody can cook here; the bench is not left claimed by a figure that will never use it.
    if (stage != nullptr && claimed_) stage->Set_Working_Bench(claimed_->workBench.Get(), nullptr);
  } else {
    const int foodNum = order->food->foodNum;
    const int type = static_cast<int>(figure->type);
    // The menu's current data for the dish is preferred; the order's own food is the fallback here
    // and again for pricing.
    std::shared_ptr<Food_Data> current = menu->GetCurrentFoodData(foodNum);
    const int makeTime = current ? current->makeTime : order->food->makeTime;
    const float time = stage->GetFoodUpgradeData(foodNum).first->timeM * makeTime;
    figure->SetPosition_Order();

    engine::Transform* station = order->workBench ? order->workBench->Parent() : nullptr;
    engine::ParticleSystem* sparkle = nullptr;
    engine::Animator* stationAnimator = nullptr;
    engine::Transform* layout = nullptr;
    engine::Vector3 savedScale{1, 1, 1};
    if (station != nullptr) {
      sparkle = station->GetGameObject().GetComponentInChildren<engine::ParticleSystem>(false);
      if (station->ChildCount() > 0) {
        layout = station->GetChild(0);
        // Kept so that the layout gets its own scale back after cooking, whatever the station's
        // animation did to it.
        savedScale = layout->LocalScale();
      }
      for (int i = 0; i < station->ChildCount() && stationAnimator == nullptr; ++i) {
        stationAnimator =
            station->GetChild(i)->GetGameObject().GetComponentInChildren<engine::Animator>(true);
      }
    }
    if (sparkle != nullptr) sparkle->Play();
    const float speed = stage->GetCharacterMakeSpeedByType(type);
    engine::Random& random = GetWorld().GetRandom();
    // The draw starts at 0 and the comparison is strict, so a skip value of 0 never finishes a
    // dish early.
    if (stage->GetCharacterMakeSkipPro(type) > static_cast<float>(random.Range(0, 101))) fill = 1;
    // A dish without a make time, or a figure that cannot cook at all, is done at once
    // rather than never.
    if (time <= 0 || speed <= 0) fill = 1;
    SetMake(stationAnimator, true);

    // A fill already at 1 skips the loop, so the dish is done in this same frame.
    while (fill < 1) {
      // Time is the dish's duration at speed 1. A makeTime of 10 with timeM 0.5 gives 5 seconds;
      // at speed 2 the bar gains 0.4 a second and is full after 2.5.
      fill += speed / time * static_cast<float>(GetWorld().GetClock().DeltaTime());
      if (engine::Image* f = image.Get()) f->SetFillAmount(fill);
      co_await engine::NextFrame{};
    }

    if (sparkle != nullptr) sparkle->Stop();
    SetMake(stationAnimator, false);
    if (layout != nullptr) layout->SetLocalScale(savedScale);
    std::shared_ptr<Food_Data> rec = current ? current : order->food;
    const bool perfect =
        stage->GetCharacterMakePerfectFood(type) > static_cast<float>(random.Range(0, 101));
    if (cook == server) {
      order->data = Order::Order_data::Process;
      // The bench is released as soon as cooking ends, before the dish is carried anywhere, so
      // another order can claim it.
      stage->Set_Working_Bench(order->workBench.Get(), nullptr);
      rec->isPerfect = perfect;
      // The sparkle shown over the server follows the dish it hands over.
      order->food->isPerfect = perfect;
      auto price = std::make_shared<CustomNumeric>(stage->GetFoodTotalPrice(*rec, type));
      order->totalPrice = price;
      // Order and server share one price object; FoodReceive later pays out what the server holds.
      server->totalPrice = price;
      // Only a direct order is put in the server's hands here.
      if (order->directOrder) server->Set_Food();
    } else {
      order->data = Order::Order_data::Expedition;
      // The plate is chosen now, and FoodExpedition later adds the order to its list.
      order->plate = stage->KitchenPlate_Check();
      stage->Set_Working_Bench(order->workBench.Get(), nullptr);
      rec->isPerfect = perfect;
      CustomNumeric price = stage->GetFoodTotalPrice(*rec, type);
      // The record may be shared with the menu, and the next cook of this dish would overwrite its
      // perfect flag; the order's own copy keeps this result.
      order->food = rec->Copy();
      order->totalPrice = std::make_shared<CustomNumeric>(price);
      chef->Set_Food(rec, price);
    }
  }

  ShowBar(image.Get(), false);
  if (figure != nullptr) {
    if (engine::Animator* a = figure->animator.Get(); a != nullptr && a->HasController()) {
      a->SetBool(Character::kIdle, true);
    }
    figure->state = Character_State::idle;
  }
  co_await engine::WaitForSeconds(0.1);
}

}  // namespace game
