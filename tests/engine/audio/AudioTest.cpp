/*
 * Checks audio playback without a sound device, by way of the log of played sounds that
 * AudioSystem keeps, along with WAV parsing, mixer parameters and seeking. Playback follows the
 * stepped world time, so a test moves a clip along with StepSeconds and then asks the source for
 * its state or position.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/support/TestWorld.h"

using namespace engine;

class AudioTest : public testing_support::TestWorld {};

TEST_F(AudioTest, NullDeviceRecordsOneShotsAndPitch) {
  auto* go = GameObject::Create("engine");
  go->transform()->SetPosition({1, 2, 3});
  auto* src = go->AddComponent<AudioSource>();
  auto hum = AudioClip::Tone("hum", 110.f, 0.5f);
  auto clank = AudioClip::Noise("clank", 0.1f);
  src->clip = hum;
  src->spatialBlend = 1.f;
  src->SetPitch(1.5f);
  src->outputAudioMixerGroup = AudioMixer::Main()->FindGroup("SFX");
  Step();  // Start plays on awake
  // Played after the step that starts the hum, so the hum is entry 0 in the log and the two clanks
  // are entries 1 and 2.
  src->PlayOneShot(clank, 0.5f);
  src->PlayOneShot(clank, 0.5f);
  auto& sys = AudioSystem::Current();
  EXPECT_FALSE(sys.hasDevice());
  ASSERT_EQ(sys.played().size(), 3u);
  EXPECT_EQ(sys.played()[0].clip, "hum");
  EXPECT_FLOAT_EQ(sys.played()[0].pitch, 1.5f);
  EXPECT_EQ(sys.played()[0].position, Vector3(1, 2, 3));
  EXPECT_EQ(sys.played()[0].group, "SFX");
  EXPECT_TRUE(sys.played()[1].oneShot);
  EXPECT_FLOAT_EQ(sys.played()[1].volume, 0.5f);
  EXPECT_TRUE(src->isPlaying());
  // 0.5 / 1.5 is about 0.33 s, so 0.4 s is past the end.
  StepSeconds(0.4);  // 0.5 s at pitch 1.5 lasts a third of a second
  EXPECT_FALSE(src->isPlaying());
  src->loop = true;
  src->Play();
  // About three times the pitched length: without looping the source would have stopped.
  StepSeconds(1.0);
  EXPECT_TRUE(src->isPlaying());
  src->Pause();
  EXPECT_FALSE(src->isPlaying());
  // The source is paused at this point, so the UnPause below shows that a disabled source can't be
  // resumed.
  go->SetActive(false);
  src->UnPause();
  EXPECT_FALSE(src->isPlaying());  // disabling stopped it
}

TEST_F(AudioTest, WavBytesAreCheckedAndMixerParametersSetByName) {
  // A minimal 16-bit mono file with two samples.
  std::vector<uint8_t> wav = {'R', 'I', 'F', 'F', 40,  0,   0,   0,   'W',  'A',  'V', 'E', 'f',  'm',  't', ' ',
                              16,  0,   0,   0,   1,   0,   1,   0,   0x22, 0x56, 0,   0,   0x44, 0xAC, 0,   0,
                              2,   0,   16,  0,   'd', 'a', 't', 'a', 4,    0,    0,   0,   1,    0,    2,   0};
  auto clip = AudioClip::FromWavBytes(wav, "tick");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->samples(), 2);
  EXPECT_EQ(clip->frequency(), 22050);
  // Each bad variant starts from a copy of the good bytes, so its refusal comes from the bytes
  // changed here.
  auto broken = wav;
  broken[40] = 200;  // a data chunk longer than the file
  EXPECT_EQ(AudioClip::FromWavBytes(broken, "x"), nullptr);
  EXPECT_EQ(AudioClip::LoadWav("/nonexistent.wav"), nullptr);
  // A data chunk without one whole sample frame is no sound: refused, not copied from nowhere.
  auto empty = wav;
  empty.resize(44);
  empty[40] = 0;
  EXPECT_EQ(AudioClip::FromWavBytes(empty, "x"), nullptr);
  auto halfFrame = wav;
  halfFrame[22] = 2;  // stereo, with one 16-bit sample of data
  halfFrame[40] = 2;
  halfFrame.resize(46);
  EXPECT_EQ(AudioClip::FromWavBytes(halfFrame, "x"), nullptr);

  auto mixer = AudioMixer::Main();
  EXPECT_TRUE(mixer->SetFloat("MusicVolume", -20.f));
  float v = 0.f;
  EXPECT_TRUE(mixer->GetFloat("MusicVolume", v));
  EXPECT_FLOAT_EQ(v, -20.f);
  // Decibels become gain as 10^(dB/20): -20 dB gives 10^-1 = 0.1.
  EXPECT_NEAR(mixer->FindGroup("Music")->EffectiveGain(), 0.1f, 1e-6f);
  EXPECT_FALSE(mixer->GetFloat("Nope", v));
  // The formula alone would give 0.0001; the bottom of the scale counts as full silence.
  EXPECT_FLOAT_EQ(AudioMixer::DbToGain(-80.f), 0.f);
  // The first test gets its group from Main() too, so the volume set here is taken back.
  mixer->ClearFloat("MusicVolume");
}

TEST_F(AudioTest, SetTimeMovesThePlaybackPositionOrTheNextStart) {
  auto* src = GameObject::Create("radio")->AddComponent<AudioSource>();
  // Keeps Start from playing the clip by itself; the test needs a stopped source to set the time
  // on.
  src->playOnAwake = false;
  src->clip = AudioClip::Tone("song", 220.f, 10.f);
  src->loop = true;
  src->SetTime(4.f);
  EXPECT_EQ(src->time(), 0.f) << "nothing plays yet";
  src->Play();
  EXPECT_NEAR(src->time(), 4.f, 1e-3f) << "the stopped source starts where it was set";
  StepSeconds(1.0);
  EXPECT_NEAR(src->time(), 5.f, 0.05f);
  // 12 s in a 10 s looping clip lands at 12 - 10 = 2 s.
  src->SetTime(12.f);
  EXPECT_NEAR(src->time(), 2.f, 1e-3f) << "a looping clip wraps";
  // Not a number has no place in the clip, so playback goes to the beginning.
  src->SetTime(std::numeric_limits<float>::quiet_NaN());
  EXPECT_NEAR(src->time(), 0.f, 1e-3f);
  src->Stop();
  // Neither the 4 s nor the 12 s set earlier may come back on this start.
  src->Play();
  EXPECT_NEAR(src->time(), 0.f, 1e-3f) << "a set start is used once";
}
