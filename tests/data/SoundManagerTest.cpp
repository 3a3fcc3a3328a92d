/*
 * Checks how the sound manager turns sound types, music calls and saved options into audio output,
 * using a fake device that records what was started. The fixture installs that device, then builds
 * a world with the game's scenes; Boot loads the first scene and runs one frame before handing
 * over the manager. Tests usually clear the recorded entries, call the manager and compare the
 * names of the sources that started. Options are changed in the data manager's live record, so
 * later calls see them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/DataManagerHarness.h"
#include "data/SoundManager.h"
#include "engine/FakeAudio.h"
#include "engine/Log.h"
#include "scenes/GameScenes.h"

namespace game {
namespace {

using engine::FakeAudio;
using testing::DataManagerHarness;

// The sound manager as the first scene holds it, on a recording audio output.
class SoundManagerTest : public ::testing::Test {
 protected:
  SoundManagerTest() {
    engine::Services::SetAudio(audio);
    h.NewWorld();
    RegisterGameScenes(*h.world);
  }

  SoundManager* Boot() {
    h.world->LoadScene(std::string(kFirstScene));
    // Loading the scene is not enough: the manager does its start-up work, such as the scene
    // music, in its first frame.
    h.world->Tick();
    return SoundManager::CheckInstance();
  }
  Option_Data& Options() const {
    return *h.world->FindObjectOfType<DataManager>()->all_data.option;
  }
  // Keeps the recorded order and skips entries that are not starts, so a comparison fails on a
  // missing, extra or reordered sound.
  std::vector<std::string> Started() const {
    std::vector<std::string> names;
    for (const auto& e : audio->entries) {
      if (e.started) names.push_back(e.source);
    }
    return names;
  }

  DataManagerHarness h;
  std::shared_ptr<FakeAudio> audio = std::make_shared<FakeAudio>();
};

TEST_F(SoundManagerTest, EverySoundOfEachKindPlaysItsOwnSource) {
  SoundManager* sound = Boot();
  ASSERT_NE(sound, nullptr);
  // Booting may already have started the scene music, which would otherwise head the list.
  audio->entries.clear();
  sound->PlaySound(ButtonSoundType::buttonClick);
  sound->PlaySound(ButtonSoundType::buttonToolTip);
  sound->PlaySound(EffectSoundType::effectStar);
  sound->PlaySound(EffectSoundType::effectNReward);
  sound->PlaySound(EffectSoundType::businessTrip);
  sound->PlaySound(CommonSoundType::commonUI);
  sound->PlaySound(CommonSoundType::commonBanner);
  // No sound type: nothing.
  sound->PlaySound(7);
  EXPECT_EQ(Started(),
            (std::vector<std::string>{"buttonClick", "buttonToolTip", "effectStar", "effectNReward",
                                      "businessTrip", "commonUI", "commonBanner"}));
  EXPECT_EQ(sound->buttonSound.size(), 5u);
  EXPECT_EQ(sound->effectSound.size(), 17u);
  EXPECT_EQ(sound->commonSound.size(), 4u);

  // A sound already playing starts again from its beginning.
  engine::AudioSource* star = sound->effectSound[0].Get();
  // Moves playback off zero; without this the restart check below would pass even if nothing had
  // been restarted.
  h.world->Advance(0.2);
  ASSERT_GT(star->Time(), 0.0);
  sound->PlaySound(EffectSoundType::effectStar);
  EXPECT_EQ(star->Time(), 0.0);
  EXPECT_TRUE(star->IsPlaying());
}

TEST_F(SoundManagerTest, EffectOptionOffSilencesEverySoundButNotTheMusic) {
  SoundManager* sound = Boot();
  engine::AudioSource* stageMusic =
      h.world->CreateGameObject("Camera")->AddComponent<engine::AudioSource>("StageBgm");
  stageMusic->SetClip(std::make_shared<engine::AudioClip>(engine::AudioClip{"stage", 30}));
  sound->SetBg(stageMusic);
  Options().effect = false;
  audio->entries.clear();

  sound->PlaySound(ButtonSoundType::buttonClick);
  sound->PlaySound(EffectSoundType::effectOrder);
  sound->PlaySound(CommonSoundType::commonPopup);
  sound->PlayBg(true);
  EXPECT_EQ(Started(), std::vector<std::string>{"StageBgm"});
}

TEST_F(SoundManagerTest, StageMusicFollowsPlayBgAndRestartsFromItsBeginning) {
  SoundManager* sound = Boot();
  engine::AudioSource* stageMusic =
      h.world->CreateGameObject("Camera")->AddComponent<engine::AudioSource>("StageBgm");
  stageMusic->SetClip(std::make_shared<engine::AudioClip>(engine::AudioClip{"stage", 30}));
  sound->SetBg(stageMusic);

  sound->PlayBg(true);
  h.world->Advance(1.0);
  EXPECT_GT(stageMusic->Time(), 0.9);
  sound->PlayBg(false);
  EXPECT_FALSE(stageMusic->IsPlaying());
  sound->PlayBg(true);
  EXPECT_TRUE(stageMusic->IsPlaying());
  EXPECT_EQ(stageMusic->Time(), 0.0);

  // The camera goes with its stage; the manager is left without stage music, not broken.
  h.world->Destroy(&stageMusic->GetGameObject());
  // After the destruction and this frame stageMusic must not be read any more, so the last check
  // goes through the manager's own reference, which has to come back null.
  h.world->Tick();
  sound->PlayBg(true);
  EXPECT_EQ(sound->Bg.Get(), nullptr);
}

TEST_F(SoundManagerTest, SceneMusicStartsOnlyWhenTheSavedMusicOptionIsOn) {
  for (bool musicOn : {true, false}) {
    SCOPED_TRACE(musicOn);
    h.NewWorld();
    RegisterGameScenes(*h.world);
    h.world->LoadScene(std::string(kFirstScene));
    // The saved option is read before the manager's first frame.
    Options().sound = musicOn;
    audio->entries.clear();
    h.world->Tick();
    SoundManager* sound = SoundManager::CheckInstance();
    EXPECT_EQ(sound->SceneBgm->IsPlaying(), musicOn);
    // With the option on, the list must be exactly one start of SceneBgm; with it off, this
    // comparison has to come out false.
    EXPECT_EQ(Started() == std::vector<std::string>{"SceneBgm"}, musicOn);
  }
}

TEST_F(SoundManagerTest, VibeOnceBuzzesShortAndSoftOnlyWithTheVibrateOption) {
  SoundManager* sound = Boot();
  sound->VibeOnce();
  // The second call comes with the option off, so the single expected vibration belongs to the
  // first.
  Options().vibrate = false;
  sound->VibeOnce();
  EXPECT_EQ(h.device->vibrations, (std::vector<engine::FakeDevice::Vibration>{{25, 50}}));
}

TEST_F(SoundManagerTest, ASoundWithoutItsSourceIsALoggedNoOp) {
  // A manager made on demand, outside the scene that holds its sources.
  SoundManager* sound = SoundManager::getInstance();
  engine::LogCapture log;
  sound->PlaySound(EffectSoundType::businessTrip);
  sound->PlaySound(static_cast<ButtonSoundType>(-1));
  sound->PlayBg(true);
  EXPECT_TRUE(audio->entries.empty());
  EXPECT_TRUE(log.Contains("No effect sound 16", engine::LogLevel::Warning));
  EXPECT_TRUE(log.Contains("No button sound -1", engine::LogLevel::Warning));

  // businessTrip is index 16, so 17 entries give it a slot that is still empty. The lookup now
  // finds an entry and has to take the other warning path.
  sound->effectSound.resize(17);
  sound->PlaySound(EffectSoundType::businessTrip);
  EXPECT_TRUE(log.Contains("has no source", engine::LogLevel::Warning));
}

}  // namespace
}  // namespace game
