/*
 * Holds the one settings store, filled on first use, and passes its volumes to the audio mixer.
 * The accessors go through m_Instance(), so whichever runs first triggers the load. Loading leaves
 * the mixer's levels alone: ApplyMixerVolumes sends all four, and SetVolume sends one when it
 * changes.
 */
#include "game/settings/GameSettings.h"

#include "engine/core/Log.h"
#include "game/settings/SettingsResource.h"

namespace game {

namespace {
std::unique_ptr<GameSettings>& Slot() {
  static std::unique_ptr<GameSettings> instance;
  return instance;
}
}  // namespace

GameSettings& GameSettings::m_Instance() {
  auto& slot = Slot();
  if (!slot) {
    std::string text, error;
    if (LoadSettingsText("GameSettings", text, &error)) slot = FromJson(text, &error);
    if (!slot) {
      engine::Debug::LogError("GameSettings: " + error);
      // Defaults fill the slot after a failed load, so the error is logged once and later calls do
      // not retry.
      slot = std::make_unique<GameSettings>();
      slot->masterMixer = engine::AudioMixer::Main();
    }
  }
  return *slot;
}

// A null pointer empties the slot, so the next access loads the resource again.
void GameSettings::SetInstance(std::unique_ptr<GameSettings> settings) { Slot() = std::move(settings); }

const char* GameSettings::ChannelName(AudioChannel channel) {
  switch (channel) {
    case AudioChannel::Master:
      return "Master";
    case AudioChannel::Music:
      return "Music";
    case AudioChannel::SFX:
      return "SFX";
    case AudioChannel::Voice:
      return "Voice";
  }
  return "Master";
}

void GameSettings::SetVolume(float& stored, AudioChannel channel, float value) {
  if (stored == value) return;
  stored = value;
  SetMixerVolume(channel, value);
}

void GameSettings::SetMixerVolume(AudioChannel channel, float value) {
  // Music becomes the mixer parameter "MusicVolume"; without a mixer nothing is sent.
  if (auto* mixer = MasterMixer()) mixer->SetFloat(std::string(ChannelName(channel)) + "Volume", value);
}

void GameSettings::ApplyMixerVolumes() {
  auto& s = m_Instance();
  SetMixerVolume(AudioChannel::Master, s.masterVolume);
  SetMixerVolume(AudioChannel::Music, s.musicVolume);
  SetMixerVolume(AudioChannel::SFX, s.sfxVolume);
  SetMixerVolume(AudioChannel::Voice, s.voiceVolume);
}

}  // namespace game
