// The game executable: wiring and command-line flags only.
#include <CLI/CLI.hpp>
#include <fmt/format.h>

int main(int argc, char** argv) {
  CLI::App app{"Orvessa: a restaurant-chain management game"};
  app.set_version_flag("--version", std::string(ORVESSA_VERSION));
  bool headless = false;
  double seconds = 5.0;
  app.add_flag("--headless", headless, "Run without a window and print what happens");
  app.add_option("--seconds", seconds, "Simulated seconds to run headless");
  CLI11_PARSE(app, argc, argv);
  fmt::print("orvessa {}\n", ORVESSA_VERSION);
  return 0;
}
