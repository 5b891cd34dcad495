/*
 * Gives static access to one shared store of look and volume settings. Getters and setters reach
 * it through m_Instance(), so callers hold no object and the first call may load the resource.
 * Volume setters pass a reference to the stored field to SetVolume, which writes it and forwards
 * the change to the mixer. Look setters change the store alone, and the invert helpers combine its
 * values at each call.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioMixer.h"

namespace game {

// ChannelName needs a case for each value, because the mixer parameter name is built from its
// result.
enum class AudioChannel { Master = 0, Music = 1, SFX = 2, Voice = 3 };

// Look settings and the four volumes (mixer decibels), loaded once from the "GameSettings" resource.
class GameSettings {
 public:
  bool invertLookX = false;
  bool invertLookY = false;
  float lookSensitivity = 1.0f;
  float masterVolume = 0.f;
  float musicVolume = 0.f;
  float sfxVolume = 0.f;
  float voiceVolume = 0.f;
  std::shared_ptr<engine::AudioMixer> masterMixer;
  // Plain pointers that own nothing; they stay null when the store was built from defaults, so
  // users must allow for that.
  engine::AudioMixerGroup* sfxOutput = nullptr;
  engine::AudioMixerGroup* musicOutput = nullptr;
  engine::AudioMixerGroup* voiceOutput = nullptr;

  static GameSettings& m_Instance();
  // Destroys the previous store, so references taken from m_Instance() end here.
  static void SetInstance(std::unique_ptr<GameSettings> settings);
  // Values from JSON; the mixer is the game's main mixer and its groups found by name.
  static std::unique_ptr<GameSettings> FromJson(const std::string& text, std::string* error = nullptr);

  static float MasterVolume() { return m_Instance().masterVolume; }
  static void SetMasterVolume(float v) { SetVolume(m_Instance().masterVolume, AudioChannel::Master, v); }
  static float MusicVolume() { return m_Instance().musicVolume; }
  static void SetMusicVolume(float v) { SetVolume(m_Instance().musicVolume, AudioChannel::Music, v); }
  static float SFXVolume() { return m_Instance().sfxVolume; }
  static void SetSFXVolume(float v) { SetVolume(m_Instance().sfxVolume, AudioChannel::SFX, v); }
  static float VoiceVolume() { return m_Instance().voiceVolume; }
  static void SetVoiceVolume(float v) { SetVolume(m_Instance().voiceVolume, AudioChannel::Voice, v); }

  static float LookSensitivity() { return m_Instance().lookSensitivity; }
  static void SetLookSensitivity(float v) { m_Instance().lookSensitivity = v; }
  static bool InvertLookX() { return m_Instance().invertLookX; }
  static void SetInvertLookX(bool v) { m_Instance().invertLookX = v; }
  static bool InvertLookY() { return m_Instance().invertLookY; }
  static void SetInvertLookY(bool v) { m_Instance().invertLookY = v; }

  // Sensitivity 2 with the axis inverted gives -2, ready to multiply with raw look input.
  static float GetLookSensitivityByInvert_X() { return InvertLookX() ? -LookSensitivity() : LookSensitivity(); }
  static float GetLookSensitivityByInvert_Y() { return InvertLookY() ? -LookSensitivity() : LookSensitivity(); }
  // The sign alone, for input that must not be scaled by the sensitivity.
  static float InvertLookPosNegValue_X() { return InvertLookX() ? -1.f : 1.f; }
  static float InvertLookPosNegValue_Y() { return InvertLookY() ? -1.f : 1.f; }

  static engine::AudioMixer* MasterMixer() { return m_Instance().masterMixer.get(); }
  static engine::AudioMixerGroup* MusicOutput() { return m_Instance().musicOutput; }
  static engine::AudioMixerGroup* VoiceOutput() { return m_Instance().voiceOutput; }
  static engine::AudioMixerGroup* SFXOutput() { return m_Instance().sfxOutput; }

  static void SetMixerVolume(AudioChannel channel, float value);
  static void ApplyMixerVolumes();

  static const char* ChannelName(AudioChannel channel);

 private:
  static void SetVolume(float& stored, AudioChannel channel, float value);
};

}  // namespace game
