// The game executable: wiring and command-line flags only.
#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "engine/Services.h"
#include "engine/World.h"
#include "scenes/GameScenes.h"
#include "scenes/HeadlessPlayer.h"

int main(int argc, char** argv) {
  CLI::App app{"Orvessa: a restaurant-chain management game"};
  app.set_version_flag("--version", std::string(ORVESSA_VERSION));
  bool headless = false;
  double seconds = 5.0;
  app.add_flag("--headless", headless, "Run without a window and print what happens");
  std::string dataDir;
  app.add_option("--seconds", seconds, "Simulated seconds to run headless");
  app.add_option("--data-dir", dataDir, "Directory for the save file, settings and logs");
  CLI11_PARSE(app, argc, argv);
  engine::Services::Init(argc, argv);
  fmt::print("orvessa {}\n", ORVESSA_VERSION);

  {
    engine::World world;
    world.GetRandom().Seed(static_cast<uint64_t>(world.GetClock().UtcNow().Ticks()));
    game::RegisterGameScenes(world);
    // Without a screen nobody could accept the terms or touch the title.
    std::optional<game::HeadlessPlayer> player;
    if (headless) {
      player.emplace(world, [](std::string_view line) {
        fmt::print("{}\n", line);
        std::fflush(stdout);
      });
    }
    world.LoadScene(std::string(game::kFirstScene));
    world.Advance(seconds);
    fmt::print("scene \"{}\": {} frames, {:.2f} simulated seconds\n", world.ActiveSceneName(),
               world.GetClock().FrameCount(), world.GetClock().RealTime());
    world.Quit();
  }
  // The registry outlives main's locals; closing it writes unsaved stored settings.
  engine::Services::Reset();
  return 0;
}
