/*
 * Plays clips through OpenAL and records each play request that has a clip, whether or not a sound
 * device is open. An AudioSource keeps its own play state and start time, and with a device it
 * also drives an OpenAL source made at its first Play. AudioSystem owns the device and context,
 * and its Render pushes listener and source settings to OpenAL. Clips and sources may outlive that
 * system, so they consult a shared context flag before they call OpenAL.
 */
#include "engine/audio/AudioSource.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

namespace audio_detail {
namespace {
// Lives outside AudioSystem so that destructors can read it without creating or finding a system.
bool g_open = false;
}
bool HasContext() { return g_open; }
void SetHasContext(bool open) { g_open = open; }
}  // namespace audio_detail

AudioSystem::AudioSystem(bool useDevice) {
  if (!useDevice) return;
  ALCdevice* dev = alcOpenDevice(nullptr);
  if (!dev) {
    Debug::LogWarning("[Audio]: no sound device; sounds are only recorded");
    return;
  }
  ALCcontext* ctx = alcCreateContext(dev, nullptr);
  // Either failure is undone in reverse order, and the members stay null, so hasDevice() reports
  // false and plays are only recorded.
  if (!ctx || !alcMakeContextCurrent(ctx)) {
    if (ctx) alcDestroyContext(ctx);
    alcCloseDevice(dev);
    return;
  }
  device_ = dev;
  context_ = ctx;
  // Under this model a spatial source has full gain up to its minDistance, then fades, and fades
  // no further past maxDistance. With minDistance 1, a listener 2 units away hears half the gain.
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  audio_detail::SetHasContext(true);
}

AudioSystem::~AudioSystem() {
  if (!context_) return;
  // The flag drops first, so clips and sources destroyed after this point skip their OpenAL
  // deletes. The context must stop being current before it is destroyed.
  audio_detail::SetHasContext(false);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(static_cast<ALCcontext*>(context_));
  alcCloseDevice(static_cast<ALCdevice*>(device_));
}

AudioSystem& AudioSystem::Current() {
  Engine& e = Engine::Current();
  if (auto* a = e.GetSystem<AudioSystem>()) return *a;
  // The first caller creates the system, and a headless engine gets one without a device. Find()
  // is the lookup that creates nothing.
  return *e.AddSystem(std::make_unique<AudioSystem>(!e.headless), SystemOrder::Audio);
}

AudioSystem* AudioSystem::Find() { return Engine::HasCurrent() ? Engine::Current().GetSystem<AudioSystem>() : nullptr; }

void AudioSystem::Record(AudioPlayRecord r) {
  // Whatever frame the caller put in the record is replaced by the current one.
  r.frame = Time::frameCount();
  // The 4097th entry triggers a trim of the oldest 1024, leaving 3073, so indices and references
  // into played() do not stay valid across plays.
  played_.push_back(std::move(r));
  // A long run keeps only the recent history.
  if (played_.size() > 4096) played_.erase(played_.begin(), played_.begin() + 1024);
}

namespace {
float GroupGain(const AudioSource& s) {
  return s.outputAudioMixerGroup ? s.outputAudioMixerGroup->EffectiveGain() : 1.f;
}

// Shared by Play, PlayOneShot and Render so that a sound starts with the same settings that later
// frames apply. spatialBlend acts as a switch at 0.5 rather than a gradual mix.
void ApplySource(AudioSource& s, unsigned src, float volumeScale) {
  const Vector3 p = s.transform()->position();
  const bool spatial = s.spatialBlend > 0.5f;
  // A relative source at the origin sits on the listener, so a 2D sound is neither panned nor
  // faded by distance.
  alSourcei(src, AL_SOURCE_RELATIVE, spatial ? AL_FALSE : AL_TRUE);
  if (spatial)
    alSource3f(src, AL_POSITION, p.x, p.y, -p.z);  // OpenAL is right-handed
  else
    alSource3f(src, AL_POSITION, 0, 0, 0);
  alSourcef(src, AL_REFERENCE_DISTANCE, s.minDistance);
  alSourcef(src, AL_MAX_DISTANCE, s.maxDistance);
  // OpenAL accepts only a positive pitch. Play, SetTime and time() use the same 0.01 floor, which
  // keeps the computed clock in step with the device.
  alSourcef(src, AL_PITCH, std::max(0.01f, s.pitch()));
  alSourcef(src, AL_GAIN, s.mute ? 0.f : s.volume() * volumeScale * GroupGain(s));
}
}  // namespace

void AudioSystem::Render() {
  if (!context_) return;
  // Pausing the listener only mutes the output; the sources keep advancing underneath.
  alListenerf(AL_GAIN, listenerPaused ? 0.f : listenerVolume);
  for (auto* c : Engine::Current().AllComponents()) {
    auto* l = dynamic_cast<AudioListener*>(c);
    // The first active listener found wins. With none active, OpenAL keeps the last position it
    // was given.
    if (l && l->isActiveAndEnabled()) {
      const Vector3 p = l->transform()->position(), f = l->transform()->forward(), u = l->transform()->up();
      alListener3f(AL_POSITION, p.x, p.y, -p.z);
      const float ori[6] = {f.x, f.y, -f.z, u.x, u.y, -u.z};
      alListenerfv(AL_ORIENTATION, ori);
      break;
    }
  }
  for (auto* c : Engine::Current().AllComponents()) {
    auto* s = dynamic_cast<AudioSource*>(c);
    if (!s || !s->source_) continue;
    ApplySource(*s, s->source_, 1.f);
    std::erase_if(s->oneShots_, [](unsigned id) {
      ALint state = 0;
      alGetSourcei(id, AL_SOURCE_STATE, &state);
      if (state == AL_PLAYING) return false;
      alDeleteSources(1, &id);
      return true;
    });
  }
}

AudioSource::AudioSource() = default;

AudioSource::~AudioSource() {
  if (audio_detail::HasContext()) {
    if (source_) alDeleteSources(1, &source_);
    for (unsigned id : oneShots_) alDeleteSources(1, &id);
  }
}

void AudioSource::SetVolume(float v) { volume_ = Mathf::Clamp01(v); }
void AudioSource::SetPitch(float p) { pitch_ = p; }

void AudioSource::Start() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Play() {
  if (!clip) return;
  auto& sys = AudioSystem::Current();
  sys.Record({clip->name(), gameObject()->name(), false, volume_, pitch_, loop, transform()->position(), spatialBlend,
              outputAudioMixerGroup ? outputAudioMixerGroup->name() : std::string()});
  playing_ = true;
  paused_ = false;
  // A position left by SetTime is used for one Play only, then cleared, so the following Play
  // starts from the beginning.
  const float offset = startAt_;
  startAt_ = 0.f;
  // The start is backdated in game time so that time() gives the offset at once: offset 3 at pitch
  // 2 goes back 1.5 seconds, and 1.5 * 2 = 3.
  startedAt_ = Time::timeAsDouble() - offset / std::max(0.01f, pitch_);
  // The state above is set before this return, so isPlaying() and time() also work without a
  // device.
  if (!sys.hasDevice()) return;
  if (!source_) alGenSources(1, &source_);
  // OpenAL refuses to change the buffer of a playing source, so a repeated Play has to stop it
  // first.
  alSourceStop(source_);
  alSourcei(source_, AL_BUFFER, ALint(clip->ALBuffer()));
  alSourcei(source_, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  ApplySource(*this, source_, 1.f);
  if (offset > 0.f) alSourcef(source_, AL_SEC_OFFSET, offset);
  alSourcePlay(source_);
}

void AudioSource::SetTime(float seconds) {
  if (!std::isfinite(seconds) || seconds < 0.f) seconds = 0.f;
  // Five seconds into a 2-second clip becomes 1 when looping and 2, the very end, when not.
  if (clip && clip->length() > 0.f)
    seconds = loop ? std::fmod(seconds, clip->length()) : std::min(seconds, clip->length());
  if (!playing_) {
    startAt_ = seconds;
    return;
  }
  startedAt_ = Time::timeAsDouble() - seconds / std::max(0.01f, pitch_);
  if (source_ && audio_detail::HasContext()) alSourcef(source_, AL_SEC_OFFSET, seconds);
}

void AudioSource::Stop() {
  playing_ = paused_ = false;
  if (source_ && audio_detail::HasContext()) alSourceStop(source_);
}

void AudioSource::Pause() {
  if (!playing_) return;
  paused_ = true;
  if (source_ && audio_detail::HasContext()) alSourcePause(source_);
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  if (source_ && audio_detail::HasContext()) alSourcePlay(source_);
}

// Each call gets an OpenAL source of its own, so one-shots overlap. playing_ is left alone, so
// isPlaying() tells nothing about them.
void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> c, float volumeScale) {
  if (!c) return;
  auto& sys = AudioSystem::Current();
  sys.Record({c->name(), gameObject()->name(), true, volume_ * volumeScale, pitch_, false, transform()->position(),
              spatialBlend, outputAudioMixerGroup ? outputAudioMixerGroup->name() : std::string()});
  if (!sys.hasDevice()) return;
  unsigned id = 0;
  alGenSources(1, &id);
  alSourcei(id, AL_BUFFER, ALint(c->ALBuffer()));
  ApplySource(*this, id, volumeScale);
  alSourcePlay(id);
  oneShots_.push_back(id);
}

bool AudioSource::isPlaying() const {
  if (!playing_ || paused_ || !clip) return false;
  // playing_ stays true when a clip runs out by itself, so the device's own state decides whether
  // it has ended.
  if (source_ && audio_detail::HasContext()) {
    ALint state = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
  }
  // Without a device, a sound lasts its length at its pitch.
  return loop || time() < clip->length();
}

float AudioSource::time() const {
  if (!playing_) return 0.f;
  return float((Time::timeAsDouble() - startedAt_) * std::max(0.01f, pitch_));
}

void AudioSource::PlayClipAtPoint(std::shared_ptr<AudioClip> c, const Vector3& position, float volume) {
  if (!c) return;
  auto* go = GameObject::Create("One shot audio");
  go->transform()->SetPosition(position);
  auto* s = go->AddComponent<AudioSource>();
  s->clip = c;
  s->spatialBlend = 1.f;
  s->SetVolume(volume);
  s->Play();
  // The new source keeps pitch 1, so the clip's length is its playing time; the extra 0.1 seconds
  // keeps the object from being destroyed right at the end.
  Object::Destroy(go, c->length() + 0.1f);
}

// Listener volume and pause belong to the system, so all listeners share them, and even reading
// one creates the system if there is none yet.
float AudioListener::volume() { return AudioSystem::Current().listenerVolume; }
void AudioListener::SetVolume(float v) { AudioSystem::Current().listenerVolume = Mathf::Clamp01(v); }
bool AudioListener::pause() { return AudioSystem::Current().listenerPaused; }
void AudioListener::SetPause(bool p) { AudioSystem::Current().listenerPaused = p; }

}  // namespace engine
