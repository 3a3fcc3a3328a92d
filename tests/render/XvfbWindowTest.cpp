// The game in a real window on an X display of its own: an Xvfb server started here, so the
// check runs the same on a desktop, over ssh and on CI where DISPLAY is unset.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/StartSave.h"
#include "data/DataManagerHarness.h"
#include "engine/Camera.h"
#include "engine/Screen.h"
#include "engine/SpriteRenderer.h"
#include "render/Placeholder.h"
#include "render/PngWriter.h"
#include "render/Window.h"
#include "scenes/GameScenes.h"
#include "scenes/HeadlessPlayer.h"
#include "stage/StageManager.h"
#include "stage/characters/Character.h"

namespace {

using game::testing::DataManagerHarness;

std::optional<std::filesystem::path> FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    std::filesystem::path candidate = std::filesystem::path(dir.empty() ? "." : dir) / name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

// An Xvfb server for one test. It picks a free display number itself (-displayfd) and
// writes it once it accepts connections, so parallel tests never race for a number and
// nothing connects before the server is up.
class Xvfb {
 public:
  Xvfb(const std::filesystem::path& binary, const std::filesystem::path& log) : log_(log) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    std::vector<std::string> args = {binary.string(), "-displayfd", "3",   "-screen", "0",
                                     "1024x1024x24",  "-nolisten",  "tcp", "-noreset"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const char* logPath = log.c_str();
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ == 0) {
      // Only async-signal-safe calls until the exec. The server goes when this test's
      // process goes, even when it crashes before the destructor could stop it.
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (::getppid() != parent) ::_exit(126);
      int out = ::open(logPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (out >= 0) {
        ::dup2(out, 1);
        ::dup2(out, 2);
      }
      // A dup2 copy stays open across the exec; the end that already is fd 3 is kept open
      // by hand.
      if (fds[1] == 3) {
        ::fcntl(3, F_SETFD, 0);
      } else {
        ::dup2(fds[1], 3);
      }
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(fds[1]);
    if (pid_ < 0) {
      ::close(fds[0]);
      return;
    }
    std::string number;
    pollfd wait{fds[0], POLLIN, 0};
    // Generous: a loaded CI machine can take seconds to bring a server up.
    while (::poll(&wait, 1, 20000) > 0) {
      char c = 0;
      if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    ::close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  ~Xvfb() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;

  // Empty when the server did not come up.
  const std::string& Display() const { return display_; }
  std::string Log() const {
    std::ifstream in(log_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

 private:
  std::filesystem::path log_;
  pid_t pid_ = -1;
  std::string display_;
};

// Sets environment variables for one test and puts the old values back after it.
class ScopedEnv {
 public:
  void Set(const char* name, const std::string& value) {
    const char* old = std::getenv(name);
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) {
        ::setenv(it->first.c_str(), it->second->c_str(), 1);
      } else {
        ::unsetenv(it->first.c_str());
      }
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

bool Near(render::Pixels::Rgba a, render::Pixels::Rgba b) {
  // GPU and software rasterisers may round a channel differently.
  auto close = [](uint8_t x, uint8_t y) { return std::abs(int{x} - int{y}) <= 3; };
  return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b);
}

render::Pixels::Rgba Rgba(engine::Color c) {
  auto ch = [](float v) { return static_cast<uint8_t>(std::lround(v * 255)); };
  return {ch(c.r), ch(c.g), ch(c.b), 255};
}

struct Seen {
  int onScreen = 0;
  int shown = 0;
};

// For each figure whose body is in view: does its body's colour show within the inner
// half of its body's box? Bubbles, dishes and other figures may cover parts of it, and one
// figure may stand wholly behind another, so a figure counts as shown when a tenth of the
// sampled points carry its colour.
Seen FiguresSeen(const render::Pixels& shot, const std::vector<engine::Ref<game::Character>>& who) {
  Seen seen;
  const engine::Camera* camera = engine::Camera::Main();
  for (const auto& ref : who) {
    game::Character* figure = ref.Get();
    if (figure == nullptr || !figure->GetGameObject().ActiveInHierarchy()) continue;
    const engine::SpriteRenderer* body = nullptr;
    for (auto* sr : figure->GetComponentsInChildren<engine::SpriteRenderer>()) {
      if (sr->GetSprite() && sr->GetSprite()->path.rfind("Character/", 0) == 0) body = sr;
    }
    if (body == nullptr) continue;
    engine::Vector3 at = body->GetTransform().Position();
    engine::Vector2 half = body->Size() * 0.25f;
    engine::Vector3 low = camera->WorldToScreenPoint(at - engine::Vector3{half.x, half.y, 0});
    engine::Vector3 high = camera->WorldToScreenPoint(at + engine::Vector3{half.x, half.y, 0});
    if (low.x < 0 || low.y < 0 || high.x >= shot.width || high.y >= shot.height) continue;
    ++seen.onScreen;
    const render::Pixels::Rgba want = Rgba(render::Placeholder::ColorFor(body->GetSprite()->path));
    int samples = 0, hits = 0;
    for (float x = low.x; x <= high.x; x += 2) {
      for (float y = low.y; y <= high.y; y += 2) {
        ++samples;
        hits += Near(shot.At(static_cast<int>(x), shot.height - 1 - static_cast<int>(y)), want);
      }
    }
    if (samples > 0 && hits * 10 >= samples) ++seen.shown;
  }
  return seen;
}

}  // namespace

TEST(XvfbWindow, TheGameInAWindowShowsGuestsAndStaffOnTheFloor) {
  std::optional<std::filesystem::path> binary = FindOnPath("Xvfb");
  if (!binary) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb; scripts/setup)";
  DataManagerHarness h;
  Xvfb server(*binary, h.dir.Path() / "xvfb.log");
  ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start:\n" << server.Log();
  ScopedEnv env;
  env.Set("DISPLAY", server.Display());
  env.Set("SDL_VIDEODRIVER", "x11");

  // The start save: past the tutorial, the first dish learned, a chef and a server hired,
  // seen a moment ago (no offline pop-up over the floor).
  ASSERT_TRUE(game::StartSave::WriteIfNoSave(DataManagerHarness::Morning()));
  engine::World& world = h.NewWorld();
  game::RegisterGameScenes(world);
  game::HeadlessPlayer player(world, [](std::string_view) {});
  render::Window window(world, {.title = "Orvessa (Xvfb check)", .width = 540, .height = 960});
  ASSERT_EQ(engine::Screen::Width(), 540);
  world.LoadScene(std::string(game::kFirstScene));
  for (int i = 0; i < 60 * 10 && world.ActiveSceneName() != "Stage_1_1"; ++i) world.Tick();
  ASSERT_EQ(world.ActiveSceneName(), "Stage_1_1");
  game::StageManager* stage = game::StageManager::CheckInstance();
  ASSERT_NE(stage, nullptr);

  // Minutes of play on the simulated clock; the window draws only the last few frames.
  world.Advance(3 * 60.0);
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(window.Frame());
  render::Pixels shot = window.Screenshot();
  // Kept for a look by eye.
  auto out = std::filesystem::path(ORVESSA_TEST_BIN_DIR) / "render-test-out";
  std::filesystem::create_directories(out);
  render::PngWriter::Write(out / "xvfb-stage.png", shot);
  ASSERT_EQ(shot.width, 540);
  ASSERT_EQ(shot.height, 960);

  // Not blank: the floor's furniture and figures, in many colours (most of the floor is
  // bare, so a share of a few hundredths is already plenty).
  const render::Pixels::Rgba background = Rgba(render::RenderSettings{}.background);
  int drawn = 0, sampled = 0;
  std::set<uint32_t> colours;
  for (int y = 0; y < shot.height; y += 4) {
    for (int x = 0; x < shot.width; x += 4) {
      auto c = shot.At(x, y);
      ++sampled;
      drawn += !Near(c, background);
      colours.insert(uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b);
    }
  }
  EXPECT_GT(drawn, sampled / 30);
  EXPECT_GT(colours.size(), 8u);

  Seen guests = FiguresSeen(shot, stage->aCustomers);
  EXPECT_GE(guests.onScreen, 2);
  EXPECT_GE(guests.shown, 1);
  EXPECT_GE(guests.shown * 2, guests.onScreen) << guests.shown << " of " << guests.onScreen;
  // The hired server and chef, each in its own colour.
  for (const auto* role : {&stage->servers, &stage->chefs}) {
    Seen hired = FiguresSeen(shot, *role);
    EXPECT_EQ(hired.onScreen, 1);
    EXPECT_EQ(hired.shown, 1);
  }
}
