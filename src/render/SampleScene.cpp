#include "render/SampleScene.h"

#include <memory>
#include <string>

#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/SortingGroup.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "engine/World.h"

namespace render {

namespace {

using engine::Vector2;
using engine::Vector3;

std::shared_ptr<const engine::Sprite> Sprite(std::string path, int w, int h,
                                             Vector2 pivot = {0.5f, 0.5f}) {
  return std::make_shared<const engine::Sprite>(engine::Sprite{std::move(path), w, h, 100, pivot});
}

engine::SpriteRenderer* Put(engine::World& world, const char* name, engine::Transform* parent,
                            std::shared_ptr<const engine::Sprite> sprite, Vector3 at, int order) {
  auto* go = world.CreateGameObject(name, parent);
  go->GetTransform().SetLocalPosition(at);
  auto* sr = go->AddComponent<engine::SpriteRenderer>();
  sr->SetSprite(std::move(sprite));
  sr->SetSortingOrder(order);
  return sr;
}

// A character drawn as one block: body, then what it carries on top.
void Character(engine::World& world, const char* name, const std::string& body, Vector3 at,
               const char* carries) {
  auto* go = world.CreateGameObject(name);
  go->GetTransform().SetPosition(at);
  // Lower on the floor is nearer the viewer, so it draws later.
  go->AddComponent<engine::SortingGroup>()->SetSortingOrder(100 - static_cast<int>(at.y * 10));
  Put(world, "body", &go->GetTransform(), Sprite(body, 70, 130, {0.5f, 0}), {0, 0, 0}, 0);
  if (carries) {
    Put(world, "carry", &go->GetTransform(), Sprite(carries, 44, 44), {0, 1.55f, 0}, 1);
  }
}

engine::RectTransform* Rect(engine::World& world, const char* name, engine::Transform& parent,
                            Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 at,
                            Vector2 size) {
  auto* go = world.CreateGameObjectWith<engine::RectTransform>(name, &parent);
  auto* rt = static_cast<engine::RectTransform*>(&go->GetTransform());
  rt->SetAnchors(anchorMin, anchorMax);
  rt->SetPivot(pivot);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(at);
  return rt;
}

engine::Text* Label(engine::World& world, engine::RectTransform& parent, const char* text,
                    float size, engine::Color color) {
  auto* rt = Rect(world, "text", parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* t = rt->GetGameObject().AddComponent<engine::Text>();
  t->SetText(text);
  t->SetFontSize(size);
  t->SetColor(color);
  t->SetRaycastTarget(false);
  return t;
}

}  // namespace

void BuildSampleScene(engine::World& world) {
  auto* cameraObject = world.CreateGameObject("Main Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->GetTransform().SetPosition({0, 0, -10});
  cameraObject->AddComponent<engine::Camera>()->SetOrthographicSize(5);

  Put(world, "floor", nullptr, Sprite("Stage/floor_tiles", 540, 900), {0, -0.3f, 0}, -100);
  Put(world, "counter", nullptr, Sprite("Stage/Objects/counter", 320, 80), {0, 3.2f, 0}, -10);
  Put(world, "kitchen", nullptr, Sprite("Stage/Objects/kitchen_stove", 140, 70), {-1.7f, 3.3f, 0},
      -9);
  const Vector3 tables[] = {{-1.4f, 0.9f, 0}, {1.4f, 0.9f, 0}, {-1.4f, -1.9f, 0}, {1.4f, -1.9f, 0}};
  for (const Vector3& t : tables) {
    Put(world, "table", nullptr, Sprite("Stage/Objects/table_round", 120, 120), t, -5);
    Put(world, "dish", nullptr, Sprite("Dishes/pasta_plate", 46, 46), t + Vector3{0.3f, 0.25f, 0},
        -4);
  }
  Character(world, "Guest 1", "Characters/guest_01", {-2.2f, 0.5f, 0}, "UI/Icons/balloon");
  Character(world, "Guest 2", "Characters/guest_02", {2.2f, -2.3f, 0}, nullptr);
  Character(world, "Guest 3", "Characters/guest_03", {-0.6f, -2.4f, 0}, "UI/Icons/heart");
  Character(world, "Waiter", "Characters/staff_waiter", {0.2f, 0.2f, 0}, "Dishes/soup_bowl");
  Character(world, "Cook", "Characters/staff_cook", {-0.9f, 2.5f, 0}, nullptr);

  auto* canvasObject = world.CreateGameObjectWith<engine::RectTransform>("Canvas");
  canvasObject->AddComponent<engine::Canvas>()->SetSortingOrder(0);
  auto& canvas = static_cast<engine::RectTransform&>(canvasObject->GetTransform());

  auto* bar = Rect(world, "top bar", canvas, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80});
  bar->GetGameObject().AddComponent<engine::Image>()->SetColor({0.1f, 0.12f, 0.16f, 0.92f});
  auto* coin = Rect(world, "coin", *bar, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {16, 0}, {52, 52});
  coin->GetGameObject().AddComponent<engine::Image>()->SetSprite(Sprite("UI/Icons/coin", 64, 64));
  auto* money = Rect(world, "money", *bar, {0, 0}, {0, 1}, {0, 0.5f}, {80, 0}, {200, 0});
  Label(world, *money, "12,500", 34, {1, 0.92f, 0.55f, 1});

  auto* progress =
      Rect(world, "progress", *bar, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-90, 0}, {180, 26});
  progress->GetGameObject().AddComponent<engine::Image>()->SetColor({0.3f, 0.3f, 0.34f, 1});
  auto* fill = Rect(world, "fill", *progress, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* fillImage = fill->GetGameObject().AddComponent<engine::Image>();
  fillImage->SetColor({0.35f, 0.8f, 0.4f, 1});
  fillImage->SetType(engine::Image::Type::Filled);
  fillImage->SetFillMethod(engine::Image::FillMethod::Horizontal);
  fillImage->SetFillAmount(0.6f);
  Label(world, *progress, "Lv 3", 18, {1, 1, 1, 1});

  auto* timer = Rect(world, "timer", *bar, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-16, 0}, {56, 56});
  auto* timerImage = timer->GetGameObject().AddComponent<engine::Image>();
  timerImage->SetSprite(Sprite("UI/Icons/timer", 64, 64));
  timerImage->SetType(engine::Image::Type::Filled);
  timerImage->SetFillAmount(0.7f);

  auto* button =
      Rect(world, "upgrade", canvas, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 30}, {260, 84});
  button->GetGameObject().AddComponent<engine::Image>()->SetSprite(
      Sprite("UI/Buttons/button_green", 260, 84));
  button->GetGameObject().AddComponent<engine::Button>();
  Label(world, *button, "Upgrade", 32, {1, 1, 1, 1});
}

}  // namespace render
