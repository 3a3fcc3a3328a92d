/*
 * Checks the playback state of audio sources against a fake mixer that records starts and stops.
 * No real time passes: tests call Services::OnFrame with a number of seconds and then read the
 * source's position or the fake's entries. SetUp installs the fake before a source is used.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ServicesScope.h"
#include "engine/AudioSource.h"
#include "engine/FakeAudio.h"
#include "engine/Services.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::FakeAudio;
using engine::Services;

class Audio : public ::testing::Test {
 protected:
  engine::testing::ServicesScope scope_;
  std::shared_ptr<FakeAudio> fake_ = std::make_shared<FakeAudio>();
  std::shared_ptr<const AudioClip> clip_ =
      std::make_shared<AudioClip>(AudioClip{"effectStar", 1.0});
  void SetUp() override { Services::SetAudio(fake_); }
};

TEST_F(Audio, PlayRestartsFromTheStartAndAOneShotEndsWithItsClip) {
  AudioSource source("effect");
  source.SetClip(clip_);
  source.Play();
  Services::OnFrame(0.5);
  EXPECT_DOUBLE_EQ(source.Time(), 0.5);
  source.Play();
  EXPECT_DOUBLE_EQ(source.Time(), 0.0);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_EQ(fake_->StartCount("effect"), 2);
  // The restart is what keeps the source playing here: 0.6 s is within the one-second clip, while
  // 0.5 + 0.6 would have passed its end. The next step reaches 1.2 s and ends it.
  Services::OnFrame(0.6);
  EXPECT_TRUE(source.IsPlaying());
  Services::OnFrame(0.6);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(Audio, ALoopingSourcePlaysOnUntilStopped) {
  AudioSource music("bg");
  music.SetClip(clip_);
  music.SetLoop(true);
  music.SetMute(true);
  music.Play();
  Services::OnFrame(2.25);
  EXPECT_TRUE(music.IsPlaying());
  // 2.25 s over a one-second loop leaves 0.25 s into the third play.
  EXPECT_DOUBLE_EQ(music.Time(), 0.25);
  music.Stop();
  EXPECT_FALSE(music.IsPlaying());
  EXPECT_EQ(fake_->entries.back(), (FakeAudio::Entry{"bg", "effectStar", false}));
}

TEST_F(Audio, WithoutAClipNothingPlaysAndVolumeStaysInRange) {
  AudioSource source("empty");
  source.Play();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_TRUE(fake_->entries.empty());
  // Volume is clamped to the range 0 to 1 rather than rejected.
  source.SetVolume(1.5f);
  EXPECT_FLOAT_EQ(source.Volume(), 1.0f);
  source.SetVolume(-1.0f);
  EXPECT_FLOAT_EQ(source.Volume(), 0.0f);
}

TEST_F(Audio, ASourceDestroyedWhilePlayingLeavesTheMixer) {
  {
    AudioSource source("short-lived");
    source.SetClip(clip_);
    source.Play();
    EXPECT_TRUE(fake_->IsPlaying(source));
  }
  Services::OnFrame(0.1);  // must not touch the destroyed source
  // Destroying the source while it played must have recorded a stop as the last entry.
  EXPECT_EQ(fake_->entries.back().started, false);
}

}  // namespace
