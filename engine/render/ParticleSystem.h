#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

// A value picked between two constants each time a particle is born.
struct MinMax {
  float min = 0.f, max = 0.f;
  MinMax() = default;
  MinMax(float v) : min(v), max(v) {}
  MinMax(float lo, float hi) : min(lo), max(hi) {}
};
struct MinMaxColor {
  Color min = Color::white, max = Color::white;
  MinMaxColor() = default;
  MinMaxColor(const Color& c) : min(c), max(c) {}
  MinMaxColor(const Color& a, const Color& b) : min(a), max(b) {}
};

struct ParticleBurst {
  float time = 0.f;
  int count = 10;
};

struct Particle {
  Vector3 position;
  Vector3 velocity;
  Color color;
  float size = 1.f;
  float lifetime = 1.f;
  float age = 0.f;
};

// Particles simulated on the CPU each frame before drawing, shown as camera-facing quads.
class ParticleSystem : public RenderComponent {
  TINKER_COMPONENT(ParticleSystem)
 public:
  RenderKind renderKind() const override { return RenderKind::Particles; }
  ParticleSystem();
  ParticleSystem(const ParticleSystem& other) = default;
  ~ParticleSystem() override;

  struct MainModule {
    float duration = 5.f;
    bool loop = true;
    MinMax startLifetime = 5.f;
    MinMax startSpeed = 5.f;
    MinMax startSize = 1.f;
    MinMaxColor startColor;
    float gravityModifier = 0.f;
    int maxParticles = 1000;
    bool playOnAwake = true;
    bool worldSpace = false;
    float simulationSpeed = 1.f;
  } main;
  struct EmissionModule {
    bool enabled = true;
    float rateOverTime = 10.f;
    std::vector<ParticleBurst> bursts;
  } emission;
  struct ShapeModule {
    bool enabled = true;
    float angle = 25.f;  // cone half-angle, degrees
    float radius = 1.f;
  } shape;
  uint32_t randomSeed = 0;
  bool useAutoRandomSeed = true;

  void Play();
  void Stop(bool clear = false);
  void Pause() { paused_ = true; }
  void Clear() { particles_.clear(); }
  void Emit(int count);
  // Advances by dt seconds (the renderer calls it each frame with the scaled delta).
  void Simulate(float dt);
  bool isPlaying() const { return playing_ && !paused_; }
  bool isEmitting() const { return playing_; }
  bool isStopped() const { return !playing_ && particles_.empty(); }
  int particleCount() const { return int(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  float time() const { return time_; }

  void Awake() override;

 private:
  void Spawn();
  // Bursts whose time lies in [from, to] of the current cycle and have not fired in it yet.
  void FireBursts(float from, float to);
  float Range(const MinMax& m);
  std::vector<Particle> particles_;
  bool playing_ = false;
  bool paused_ = false;
  bool seeded_ = false;
  float time_ = 0.f;
  float emitAccumulator_ = 0.f;
  std::vector<bool> burstDone_;
  uint64_t rng_ = 1;
};

}  // namespace engine
