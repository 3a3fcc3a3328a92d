/*
 * Builds a small restaurant floor for the staff tests: helpers place chairs, benches and plates,
 * register them with the stage, and create staff and guests with the components they need to act.
 * SetUp must run first, since the helpers use the stage, the shared dish and the parent transform
 * it prepares. After that a test only ticks the world, and the figures find their own work through
 * the stage. Time moves in fixed frames of 0.05 seconds, so frame counts convert directly to
 * seconds.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/ParticleSystem.h"
#include "engine/SpriteRenderer.h"
#include "stage/OrderFixture.h"
#include "stage/characters/Chef.h"
#include "stage/characters/Customer.h"
#include "stage/characters/FaceTheTable.h"
#include "stage/characters/FoodExpedition.h"
#include "stage/characters/FoodPickup.h"
#include "stage/characters/FoodReceive.h"
#include "stage/characters/MakeFood.h"
#include "stage/characters/OrderReceive.h"
#include "stage/characters/Server.h"
#include "stage/characters/TargetMove.h"

namespace game::testing {

// The booted sample player on stage 1-1 with a floor built by hand on the plain stage
// registry: one table of chairs in the hall, benches and plates, staff and guests made on
// demand. The walk grid is open, cells (0, 0)..(14, 9).
class StaffFloorTest : public OrderTest {
 protected:
  void SetUp() override {
    OrderTest::SetUp();
    h.world->GetClock().SetFrameDelta(0.05);
    OpenStage();
    // The stage and the order data share one food list, so marking the dish as learned is seen by
    // both.
    stage->foodList = orders->currentFoodDataList;
    dish = orders->currentFoodDataList->front();
    dish->isLearn = true;
    characters = &h.world->CreateGameObject("Characters")->GetTransform();
    stage->Characters = characters;
    stage->Cust_End_Position = Anchor("Exit", 13.2f, 0);
  }

  Food_Info& InfoOf(int foodNum) {
    // Returns the existing row for this dish or appends one, so SetHall also works for a dish
    // without an info row.
    for (Food_Info& info : orders->listFoodInfoData) {
      if (info.food_num == foodNum) return info;
    }
    orders->listFoodInfoData.push_back({foodNum, "dish", false});
    return orders->listFoodInfoData.back();
  }
  void SetHall(bool hall) { InfoOf(dish->foodNum).kitchen_hall_sortation = hall; }

  engine::Transform* Anchor(const char* name, float x, float y,
                            engine::Transform* parent = nullptr) {
    engine::GameObject* go = h.world->CreateGameObject(name);
    // The parent is set before the position, and callers pass floor coordinates at any depth, so
    // nested anchors land on the same spot as their figure.
    if (parent != nullptr) go->GetTransform().SetParent(parent);
    go->GetTransform().SetPosition({x, y, 0});
    return &go->GetTransform();
  }

  std::shared_ptr<Chair> AddChair(float x, float y) {
    auto chair = std::make_shared<Chair>();
    chair->CPosition = Anchor("Chair", x, y);
    // A chair at (6, 6) has its order spot at (7.2, 6) and its table at (7.2, 7.2).
    // Set_Empty_Chair then offers the chair to guests.
    chair->OPosition = Anchor("OPos", x + 1.2f, y);
    chair->FPosition = Anchor("Table", x + 1.2f, y + 1.2f);
    stage->Set_Empty_Chair(chair);
    return chair;
  }

  std::shared_ptr<WorkBench> AddBench(float x, float y) {
    engine::Transform* station = Anchor("Station", x, y + 1.2f);
    auto bench = std::make_shared<WorkBench>();
    // The bench point hangs under a station object 1.2 above it. The order placed on the bench
    // names the dish it makes, so a chef can match the two.
    bench->Bench = Anchor("Bench", x, y, station);
    bench->order = std::make_shared<Order>();
    bench->order->food = dish;
    stage->Set_WorkBench(bench);
    return bench;
  }

  std::shared_ptr<KitchenFood> AddPlate(float x, float y) {
    auto plate = std::make_shared<KitchenFood>();
    // The pickup spot lies 1.2 below the plate and the expedition spot 1.2 above, so servers and
    // chefs approach from opposite sides.
    plate->FPosition = Anchor("Plate", x, y);
    plate->PPosition = Anchor("Pickup", x, y - 1.2f);
    plate->EPosition = Anchor("Expedition", x, y + 1.2f);
    stage->Set_KitchenFood(plate);
    return plate;
  }

  void Walkable(engine::GameObject* go) {
    auto* walk = go->AddComponent<TargetMove>();
    walk->moveSpeed = 6.0f;
    walk->allowDiagonal = true;
    walk->dontCrossCorner = true;
    walk->SetCellBounds({0, 0}, {15, 10});
    // No cell is a wall, so walks depend on the distance alone.
    walk->SetWallTest([](int, int) { return false; });
  }

  // A staff figure with the template's layout: body two levels down holding the dish.
  template <typename TRole>
  TRole* AddStaff(float x, float y) {
    engine::GameObject* go = h.world->CreateGameObject(kIsChef<TRole> ? "Chef" : "Server");
    go->GetTransform().SetParent(characters);
    go->GetTransform().SetPosition({x, y, 0});
    // The nesting Root, Body, Food_Img, Sparkle has to stay as it is, because the carried dish is
    // found by its depth under the figure.
    engine::Transform* root = Anchor("Root", x, y, &go->GetTransform());
    engine::Transform* body = Anchor("Body", x, y, root);
    engine::Transform* dishAnchor = Anchor("Food_Img", x, y, body);
    dishAnchor->GetGameObject().AddComponent<engine::SpriteRenderer>();
    Anchor("Sparkle", x, y, dishAnchor)->GetGameObject().AddComponent<engine::ParticleSystem>();
    auto* role = go->AddComponent<TRole>();
    role->type = kIsChef<TRole> ? Character_Type::Chef : Character_Type::Server;
    Walkable(go);
    go->AddComponent<MakeFood>();
    // Chefs get the step that brings a dish to a plate; servers get taking orders, picking up and
    // serving. Without its component, a role could not start that action.
    if constexpr (kIsChef<TRole>) {
      go->AddComponent<FoodExpedition>();
    } else {
      go->AddComponent<OrderReceive>();
      go->AddComponent<FoodPickup>();
      go->AddComponent<FoodReceive>();
    }
    return role;
  }
  template <typename T>
  static constexpr bool kIsChef = std::is_same_v<T, Chef>;

  // A guest at `at`: it claims the first free chair itself, walks there and orders.
  Customer* AddGuest(engine::Vector3 at) {
    engine::GameObject* go = h.world->CreateGameObject("Guest");
    go->GetTransform().SetParent(characters);
    go->GetTransform().SetPosition(at);
    auto* guest = go->AddComponent<Customer>();
    Walkable(go);
    return guest;
  }
  Customer* SeatGuest(const std::shared_ptr<Chair>& chair) {
    // Starting on the chair leaves no distance to walk. The guest still claims the first free
    // chair itself, so this one should be the first that is free.
    return AddGuest(chair->CPosition->Position());
  }

  // Ticks until `done` holds, at most `limit` frames; the frames taken, or -1.
  template <typename F>
  int TickUntil(F done, int limit = 4000) {
    // The world ticks before the condition is tested, so a condition that already holds returns 1
    // and never 0. That is why tests compare the result with 0. The default limit of 4000 frames
    // is 200 seconds.
    for (int i = 1; i <= limit; ++i) {
      h.world->Tick();
      if (done()) return i;
    }
    return -1;
  }

  // Worked out at the time of the call, so boosts and upgrades in force at that moment are
  // included.
  CustomNumeric Price(int type) const { return stage->GetFoodTotalPrice(*dish, type); }

  // The same record that the stage's food list, the benches and the listed orders point to.
  // Changing it changes the dish for all of them.
  std::shared_ptr<Food_Data> dish;
  engine::Transform* characters = nullptr;
};

}  // namespace game::testing
