// The services that need frames, driven by a world's own frame loop.
#include <gtest/gtest.h>

#include "ServicesScope.h"
#include "engine/Assets.h"
#include "engine/AudioSource.h"
#include "engine/Config.h"
#include "engine/LocalDevice.h"
#include "engine/RewardedAds.h"
#include "engine/Services.h"
#include "engine/World.h"

namespace {

using engine::Services;

TEST(ServicesInWorld, ALocalAdPlaysOnTheWorldClockAndGrantsOnce) {
  engine::testing::ServicesScope scope;
  engine::Config config;
  config.Override(engine::ConfigKeys::kAdLocalSeconds, "1");
  Services::SetConfig(config);
  engine::World world;
  // However often the services are reached, the world ticks them once a frame, also after
  // an inner world came and went.
  Services::AttachTo(world);
  {
    engine::World inner;
    Services::AttachToCurrentWorld();
  }
  Services::AttachToCurrentWorld();
  std::shared_ptr<engine::RewardedAd> ad;
  Services::GetAds().Load("unit", [&](auto loaded, auto) { ad = loaded; });
  ASSERT_TRUE(ad);
  int rewards = 0;
  ad->Show([&](const engine::AdReward&) { ++rewards; });
  world.Tick(59);
  EXPECT_EQ(rewards, 0);
  world.Tick(1);
  EXPECT_EQ(rewards, 1);
  world.Advance(5);
  EXPECT_EQ(rewards, 1);
}

TEST(ServicesInWorld, UnloadingUnusedAssetsCompletesOnTheNextFrame) {
  engine::testing::ServicesScope scope;
  engine::World world;
  engine::Assets::RegisterSprite("UI/Dia", 4, 4);
  std::weak_ptr<const engine::Sprite> dia = engine::Assets::LoadSprite("UI/Dia");
  auto op = engine::Assets::UnloadUnusedAssets();
  EXPECT_FALSE(op->IsDone());
  world.Tick();
  EXPECT_TRUE(op->IsDone());
  EXPECT_TRUE(dia.expired());
}

TEST(ServicesInWorld, AnAudioSourceOnAnObjectPlaysOutItsClip) {
  engine::testing::ServicesScope scope;
  engine::World world;
  auto* source = world.CreateGameObject("Main Camera")->AddComponent<engine::AudioSource>("bg");
  source->SetClip(std::make_shared<engine::AudioClip>(engine::AudioClip{"stage", 0.5}));
  source->Play();
  world.Tick(29);
  EXPECT_TRUE(source->IsPlaying());
  world.Tick(2);
  EXPECT_FALSE(source->IsPlaying());
}

TEST(ServicesInWorld, TheLocalDeviceQuitsTheWorld) {
  engine::World world;
  engine::LocalDevice device{std::string("en_US")};
  device.Quit();
  EXPECT_TRUE(world.QuitRequested());
}

}  // namespace
