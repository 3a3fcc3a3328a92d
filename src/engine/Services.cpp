/*
 * Holds the process-wide platform services in one registry guarded by a mutex. A getter fills its
 * slot on first use, resolving the data directory and configuration on the way if its factory
 * needs them, while a setter replaces the slot's content. Asking for ads or audio also attaches
 * the current world, whose input phase then calls OnFrame to advance whichever of the two exist.
 * Reset empties the slots, and the next getter starts over.
 */
#include "engine/Services.h"

#include <mutex>
#include <optional>
#include <set>

#include "engine/Analytics.h"
#include "engine/Assets.h"
#include "engine/Audio.h"
#include "engine/Config.h"
#include "engine/DataDirectory.h"
#include "engine/Device.h"
#include "engine/LocalAnalytics.h"
#include "engine/LocalAudio.h"
#include "engine/LocalDevice.h"
#include "engine/LocalNotifications.h"
#include "engine/LocalRewardedAds.h"
#include "engine/LocalSettings.h"
#include "engine/LocalStore.h"
#include "engine/Log.h"
#include "engine/Notifications.h"
#include "engine/RewardedAds.h"
#include "engine/Settings.h"
#include "engine/Store.h"
#include "engine/World.h"

namespace engine {
namespace {

struct Registry {
  // Recursive, so code run under the lock, such as a factory or a service's destructor, can call
  // Services again on the same thread.
  std::recursive_mutex mutex;
  std::optional<DataDirectory> data;
  std::optional<Config> config;
  std::shared_ptr<Settings> settings;
  std::shared_ptr<Device> device;
  std::shared_ptr<Analytics> analytics;
  std::shared_ptr<RewardedAds> ads;
  std::shared_ptr<Notifications> notifications;
  std::shared_ptr<Store> store;
  std::shared_ptr<Audio> audio;
  // Kept across Reset: a world's frame step stays registered. Ids are never reused, and
  // an outer world becomes current again when an inner one ends.
  std::set<std::uint64_t> attachedWorlds;
};

// Never destroyed: services outlive every static that might still call them at exit.
// Reset at the end of main flushes what needs flushing.
Registry& R() {
  static Registry* registry = new Registry;
  return *registry;
}

// The caller must hold the mutex, as for ConfigLocked. If no directory was set, the root is
// resolved as though no flag had been given.
const DataDirectory& DataLocked(Registry& r) {
  if (!r.data) r.data.emplace(DataDirectory::ResolveRoot(std::nullopt));
  return *r.data;
}

const Config& ConfigLocked(Registry& r) {
  if (!r.config) r.config = Config::Load(DataLocked(r));
  return *r.config;
}

// A negative setting such as -1 falls through to 3 seconds without a warning, while an exception
// from the lookup logs one. Zero is accepted.
double AdSeconds(const Config& config) {
  try {
    double seconds = config.GetDouble(ConfigKeys::kAdLocalSeconds);
    if (seconds >= 0) return seconds;
  } catch (const std::exception& e) {
    Log::Warning("{}; ads play for 3 s", e.what());
  }
  return 3.0;
}

// The factory runs under the lock, so two threads cannot both fill the slot; if it throws, the
// slot stays empty and the next call tries again. The returned reference holds no ownership: it is
// valid only while the registry or someone else keeps the service.
template <typename T, typename Make>
T& Get(std::shared_ptr<T>& slot, Make make) {
  std::lock_guard lock(R().mutex);
  if (!slot) slot = make();
  return *slot;
}

}  // namespace

void Services::Init(int argc, const char* const* argv) {
  SetDataDirectory(DataDirectory::ResolveRoot(DataDirectory::FindFlag(argc, argv)));
  Log::Info("Data directory: {}", GetData().Root().string());
}

const DataDirectory& Services::GetData() {
  std::lock_guard lock(R().mutex);
  return DataLocked(R());
}

const Config& Services::GetConfig() {
  std::lock_guard lock(R().mutex);
  return ConfigLocked(R());
}

Settings& Services::GetSettings() {
  return Get(R().settings, [] { return std::make_shared<LocalSettings>(DataLocked(R())); });
}

Device& Services::GetDevice() {
  return Get(R().device, [] {
    auto device = std::make_shared<LocalDevice>();
    // Read once, when the device is made; a later SetConfig does not change an existing device.
    device->SetOffline(ConfigLocked(R()).GetBool(ConfigKeys::kOffline));
    return device;
  });
}

Analytics& Services::GetAnalytics() {
  return Get(R().analytics, [] { return std::make_shared<LocalAnalytics>(DataLocked(R())); });
}

RewardedAds& Services::GetAds() {
  // Done on each call, not just when the service is made, because the current world may have
  // changed since.
  AttachToCurrentWorld();
  return Get(R().ads,
             [] { return std::make_shared<LocalRewardedAds>(AdSeconds(ConfigLocked(R()))); });
}

Notifications& Services::GetNotifications() {
  return Get(R().notifications, [] { return std::make_shared<engine::LocalNotifications>(); });
}

Store& Services::GetStore() {
  return Get(R().store, [] {
    const Config& config = ConfigLocked(R());
    return std::make_shared<LocalStore>(config.GetString(ConfigKeys::kStorePageUrl),
                                        config.GetString(ConfigKeys::kStoreLatestVersion),
                                        ORVESSA_VERSION);
  });
}

Audio& Services::GetAudio() {
  return *GetAudioShared();
}

std::shared_ptr<Audio> Services::GetAudioShared() {
  AttachToCurrentWorld();
  Get(R().audio, [] { return std::make_shared<LocalAudio>(); });
  // Get hands back a plain reference, so the slot is read again under the lock to copy the shared
  // pointer.
  std::lock_guard lock(R().mutex);
  return R().audio;
}

void Services::SetDataDirectory(std::filesystem::path root) {
  std::lock_guard lock(R().mutex);
  Registry& r = R();
  // The registry lets go of these before emplace destroys the DataDirectory they were built from.
  r.settings.reset();
  r.analytics.reset();
  r.data.emplace(std::move(root));
  r.config = Config::Load(*r.data);
}

void Services::SetConfig(Config config) {
  std::lock_guard lock(R().mutex);
  // Services already made are not rebuilt. The ad length and the store's page and version are read
  // only in their factories.
  R().config = std::move(config);
}

void Services::SetSettings(std::shared_ptr<Settings> settings) {
  std::lock_guard lock(R().mutex);
  R().settings = std::move(settings);
}

void Services::SetDevice(std::shared_ptr<Device> device) {
  std::lock_guard lock(R().mutex);
  R().device = std::move(device);
}

void Services::SetAnalytics(std::shared_ptr<Analytics> analytics) {
  std::lock_guard lock(R().mutex);
  R().analytics = std::move(analytics);
}

void Services::SetAds(std::shared_ptr<RewardedAds> ads) {
  std::lock_guard lock(R().mutex);
  R().ads = std::move(ads);
}

void Services::SetNotifications(std::shared_ptr<Notifications> notifications) {
  std::lock_guard lock(R().mutex);
  R().notifications = std::move(notifications);
}

void Services::SetStore(std::shared_ptr<Store> store) {
  std::lock_guard lock(R().mutex);
  R().store = std::move(store);
}

void Services::SetAudio(std::shared_ptr<Audio> audio) {
  std::lock_guard lock(R().mutex);
  R().audio = std::move(audio);
}

void Services::OnFrame(double unscaledSeconds) {
  // These copies keep both services alive through their updates, even if a handler replaces them
  // or calls Reset meanwhile.
  std::shared_ptr<RewardedAds> ads;
  std::shared_ptr<Audio> audio;
  {
    std::lock_guard lock(R().mutex);
    ads = R().ads;
    audio = R().audio;
  }
  // Outside the lock: reward handlers call back into the services.
  if (ads) ads->Update(unscaledSeconds);
  if (audio) audio->Update(unscaledSeconds);
  Assets::OnFrame();
}

void Services::AttachTo(World& world) {
  {
    std::lock_guard lock(R().mutex);
    // The insert fails for an id already present; a second system would advance ads and sounds
    // twice per frame.
    if (!R().attachedWorlds.insert(world.Id()).second) return;
  }
  // The captured pointer is used only by a system that the same world runs.
  World* w = &world;
  world.AddSystem(FramePhase::Input, [w] { OnFrame(w->GetClock().UnscaledDeltaTime()); });
}

void Services::AttachToCurrentWorld() {
  if (World* world = World::CurrentOrNull()) AttachTo(*world);
}

void Services::Reset() {
  std::lock_guard lock(R().mutex);
  Registry& r = R();
  // Services go before the configuration and data directory they came from. A directory chosen
  // through Init or SetDataDirectory is forgotten too, so the next use resolves it without the
  // flag.
  r.settings.reset();
  r.device.reset();
  r.analytics.reset();
  r.ads.reset();
  r.notifications.reset();
  r.store.reset();
  r.audio.reset();
  r.config.reset();
  r.data.reset();
}

}  // namespace engine
