#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "render/Offscreen.h"
#include "render/Placeholder.h"

namespace rendertest {

using engine::Vector2;
using engine::Vector3;

inline render::Pixels::Rgba Rgba(engine::Color c) {
  auto ch = [](float v) { return static_cast<uint8_t>(std::lround(v * 255)); };
  return {ch(c.r), ch(c.g), ch(c.b), 255};
}

// How far two colours are apart: the summed channel differences.
inline int Distance(render::Pixels::Rgba a, render::Pixels::Rgba b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// A 200x200 screen seen by an orthographic camera of size 5: 20 pixels a world unit, the
// world's origin at the screen's centre.
class RenderTest : public ::testing::Test {
 protected:
  static constexpr int kSize = 200;

  RenderTest() {
    engine::Screen::SetResolution(kSize, kSize, false);
    auto* go = world.CreateGameObject("Main Camera");
    go->SetTag("MainCamera");
    go->GetTransform().SetPosition({0, 0, -10});
    camera = go->AddComponent<engine::Camera>();
  }

  engine::SpriteRenderer* AddSprite(const std::string& path, Vector3 at, int order = 0,
                                    engine::Transform* parent = nullptr, int px = 100) {
    auto* go = world.CreateGameObject(path, parent);
    go->GetTransform().SetPosition(at);
    auto* sr = go->AddComponent<engine::SpriteRenderer>();
    sr->SetSprite(std::make_shared<const engine::Sprite>(engine::Sprite{path, px, px}));
    sr->SetSortingOrder(order);
    return sr;
  }

  engine::Canvas* AddCanvas(int order = 0) {
    auto* go = world.CreateGameObjectWith<engine::RectTransform>("Canvas");
    auto* c = go->AddComponent<engine::Canvas>();
    c->SetSortingOrder(order);
    return c;
  }

  // A rectangle placed by its centre in screen pixels (y up).
  engine::RectTransform* AddRect(engine::Component& parent, Vector2 centre, Vector2 size) {
    auto* go = world.CreateGameObjectWith<engine::RectTransform>("rect", &parent.GetTransform());
    auto* rt = static_cast<engine::RectTransform*>(&go->GetTransform());
    rt->SetSizeDelta(size);
    rt->SetPosition({centre.x, centre.y, 0});
    return rt;
  }

  render::Pixels Render() { return render::RenderToPixels(world, kSize, kSize); }

  // The pixel at a screen point (y up), as the engine addresses the screen.
  static render::Pixels::Rgba AtScreen(const render::Pixels& p, float x, float y) {
    return p.At(static_cast<int>(x), static_cast<int>(p.height - y));
  }

  static render::Pixels::Rgba Background() { return Rgba(render::RenderSettings{}.background); }

  engine::World world;
  engine::Camera* camera = nullptr;
};

}  // namespace rendertest
