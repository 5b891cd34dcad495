#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <chrono>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

namespace engine {

ParticleSystem::ParticleSystem() {
  auto m = std::make_shared<Material>(ShaderKind::Transparent);
  SetSharedMaterial(m);
}

ParticleSystem::~ParticleSystem() {
  if (auto* r = Renderer::Find()) r->Unregister(this);
}

void ParticleSystem::Awake() {
  // Simulated from its first active frame on (an inactive one is not simulated anyway).
  if (auto* r = Renderer::Find()) r->Register(this);
  if (main.playOnAwake) Play();
}

void ParticleSystem::Play() {
  // A start from stopped takes the seed as it is now, so a seed set before Play (a replicated
  // effect) gives the same particles here as on the sender.
  if (!seeded_ || !playing_) {
    uint32_t seed = randomSeed;
    if (useAutoRandomSeed)
      seed = uint32_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^
             uint32_t(GetInstanceID() * 2654435761u);
    rng_ = uint64_t(seed) * 6364136223846793005ull + 1442695040888963407ull;
    seeded_ = true;
  }
  if (!playing_) {
    time_ = 0.f;
    emitAccumulator_ = 0.f;
    burstDone_.assign(emission.bursts.size(), false);
  }
  playing_ = true;
  paused_ = false;
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  seeded_ = false;  // the next Play starts the seeded sequence again
  if (clear) particles_.clear();
}

float ParticleSystem::Range(const MinMax& m) {
  // A small PCG-style step: the same seed gives the same particles on every machine.
  rng_ = rng_ * 6364136223846793005ull + 1442695040888963407ull;
  const float u = float((rng_ >> 40) & 0xFFFFFF) / float(0x1000000);
  return m.min + (m.max - m.min) * u;
}

void ParticleSystem::Spawn() {
  if (int(particles_.size()) >= main.maxParticles) return;
  Particle p;
  // Inside the cone: a point on the base disc, heading out at up to the cone's angle.
  const float r = shape.enabled ? shape.radius * std::sqrt(Range({0.f, 1.f})) : 0.f;
  const float a = Range({0.f, 2.f * Mathf::PI});
  const Vector3 local(r * std::cos(a), r * std::sin(a), 0.f);
  const float spread = shape.enabled ? std::tan(shape.angle * Mathf::Deg2Rad) : 0.f;
  const float rn = shape.radius > 0 ? r / shape.radius : 0.f;
  Vector3 dir = Vector3(std::cos(a) * rn * spread, std::sin(a) * rn * spread, 1.f).normalized();
  p.position = local;
  p.velocity = dir * Range(main.startSpeed);
  if (main.worldSpace && transform()) {
    p.position = transform()->TransformPoint(p.position);
    p.velocity = transform()->TransformDirection(p.velocity);
  }
  const float t = Range({0.f, 1.f});
  p.color = Color::LerpUnclamped(main.startColor.min, main.startColor.max, t);
  p.size = Range(main.startSize);
  p.lifetime = std::max(0.0001f, Range(main.startLifetime));
  particles_.push_back(p);
}

void ParticleSystem::Emit(int count) {
  if (!seeded_) {
    const bool wasPlaying = playing_;
    Play();
    playing_ = wasPlaying;
  }
  for (int i = 0; i < count; ++i) Spawn();
}

void ParticleSystem::Simulate(float dt) {
  if (paused_) return;
  dt *= main.simulationSpeed;
  if (dt <= 0.f) return;
  const Vector3 gravity = Vector3(0, -9.81f, 0) * main.gravityModifier;
  for (auto& p : particles_) {
    p.age += dt;
    p.velocity =
        p.velocity + (main.worldSpace || !transform() ? gravity : transform()->InverseTransformDirection(gravity)) * dt;
    p.position = p.position + p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!playing_) return;
  float from = time_;
  time_ += dt;
  if (emission.enabled) {
    emitAccumulator_ += emission.rateOverTime * dt;
    while (emitAccumulator_ >= 1.f) {
      emitAccumulator_ -= 1.f;
      Spawn();
    }
  }
  FireBursts(from, std::min(time_, main.duration));
  // A looping system starts its next cycle inside this step: bursts at the start of the cycle
  // (time 0 included) fire now rather than being skipped by the wrapped clock.
  while (time_ >= main.duration) {
    if (!main.loop) {
      playing_ = false;
      return;
    }
    if (main.duration <= 0.f) {
      time_ = 0.f;
      return;
    }
    time_ -= main.duration;
    burstDone_.assign(emission.bursts.size(), false);
    from = 0.f;
    FireBursts(from, std::min(time_, main.duration));
  }
}

void ParticleSystem::FireBursts(float from, float to) {
  if (!emission.enabled) return;
  burstDone_.resize(emission.bursts.size(), false);
  for (size_t i = 0; i < emission.bursts.size(); ++i) {
    const ParticleBurst& b = emission.bursts[i];
    if (burstDone_[i] || b.time < from || b.time > to) continue;
    burstDone_[i] = true;
    for (int k = 0; k < b.count; ++k) Spawn();
  }
}

}  // namespace engine
