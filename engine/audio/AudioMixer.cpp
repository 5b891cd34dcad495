/*
 * Keeps a tree of volume groups and reduces the decibel settings along a branch to one linear
 * gain. The mixer owns the groups, and the first one added becomes the parent of those added
 * without one. Exposed parameters are names that lead to a group's volume, and gains are worked
 * out on request, so a change counts from the next query.
 */
#include "engine/audio/AudioMixer.h"

#include <cmath>

namespace engine {

AudioMixerGroup::AudioMixerGroup(AudioMixer* mixer, std::string name, AudioMixerGroup* parent)
    : mixer_(mixer), parent_(parent) {
  SetName(std::move(name));
}

float AudioMixerGroup::EffectiveGain() const {
  // A group at -6 dB under a parent at -20 dB gives about 0.5 * 0.1 = 0.05; one silent group
  // silences everything below it.
  float g = AudioMixer::DbToGain(volumeDb_);
  for (auto* p = parent_; p; p = p->parent()) g *= AudioMixer::DbToGain(p->volumeDb());
  return g;
}

AudioMixer::AudioMixer(std::string name) { SetName(std::move(name)); }

std::shared_ptr<AudioMixer> AudioMixer::Main() {
  static std::shared_ptr<AudioMixer> main = [] {
    auto m = std::make_shared<AudioMixer>("MainMixer");
    // Master has to be added first, since master() returns the front group.
    auto* master = m->AddGroup("Master");
    for (const char* g : {"Music", "SFX", "Voice"}) m->AddGroup(g, master);
    for (const char* g : {"Master", "Music", "SFX", "Voice"})
      m->ExposeVolume(std::string(g) + "Volume", m->FindGroup(g));
    return m;
  }();
  return main;
}

AudioMixerGroup* AudioMixer::AddGroup(const std::string& name, AudioMixerGroup* parent) {
  if (!parent && !groups_.empty()) parent = groups_.front().get();
  // Each group has its own allocation, so returned pointers and parent links survive growth of the
  // vector.
  groups_.push_back(std::make_unique<AudioMixerGroup>(this, name, parent));
  return groups_.back().get();
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
  for (auto& g : groups_)
    if (g->name() == name) return g.get();
  return nullptr;
}

std::vector<AudioMixerGroup*> AudioMixer::FindMatchingGroups(std::string_view prefix) const {
  std::vector<AudioMixerGroup*> out;
  for (auto& g : groups_)
    if (g->name().starts_with(prefix)) out.push_back(g.get());
  return out;
}

void AudioMixer::ExposeVolume(const std::string& parameter, AudioMixerGroup* group) {
  if (group) exposed_[parameter] = group;
}

bool AudioMixer::SetFloat(std::string_view parameter, float value) {
  auto it = exposed_.find(parameter);
  // NaN or infinity is refused, as it would spread into every gain below the group.
  if (it == exposed_.end() || !std::isfinite(value)) return false;
  it->second->SetVolumeDb(value);
  return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& value) const {
  auto it = exposed_.find(parameter);
  if (it == exposed_.end()) return false;
  value = it->second->volumeDb();
  return true;
}

bool AudioMixer::ClearFloat(std::string_view parameter) { return SetFloat(parameter, 0.f); }

float AudioMixer::DbToGain(float db) { return db <= -80.f ? 0.f : std::pow(10.f, db / 20.f); }

}  // namespace engine
