#pragma once

#include <filesystem>
#include <memory>

namespace engine {

class Analytics;
class Audio;
class Config;
class DataDirectory;
class Device;
class Notifications;
class RewardedAds;
class Settings;
class Store;
class World;

// Where game code finds the platform services. Each one is made on first use as the
// desktop player's local implementation; a test installs fakes with the setters, and
// Reset puts everything back to the not-yet-made state.
class Services {
 public:
  // The executables call this first: "--data-dir DIR" or the environment picks the data
  // directory, whose config file and environment give the configuration.
  static void Init(int argc, const char* const* argv);

  static const engine::DataDirectory& GetData();
  static const engine::Config& GetConfig();
  static engine::Settings& GetSettings();
  static engine::Device& GetDevice();
  static engine::Analytics& GetAnalytics();
  static engine::RewardedAds& GetAds();
  static engine::Notifications& GetNotifications();
  static engine::Store& GetStore();
  static engine::Audio& GetAudio();
  // The audio service held shared, for sources that play through it.
  static std::shared_ptr<engine::Audio> GetAudioShared();

  // A new data directory also reloads the configuration and drops services made from the
  // old one (settings, analytics), so they are made again under the new root.
  static void SetDataDirectory(std::filesystem::path root);
  static void SetConfig(engine::Config config);
  static void SetSettings(std::shared_ptr<engine::Settings> settings);
  static void SetDevice(std::shared_ptr<engine::Device> device);
  static void SetAnalytics(std::shared_ptr<engine::Analytics> analytics);
  static void SetAds(std::shared_ptr<engine::RewardedAds> ads);
  static void SetNotifications(std::shared_ptr<engine::Notifications> notifications);
  static void SetStore(std::shared_ptr<engine::Store> store);
  static void SetAudio(std::shared_ptr<engine::Audio> audio);

  // Once at the start of every frame with the frame's real length: moves playing ads and
  // sounds on and finishes asset unloading. A world runs it by itself once attached.
  static void OnFrame(double unscaledSeconds);
  // Runs OnFrame at the start of each of the world's frames, on its real frame time; a
  // second call for the same world does nothing. Ads, sounds and asset unloading attach
  // the current world themselves when they are used.
  static void AttachTo(engine::World& world);
  static void AttachToCurrentWorld();

  // Drops every service (saving stored settings) so the next use makes fresh ones.
  static void Reset();
};

}  // namespace engine
