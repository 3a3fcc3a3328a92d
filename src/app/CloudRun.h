#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {
class World;
}

namespace game {

// The options screen's sign-in, cloud save and cloud load played by taps in a headless run,
// as a player at the window would: open the options from the HUD, press the button, confirm
// the pop-up, and wait (in real time, with the game held still) for the identity service and
// the game server to answer. Each step prints what came of it and says false when it did not
// come to its end.
class CloudRun {
 public:
  using Printer = std::function<void(std::string_view line)>;
  // How long a step waits for the services, in real seconds.
  static constexpr double kWaitSeconds = 30;

  CloudRun(engine::World& world, Printer print);

  // Opens the options screen by a tap on the HUD; with `prompt`, the sign-in's account
  // prompt over it with a name typed in. Throws std::runtime_error when a tap cannot land.
  static void TapToOptions(engine::World& world, bool prompt);

  // Signs in with the account the "signin.account" setting names, and connects.
  bool SignIn();
  // Sends the save to the server and waits for the save notice.
  bool Save();
  // Takes the server's copy of the save and waits for the stage to open again on it.
  bool Load();

 private:
  // Waits for a sign-in at start to end; whether the game is connected then.
  bool Connected();
  bool OpenOptions();
  void CloseOptions();
  bool Tap(std::string_view path);
  // Frames until `done`, a little real time each, at the game's speed `scale`.
  bool WaitFor(const std::function<bool()>& done, double scale = 0);
  void Print(std::string_view line) const;

  engine::World& world_;
  Printer print_;
};

}  // namespace game
