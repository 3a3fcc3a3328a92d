// The game executable: wiring and command-line flags only.
#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/AutoPlayer.h"
#include "app/CloudRun.h"
#include "app/CostumeScreenshot.h"
#include "app/GachaScreenshot.h"
#include "app/HeadlessRun.h"
#include "app/PackageScreenshot.h"
#include "app/PassScreenshot.h"
#include "app/StartSave.h"
#include "connection/authgate/Firebase/Google/GoogleSignIn.h"
#include "engine/Config.h"
#include "engine/DateTime.h"
#include "engine/Screen.h"
#include "engine/Services.h"
#include "engine/TimeSpan.h"
#include "engine/World.h"
#include "netlib/common/ProtocolKeys.h"
#include "scenes/GameScenes.h"
#include "scenes/HeadlessPlayer.h"
#include "stage/StageManager.h"
#include "tutorial/TutorialOverlay.h"
#include "ui/UIMain.h"
#include "ui/common/UIMenuButton.h"
#include "ui/option/UIAccountPrompt.h"
#include "ui/special/UISpecialReward.h"
#include "ui/stage/UIStage.h"
#ifdef ORVESSA_HAS_RENDER
#include "render/Offscreen.h"
#include "render/Window.h"
#endif

// Runs one of four modes, tested in this order: cloud steps (headless, no screenshot), headless
// minutes with the auto-player, a screenshot, and otherwise a plain run in a window or for some
// headless seconds. The first three build their own session and return their exit code; only the
// plain run reaches the end. The code is 0 on success, 1 when an error was caught and 2 when a
// cloud step did not finish.
int main(int argc, char** argv) {
  CLI::App app{"Orvessa: a restaurant-chain management game"};
  app.set_version_flag("--version", std::string(ORVESSA_VERSION));
  bool headless = false;
  double seconds = 5.0;
  app.add_flag("--headless", headless, "Run without a window and print what happens");
  std::string dataDir;
  app.add_option("--seconds", seconds, "Simulated seconds to run headless");
  app.add_option("--data-dir", dataDir, "Directory for the save file, settings and logs");
  std::string screenshot;
  double minutes = 1.0;
  app.add_option("--screenshot", screenshot, "Write a PNG of the game after --minutes, off-screen");
  bool atTitle = false;
  app.add_flag("--title", atTitle,
               "With --screenshot: a new player's title with the terms pop-up, after --seconds "
               "(use an empty --data-dir)");
  // Zero means the flag is off; only a value above it moves the start of the run.
  double awayHours = 0;
  app.add_option("--away", awayHours,
                 "With --screenshot: the saved player comes back HOURS from now (the "
                 "offline earnings; use the --data-dir of an earlier run)")
      ->check(CLI::Range(0.0, 10000.0));
  bool spotlight = false;
  app.add_flag("--spotlight", spotlight,
               "With --screenshot: the tutorial spotlight on the first table, as a step shows it");
  bool atStation = false;
  app.add_flag("--station", atStation,
               "With --screenshot: the level-up pop-up of the first learned station, opened by a "
               "tap after --minutes");
  bool atUpgrades = false;
  app.add_flag("--upgrades", atUpgrades,
               "With --screenshot: the upgrade list, opened by a tap on the HUD after --minutes");
  bool atToys = false;
  app.add_flag("--toys", atToys,
               "With --screenshot: the toy screen, opened by a tap on the HUD after --minutes");
  bool atBoostShop = false;
  app.add_flag("--boost-shop", atBoostShop,
               "With --screenshot: the boost shop, opened by a tap on the HUD after --minutes");
  bool helpShop = false;
  app.add_flag("--help-shop", helpShop,
               "With --screenshot: the help character's screen, opened by a tap on the HUD's help "
               "button after --minutes");
  bool atPackageShop = false;
  app.add_flag("--package-shop", atPackageShop,
               "With --screenshot: the package shop, opened by a tap on the HUD after --minutes");
  bool atLocationPass = false;
  app.add_flag("--location-pass", atLocationPass,
               "With --screenshot: the current location's pass track, opened by taps on the HUD, "
               "the stage map and the pass after --minutes");
  // Zero stands for "not asked", since the pages begin at 1.
  int packageInfoPage = 0;
  app.add_option("--package-info", packageInfoPage,
                 "With --screenshot: package info page PAGE (1-10), opened by taps on the HUD's "
                 "direct offers or the package shop's offers after --minutes")
      ->check(CLI::Range(1, 10));
  bool packageBought = false;
  app.add_flag("--package-bought", packageBought,
               "With --screenshot --package-info: the page's package bought, its result shown");
  bool costumeInfo = false;
  app.add_flag("--costume-info", costumeInfo,
               "With --screenshot --package-info: the page's costume reward tapped, its info "
               "shown; with --costumes: the first costume listed left open in its info instead "
               "of worn");
  bool specialShop = false;
  app.add_flag("--special-shop", specialShop,
               "With --screenshot: the daily special shop, opened by a tap on the HUD after "
               "--minutes");
  bool stageMap = false;
  app.add_flag("--stage-map", stageMap,
               "With --screenshot: the stage map shown over the stage after --minutes");
  bool stageClear = false;
  app.add_flag("--stage-clear", stageClear,
               "With --screenshot: the stage cleared after --minutes, its reward box dropping over "
               "the clear card");
  bool specialReward = false;
  app.add_flag("--special-reward", specialReward,
               "With --screenshot: the timed special reward shown over the stage after --minutes");
  bool atOptions = false;
  app.add_flag("--options", atOptions,
               "With --screenshot: the options screen, opened by a tap on the HUD after --minutes");
  bool accountPrompt = false;
  app.add_flag("--account-prompt", accountPrompt,
               "With --screenshot --options: the sign-in's account prompt over the options, a "
               "name typed in");
  bool signIn = false;
  app.add_flag("--sign-in", signIn,
               "Headless: sign in through the options screen after the boot, with the account "
               "the signin.account setting names (ORVESSA_SIGNIN_ACCOUNT)");
  bool cloudSave = false;
  app.add_flag("--cloud-save", cloudSave,
               "Headless: save to the game server through the options screen after --minutes");
  bool cloudLoad = false;
  app.add_flag("--cloud-load", cloudLoad,
               "Headless: load the game server's save through the options screen after "
               "--minutes");
  // Minus one stands for "not asked", because 0 is itself a valid step. The range check applies to
  // a typed value, not to this default.
  int tutorialStep = -1;
  app.add_option("--tutorial", tutorialStep,
                 "With --screenshot: a new player played on to tutorial step STEP, its spotlight "
                 "and its words (use an empty --data-dir; --minutes is not played first)")
      ->check(CLI::Range(0, 18));
  bool startSave = false;
  app.add_flag("--start-save", startSave,
               "An empty --data-dir starts from the start save, past the tutorial, instead of as "
               "a new player");
  bool atCostumes = false;
  app.add_flag("--costumes", atCostumes,
               "With --screenshot: the costume screen, opened by a tap on the HUD after "
               "--minutes (a player with no costume to list is given a few first), the first "
               "one listed worn by taps");
  bool atGacha = false;
  app.add_flag("--gacha", atGacha,
               "With --screenshot: the bag opening, opened by a tap on the HUD's bag button after "
               "--minutes (a player offered no bags is given six first), its reveal run to the "
               "end");
  // The handle is kept because the variable already holds 1.0 and cannot tell whether the option
  // was typed. Its count can, and that is what chooses the minutes run over the seconds run.
  CLI::Option* minutesOption =
      app.add_option(
             "--minutes", minutes,
             "Simulated minutes to play headless with the auto-player, or before the screenshot")
          ->check(CLI::Range(0.0, 100000.0));
  // This macro returns from main on a bad argument, and also after --help or --version, before any
  // service has been started.
  CLI11_PARSE(app, argc, argv);
  // Has to come before the configuration is read just below.
  engine::Services::Init(argc, argv);
  {
    // The config file may carry the cipher pair; the environment and defaults fill the rest.
    const engine::Config& config = engine::Services::GetConfig();
    std::string key = config.GetString(engine::ConfigKeys::kCipherKey);
    std::string iv = config.GetString(engine::ConfigKeys::kCipherIv);
    // When neither value is configured, nothing is set from here.
    if (!key.empty() || !iv.empty()) {
      // A config with only one half still gives a full pair: with a key but no IV, the key comes
      // from the config and the IV from the environment's pair.
      auto pair = Pallomir::Common::ProtocolKeys::FromEnvironment();
      Pallomir::Common::ProtocolKeys::Configure(key.empty() ? pair.key : key,
                                                iv.empty() ? pair.iv : iv);
    }
  }
  fmt::print("orvessa {}\n", ORVESSA_VERSION);

  // Each line is flushed, so a program reading the output through a pipe sees it as it happens.
  auto printLine = [](std::string_view line) {
    fmt::print("{}\n", line);
    std::fflush(stdout);
  };
  // The minutes run and the screenshot play the stage with the auto-player, from the start
  // save when the data directory has no save yet.
  game::HeadlessRunOptions run;
  // Holds the default of one minute when --minutes was not typed.
  run.minutes = minutes;
  run.print = printLine;
  run.useStartSave = startSave;
  // A run that ends the program: its error is printed, and the stored settings are written
  // either way.
  auto runToEnd = [](const auto& body) {
    int code = 0;
    try {
      body();
    } catch (const std::exception& e) {
      fmt::print(stderr, "{}\n", e.what());
      code = 1;
    }
    // The session and its world are locals of the body, so they are already destroyed when the
    // services close.
    engine::Services::Reset();
    return code;
  };
  // Tested before the minutes run, which would also match when --minutes is given and would leave
  // out the cloud steps.
  if (headless && (signIn || cloudSave || cloudLoad) && screenshot.empty()) {
    // Kept apart from the exit code of the wrapper: a step that returns false sets 2 here, while a
    // thrown error gives 1 there.
    int steps = 0;
    const int code = runToEnd([&] {
      game::HeadlessSession session(run);
      game::CloudRun cloud(session.GetWorld(), printLine);
      if (!session.Boot()) throw std::runtime_error("no stage opened");
      // The auto-player's turns would put away the options screen the cloud steps drive.
      game::AutoPlayer* player = session.GetAutoPlayer();
      // The session may have no auto-player, so the pointer is tested at each use.
      const auto hold = [player](bool paused) {
        if (player != nullptr) player->paused = paused;
      };
      hold(true);
      // A sign-in that was not asked for counts as done. Once a step fails, the later ones are
      // skipped, but the session is still quit properly.
      bool ok = !signIn || cloud.SignIn();
      hold(false);
      // Plays only when --minutes was typed: --cloud-save alone saves right after the boot, while
      // --minutes 10 with it plays ten minutes first. The auto-player is released just for this
      // stretch.
      if (ok && minutesOption->count() > 0) session.Play(minutes);
      hold(true);
      if (ok && cloudSave) ok = cloud.Save();
      if (ok && cloudLoad) ok = cloud.Load();
      steps = ok ? 0 : 2;
      session.Quit();
    });
    // A thrown error takes precedence over the result of the steps.
    return code != 0 ? code : steps;
  }
  if (headless && minutesOption->count() > 0 && screenshot.empty()) {
    return runToEnd([&] { game::RunHeadlessMinutes(run); });
  }
  if (!screenshot.empty()) {
#ifdef ORVESSA_HAS_RENDER
    // The title picture needs a player with no save and nobody tapping the terms away, so both the
    // start save and the auto-player are turned off.
    if (atTitle) {
      run.useStartSave = false;
      run.autoPlay = false;
    }
    return runToEnd([&] {
      if (awayHours > 0) {
        // The start save, when there is none yet, is stamped now; the run starts later.
        const engine::DateTime now = engine::DateTime::FromSystemClockUtc();
        game::StartSave::WriteIfNoSave(now);
        // The save carries the present time and the session starts later, so the gap between them
        // is the absence: --away 2 starts it 2 * 3600 = 7200 seconds from now. A save that already
        // exists keeps its own time, which makes the gap longer.
        run.utcNow = now + engine::TimeSpan::FromSeconds(awayHours * 3600.0);
      }
      game::HeadlessSession session(run);
      // The title counts in --seconds and the other pictures in minutes, so --minutes 2 advances
      // 120 simulated seconds.
      engine::World& world = session.GetWorld();
      // A tutorial step is played on to from the start: the first ones come within a minute.
      if (tutorialStep < 0) world.Advance(atTitle ? seconds : minutes * 60);
      if (tutorialStep >= 0) {
        std::string why;
        // On failure the reason is written to the string and becomes the error that ends the run.
        if (!session.HoldAtTutorialStep(tutorialStep, game::HeadlessSession::kTutorialSeconds,
                                        &why)) {
          throw std::runtime_error(why);
        }
        engine::Screen::SetResolution(540, 960, false);
        // The step's spotlight was fitted before the screen took the picture's size, so it is
        // fitted again after the change.
        session.RefitTutorialSpotlight();
      }
      if (spotlight) {
        // The hole is fitted in screen pixels once, so the screen has the picture's size first.
        engine::Screen::SetResolution(540, 960, false);
        // One frame runs between the resize and the fit, so the layout can take up the new size.
        world.Tick();
        if (!game::SpotlightFirstTable(world)) throw std::runtime_error("no table to spotlight");
        world.Advance(1);
      }
      // The picture's taps are a player's own from here: the auto-player would shut the
      // screens they open.
      if (game::AutoPlayer* player = session.GetAutoPlayer()) player->paused = true;
      // These flags do not exclude each other: they run in this fixed order, and each acts on
      // whatever screen the earlier ones left. If one throws, no picture is written and the exit
      // code is 1.
      if (atStation) game::AutoPlayer::TapToStationPopup(world);
      if (atUpgrades) game::AutoPlayer::TapToUpgradeList(world);
      if (atToys) game::AutoPlayer::TapToToys(world);
      if (atBoostShop) game::AutoPlayer::TapToBoostShop(world);
      // The account prompt is reached only through this call, so its flag has no effect without
      // --options.
      if (atOptions) game::CloudRun::TapToOptions(world, accountPrompt);
      if (helpShop) game::AutoPlayer::TapHudButton(world, &game::UIMain::helpBoss, "help");
      if (atPackageShop) game::AutoPlayer::TapToPackageShop(world);
      if (atLocationPass) game::TapToLocationPass(world);
      // The costume flag is shared: here it opens the info of the page's costume reward, and
      // further down it keeps the wardrobe's info pop-up open.
      if (packageInfoPage > 0)
        game::TapToPackageInfo(world, packageInfoPage, packageBought, costumeInfo);
      if (specialShop) game::AutoPlayer::TapToSpecialShop(world);
      if (stageMap) {
        // The map is switched on directly, not by a tap, and gets one frame before the picture. If
        // there is no such object, the stage is pictured without it.
        if (auto* map = world.FindObjectOfType<game::UIStage>(true)) {
          map->GetGameObject().SetActive(true);
          world.Tick(1);
        }
      }
      if (stageClear) {
        if (auto* stage = game::StageManager::CheckInstance()) {
          // The clear is started directly, without the stage map's clear button being tapped.
          stage->ClearAction();
          // The reward box halfway through its drop, the card's text faded in.
          world.Advance(0.6);
        }
      }
      if (specialReward) {
        if (auto* offer = world.FindObjectOfType<game::UISpecialReward>(true)) {
          offer->GetGameObject().SetActive(true);
          world.Tick(1);
        }
      }
      if (atCostumes) game::TapToCostumes(world, costumeInfo);
      if (atGacha) game::TapToGacha(world);
      // The same size as the screen set for the tutorial and spotlight pictures, so their holes
      // land where they were fitted.
      render::RenderToPng(world, screenshot, 540, 960);
      fmt::print("screenshot written to {}\n", screenshot);
      fmt::print("scene \"{}\": {} frames, {:.2f} simulated seconds\n", world.ActiveSceneName(),
                 world.GetClock().FrameCount(), world.GetClock().RealTime());
      session.Quit();
    });
#else
    fmt::print(stderr,
               "--screenshot needs the SDL renderer (configure with ORVESSA_WITH_SDL=ON)\n");
    return 1;
#endif
  }

  {
    // The block destroys this world before the services are closed below.
    engine::World world;
    // Seeding from the clock makes runs started at different times draw different random numbers.
    world.GetRandom().Seed(static_cast<uint64_t>(world.GetClock().UtcNow().Ticks()));
    // The scenes have to be registered before the first one is loaded by name.
    game::RegisterGameScenes(world);
    // Without a screen nobody could accept the terms or touch the title.
    std::optional<game::HeadlessPlayer> player;
    // Declared after the world it works on, so it is destroyed first. In a windowed run it stays
    // empty and the person at the window does the tapping.
    if (headless) player.emplace(world, printLine);
    // The size a scene is built for.
    engine::Screen::SetResolution(540, 960, false);
    // Written before the first scene loads, so the game finds it when it starts. A save already in
    // the directory is left alone.
    if (!headless && startSave) {
      try {
        game::StartSave::WriteIfNoSave(world.GetClock().UtcNow());
      } catch (const std::exception& e) {
        fmt::print(stderr, "{}\n", e.what());
        return 1;
      }
    }
    world.LoadScene(std::string(game::kFirstScene));
    if (!headless) {
      // A sign-in at the window asks for the account on screen; a headless one reads the
      // signin.account setting.
      AuthGate::Firebase::Google::GoogleSignIn::DefaultInstance()->SetPicker(
          std::make_shared<game::WindowAccountPicker>());
#ifdef ORVESSA_HAS_RENDER
      try {
        // Control stays in this call while the window runs; the frame figures it returns are
        // printed afterwards.
        render::WindowStats shown =
            render::RunWindow(world, {.title = "Orvessa", .width = 540, .height = 960});
        fmt::print("window: {} frames, {:.1f} frames a second, slowest {:.1f} ms\n", shown.frames,
                   shown.framesPerSecond, shown.slowestFrameMs);
      } catch (const std::exception& e) {
        fmt::print(stderr, "{} (run with --headless where there is no display)\n", e.what());
        return 1;
      }
#else
      // A build without the renderer has no window to open, so it advances the same simulated
      // seconds as a headless run.
      fmt::print("built without the SDL renderer: running headless\n");
      world.Advance(seconds);
#endif
    } else {
      // These are simulated seconds, 5 unless --seconds says otherwise, not a real-time wait.
      world.Advance(seconds);
    }
    fmt::print("scene \"{}\": {} frames, {:.2f} simulated seconds\n", world.ActiveSceneName(),
               world.GetClock().FrameCount(), world.GetClock().RealTime());
    // Quits while the world and the services still exist, ahead of the closing that follows the
    // block.
    world.Quit();
  }
  // The registry outlives main's locals; closing it writes unsaved stored settings.
  engine::Services::Reset();
  return 0;
}
