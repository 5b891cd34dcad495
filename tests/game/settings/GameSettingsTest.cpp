/*
 * Checks that stored volumes and look settings come out as mixer parameters and signed
 * sensitivities. The fixture installs a settings object with its own small mixer as the global
 * instance and removes it afterwards, while the resource test clears the instance to get the
 * shipped values.
 */
#include <gtest/gtest.h>

#include "game/settings/GameSettings.h"

using namespace game;

class GameSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mixer = std::make_shared<engine::AudioMixer>("test");
    auto* master = mixer->AddGroup("Master");
    // Children of Master, so their effective gain also includes the master's.
    for (const char* g : {"Music", "SFX", "Voice"}) mixer->AddGroup(g, master);
    for (const char* g : {"Master", "Music", "SFX", "Voice"})
      mixer->ExposeVolume(std::string(g) + "Volume", mixer->FindGroup(g));
    auto s = std::make_unique<GameSettings>();
    s->masterMixer = mixer;
    // SFX and voice are not set and keep the new object's 0, which the tests rely on.
    s->masterVolume = -3.f;
    s->musicVolume = -10.f;
    GameSettings::SetInstance(std::move(s));
  }
  void TearDown() override { GameSettings::SetInstance(nullptr); }
  float Param(const char* name) {
    // No test expects 99, so a parameter that was not read stands out.
    float v = 99.f;
    EXPECT_TRUE(mixer->GetFloat(name, v));
    return v;
  }
  std::shared_ptr<engine::AudioMixer> mixer;
};

TEST_F(GameSettingsTest, VolumesReachTheMixerByParameterName) {
  GameSettings::ApplyMixerVolumes();
  EXPECT_FLOAT_EQ(Param("MasterVolume"), -3.f);
  EXPECT_FLOAT_EQ(Param("MusicVolume"), -10.f);
  EXPECT_FLOAT_EQ(Param("SFXVolume"), 0.f);

  GameSettings::SetSFXVolume(-20.f);
  EXPECT_FLOAT_EQ(Param("SFXVolume"), -20.f);
  // -20 dB is a gain of 10^(-20/20) = 0.1, multiplied by the parent's gain at -3 dB.
  EXPECT_NEAR(mixer->FindGroup("SFX")->EffectiveGain(), 0.1f * engine::AudioMixer::DbToGain(-3.f), 1e-6);
  // Setting the stored value again does not touch the mixer.
  mixer->SetFloat("VoiceVolume", -5.f);
  // The stored voice volume is still 0, so the mixer keeps -5. SetMixerVolume below writes without
  // that comparison.
  GameSettings::SetVoiceVolume(0.f);
  EXPECT_FLOAT_EQ(Param("VoiceVolume"), -5.f);
  GameSettings::SetMixerVolume(AudioChannel::Voice, -7.f);
  EXPECT_FLOAT_EQ(Param("VoiceVolume"), -7.f);
  EXPECT_FALSE(mixer->SetFloat("BassVolume", 1.f));
}

TEST_F(GameSettingsTest, SignedSensitivities) {
  GameSettings::SetLookSensitivity(2.5f);
  GameSettings::SetInvertLookY(true);
  EXPECT_FLOAT_EQ(GameSettings::GetLookSensitivityByInvert_X(), 2.5f);
  EXPECT_FLOAT_EQ(GameSettings::GetLookSensitivityByInvert_Y(), -2.5f);
  EXPECT_FLOAT_EQ(GameSettings::InvertLookPosNegValue_X(), 1.f);
  EXPECT_FLOAT_EQ(GameSettings::InvertLookPosNegValue_Y(), -1.f);
}

TEST(GameSettingsResource, ShippedValuesOverrideNewObjectValues) {
  // With no instance set, the next access loads the shipped settings; the last line drops them
  // again.
  GameSettings::SetInstance(nullptr);
  EXPECT_FLOAT_EQ(GameSettings::MusicVolume(), -6.f);
  EXPECT_EQ(GameSettings::MasterMixer(), engine::AudioMixer::Main().get());
  ASSERT_NE(GameSettings::MusicOutput(), nullptr);
  EXPECT_EQ(GameSettings::MusicOutput()->name(), "Music");
  GameSettings::SetInstance(nullptr);
}
