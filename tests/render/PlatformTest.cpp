#include <SDL.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Button.h"
#include "engine/Input.h"
#include "engine/PointerHandlers.h"
#include "engine/Screen.h"
#include "engine/Text.h"
#include "render/DrawList.h"
#include "render/FrameRenderer.h"
#include "render/InputBridge.h"
#include "render/PngWriter.h"
#include "render/RenderFixture.h"
#include "render/SampleScene.h"
#include "render/Window.h"

using namespace rendertest;

namespace {

uint32_t U32(const std::string& s, size_t at) {
  auto b = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(s[at + i])); };
  return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
}

// Reads back what PngWriter writes (one IDAT, filter 0), checking every chunk's CRC.
render::Pixels DecodePng(const std::string& file) {
  EXPECT_EQ(file.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  render::Pixels p;
  std::string idat;
  for (size_t at = 8; at + 12 <= file.size();) {
    uint32_t length = U32(file, at);
    std::string typeAndData = file.substr(at + 4, 4 + length);
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(typeAndData.data()),
                      static_cast<uInt>(typeAndData.size()));
    EXPECT_EQ(U32(file, at + 8 + length), crc) << typeAndData.substr(0, 4);
    std::string type = typeAndData.substr(0, 4), data = typeAndData.substr(4);
    if (type == "IHDR") {
      p.width = static_cast<int>(U32(data, 0));
      p.height = static_cast<int>(U32(data, 4));
      EXPECT_EQ(data[8], 8);
      EXPECT_EQ(data[9], 6);
    }
    if (type == "IDAT") idat += data;
    at += 12 + length;
  }
  size_t stride = static_cast<size_t>(p.width) * 4;
  std::string raw((stride + 1) * static_cast<size_t>(p.height), '\0');
  uLongf rawSize = raw.size();
  EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(raw.data()), &rawSize,
                       reinterpret_cast<const Bytef*>(idat.data()), idat.size()),
            Z_OK);
  for (int y = 0; y < p.height; ++y) {
    EXPECT_EQ(raw[static_cast<size_t>(y) * (stride + 1)], 0);
    const char* row = &raw[static_cast<size_t>(y) * (stride + 1) + 1];
    p.rgba.insert(p.rgba.end(), row, row + stride);
  }
  return p;
}

std::filesystem::path OutDir() {
  auto dir = std::filesystem::path(ORVESSA_TEST_BIN_DIR) / "render-test-out";
  std::filesystem::create_directories(dir);
  return dir;
}

struct Gestures : engine::Behaviour,
                  engine::PointerClickHandler,
                  engine::BeginDragHandler,
                  engine::DragHandler {
  int clicks = 0, drags = 0;
  void OnPointerClick(engine::PointerEventData&) override { ++clicks; }
  void OnBeginDrag(engine::PointerEventData&) override {}
  void OnDrag(engine::PointerEventData&) override { ++drags; }
};

SDL_Event Mouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x, e.motion.y = y, e.motion.state = SDL_BUTTON_LMASK;
  } else {
    e.button.x = x, e.button.y = y, e.button.button = SDL_BUTTON_LEFT;
  }
  return e;
}

}  // namespace

TEST_F(RenderTest, TheSampleSceneRendersToAPngThatReadsBackTheSame) {
  render::BuildSampleScene(world);
  world.Tick();
  auto path = OutDir() / "sample.png";
  render::RenderToPng(world, path, 540, 960);
  std::ifstream in(path, std::ios::binary);
  std::string file((std::istreambuf_iterator<char>(in)), {});
  render::Pixels decoded = DecodePng(file);
  render::Pixels direct = render::RenderToPixels(world, 540, 960);
  EXPECT_EQ(decoded.width, 540);
  EXPECT_EQ(decoded.height, 960);
  EXPECT_TRUE(decoded.rgba == direct.rgba);
  // Not blank: most of it is something other than the background, in many colours.
  int drawn = 0;
  std::set<uint32_t> colours;
  for (int y = 0; y < 960; y += 4) {
    for (int x = 0; x < 540; x += 4) {
      auto c = decoded.At(x, y);
      drawn += !(c == Background());
      colours.insert(uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b);
    }
  }
  EXPECT_GT(drawn, 540 * 960 / 16 / 2);
  EXPECT_GT(colours.size(), 10u);
  EXPECT_EQ(engine::Screen::Width(), 540);
  EXPECT_EQ(engine::Screen::SafeArea(), (engine::Rect{0, 0, 540, 960}));
}

TEST_F(RenderTest, BadOutputIsAClearErrorAndKeepsTheEarlierFile) {
  auto path = OutDir() / "kept.png";
  std::ofstream(path) << "earlier";
  EXPECT_THROW(render::RenderToPng(world, path, 0, 10), std::invalid_argument);
  try {
    render::RenderToPng(world, OutDir() / "no-such-dir" / "shot.png", 10, 10);
    ADD_FAILURE() << "wrote into a missing directory";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("no-such-dir"), std::string::npos) << e.what();
  }
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  EXPECT_EQ(s.str(), "earlier");
  EXPECT_THROW(render::PngWriter::Encode({2, 2, std::vector<uint8_t>(15)}), std::invalid_argument);
}

TEST_F(RenderTest, RenderingNeedsTheWorldToBeCurrent) {
  engine::World other;  // now the current one
  EXPECT_THROW(render::DrawList::Collect(world, {}), std::logic_error);
}

TEST_F(RenderTest, MouseClicksAreTapsDragsAreDragsAndEscapeIsBack) {
  engine::Screen::SetResolution(200, 200, false);
  engine::Canvas* canvas = AddCanvas();
  // In the upper left of the screen: y up in the engine, down in the window.
  auto* target = AddRect(*canvas, {40, 160}, {60, 60})->GetGameObject().AddComponent<Gestures>();
  target->GetGameObject().AddComponent<engine::Image>();
  render::InputBridge bridge;
  bridge.SetSizes(200, 200, 200, 200);

  bridge.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 40, 40));
  world.Tick();
  bridge.Handle(Mouse(SDL_MOUSEBUTTONUP, 40, 40));
  world.Tick();
  EXPECT_EQ(target->clicks, 1);

  bridge.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 20, 40));
  world.Tick();
  bridge.Handle(Mouse(SDL_MOUSEMOTION, 60, 40));
  world.Tick();
  bridge.Handle(Mouse(SDL_MOUSEBUTTONUP, 60, 40));
  world.Tick();
  EXPECT_EQ(target->clicks, 1);
  EXPECT_GE(target->drags, 1);

  // Motion without a held button is no touch; the mirrored point misses the target.
  EXPECT_FALSE(bridge.Handle(Mouse(SDL_MOUSEMOTION, 10, 10)));
  bridge.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 40, 160));
  world.Tick();
  bridge.Handle(Mouse(SDL_MOUSEBUTTONUP, 40, 160));
  world.Tick();
  EXPECT_EQ(target->clicks, 1);

  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  EXPECT_TRUE(bridge.Handle(key));
  world.Tick();
  EXPECT_TRUE(engine::Input::GetKeyDown(engine::KeyCode::Escape));
  world.Tick();
  EXPECT_FALSE(engine::Input::GetKeyDown(engine::KeyCode::Escape));
}

TEST_F(RenderTest, TouchScreenFingersAreTheirOwnTouches) {
  render::InputBridge bridge;
  bridge.SetSizes(100, 100, 200, 200);  // a high-density display: 2 pixels a point
  SDL_Event e{};
  e.type = SDL_FINGERDOWN;
  e.tfinger.fingerId = 77;
  e.tfinger.x = 0.25f, e.tfinger.y = 0.25f;
  bridge.Handle(e);
  bridge.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 90, 90));
  world.Tick();
  ASSERT_EQ(engine::Input::TouchCount(), 2);
  EXPECT_EQ(engine::Input::GetTouch(0).position, (Vector2{50, 150}));
  EXPECT_EQ(engine::Input::GetTouch(1).fingerId, render::InputBridge::kMouseFinger);
  EXPECT_EQ(engine::Input::GetTouch(1).position, (Vector2{181, 19}));
  bridge.CancelAll();
  world.Tick();
  EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Canceled);
}

TEST_F(RenderTest, TextTexturesAreReusedAndDroppedOnceUnused) {
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
      SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
  std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> sdl(
      SDL_CreateSoftwareRenderer(surface.get()), SDL_DestroyRenderer);
  render::FrameRenderer frame(sdl.get(), {});
  render::DrawItem item;
  item.text = "100";
  item.textPixels = 12;
  item.textBox = {0, 0, 64, 20};
  std::vector<render::DrawItem> once{item, item};
  frame.Draw(once);
  item.textColor = {1, 0, 0, 1};  // another colour is a tint of the same texture
  frame.Draw({item});
  EXPECT_EQ(frame.CachedTexts(), 1u);
  item.text = "101";
  for (uint64_t i = 0; i <= render::FrameRenderer::kTextKeepFrames; ++i) frame.Draw({item});
  EXPECT_EQ(frame.CachedTexts(), 1u);

  render::RenderSettings noFont;
  noFont.fontPath = "/no/such/font.ttf";
  EXPECT_THROW(render::FrameRenderer(sdl.get(), noFont), std::runtime_error);
}

// SDL's offscreen video driver gives a real window and renderer without a display.
TEST_F(RenderTest, AWindowRunsTheWorldAndFollowsItsSize) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  render::BuildSampleScene(world);
  // Counted in frames: how fast they come depends on the machine (bench/RenderFrame
  // measures the beat).
  render::Window window(world, {.title = "test", .width = 300, .height = 400, .maxFrames = 8});
  EXPECT_EQ(engine::Screen::Width(), 300);
  EXPECT_EQ(engine::Screen::Height(), 400);
  uint64_t before = world.GetClock().FrameCount();
  render::WindowStats stats = window.Run();
  EXPECT_EQ(stats.frames, 8u);
  EXPECT_EQ(world.GetClock().FrameCount() - before, stats.frames);

  SDL_SetWindowSize(window.Handle(), 500, 300);
  EXPECT_TRUE(window.Frame());
  EXPECT_EQ(engine::Screen::Width(), 500);
  EXPECT_EQ(engine::Screen::Height(), 300);
  EXPECT_EQ(engine::Screen::SafeArea(), (engine::Rect{0, 0, 500, 300}));
  world.Quit();
  EXPECT_FALSE(window.Frame());
}

TEST_F(RenderTest, WithoutADisplayAWindowIsAClearErrorNotAnUnseenGame) {
  unsetenv("SDL_VIDEODRIVER");
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  try {
    render::Window window(world, {});
    GTEST_SKIP() << "a display driver works here without X or Wayland";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("cannot open a window"), std::string::npos) << e.what();
  }
}
