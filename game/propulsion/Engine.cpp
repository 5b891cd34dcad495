/*
 * Turns the speed held by the base class into motion and effects. The base's Start calls OnCreate
 * to set the resting look, and each physics step then calls OnFixedUpdate, which moves the
 * cylinders, smoke and glow and passes the speed to bearings and tracks. A save restores the
 * speeds through the base's setters and then sends them to the room.
 */
#include "game/propulsion/Engine.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/construction/Bearing.h"
#include "game/construction/Block.h"
#include "game/persistence/SaveRecords.h"
#include "game/propulsion/TankTrack.h"

namespace game {

using engine::Mathf;
using engine::Vector3;

namespace {
// PingPong gives p from 0 to 0.3, so both banks move between -0.1 and 0.2 in opposite directions:
// at p = 0.2 the left bank stands at 0.1 and the right at 0.
constexpr float kCylinderTravel = 0.3f;
constexpr float kLeftOffset = -0.1f;
constexpr float kRightOffset = 0.2f;
const engine::Color kGlowOn(2.f, 2.f, 2.f, 2.f);
}  // namespace

void Engine::OnCreate() {
  if (smoke) smoke->emission.rateOverTime = 0.f;
  if (emissionRenderer) {
    emissionMaterial = emissionRenderer->material();
    emissionMaterial->SetColor("_EmissionColor", engine::Color::black);
  }
  // Cylinders are placed exactly here, so the smoothing in OnFixedUpdate does not start from the
  // model's own pose.
  const float p = Mathf::PingPong(cylinderPhase, kCylinderTravel);
  for (auto& c : leftCylinders)
    if (c) c->SetLocalPosition(Vector3(c->localPosition().x, p + kLeftOffset, c->localPosition().z));
  for (auto& c : rightCylinders)
    if (c) c->SetLocalPosition(Vector3(c->localPosition().x, kRightOffset - p, c->localPosition().z));
}

float Engine::smokeRate() const { return smoke ? smoke->emission.rateOverTime : 0.f; }

engine::Color Engine::emissionColor() const {
  return emissionMaterial ? emissionMaterial->GetColor("_EmissionColor") : engine::Color::black;
}

void Engine::OnFixedUpdate() {
  const float dt = engine::Time::fixedDeltaTime();
  const float speed = _currentSpeed;
  // At a speed of 8 against a pickSpeed of 16 the rate is 3. Ratio also covers a pickSpeed of zero
  // without dividing by it.
  if (smoke) smoke->emission.rateOverTime = Ratio(speed, pickSpeed) * 6.f;
  cylinderPhase += speed * dt / 10.f;
  const float p = Mathf::PingPong(cylinderPhase, kCylinderTravel);
  if (emissionMaterial) {
    const engine::Color c = emissionMaterial->GetColor("_EmissionColor");
    // Blends from the colour already on the material, so the glow fades in and out over several
    // steps.
    emissionMaterial->SetColor("_EmissionColor",
                               engine::Color::Lerp(c, isOn() ? kGlowOn : engine::Color::black, dt * 10.f));
  }
  for (auto& c : leftCylinders) {
    if (!c) continue;
    const Vector3 l = c->localPosition();
    c->SetLocalPosition(Vector3(l.x, Mathf::Lerp(l.y, p + kLeftOffset, dt * 15.f), l.z));
  }
  for (auto& c : rightCylinders) {
    if (!c) continue;
    const Vector3 l = c->localPosition();
    c->SetLocalPosition(Vector3(l.x, Mathf::Lerp(l.y, kRightOffset - p, dt * 15.f), l.z));
  }
  const bool on = isOn();
  // The on state goes along with the speed, because a speed of zero alone does not tell a stopped
  // engine from one switched off.
  for (auto& ref : Bearings)
    if (Bearing* bearing = ref.get())
      if (Block* block = bearing->ParentBlock.get()) block->SetSpeed(bearing->Side, speed, on);
  for (auto& ref : tankTracks)
    if (TankTrack* track = ref.get()) track->SetSpeed(speed);
}

void Engine::SetupFromSave(const MultiblockSave& save) {
  if (!save.Engine) {
    engine::Debug::LogError("[Engine]: " + gameObject()->name() + " has no engine record to restore");
    return;
  }
  const EngineSave& r = *save.Engine;
  // Both values are checked before either is written, so a bad record cannot be half applied.
  if (!ValidSpeed(r.maxSpeed) || !ValidSpeed(r.currentSpeed)) {
    engine::Debug::LogError("[Engine]: " + gameObject()->name() + " has a saved speed out of range; left as it is");
    return;
  }
  // The maximum must come first: on a running engine its setter overwrites the current speed. With
  // a saved maximum of 12 and speed of 5, the reverse order would end at 12.
  maxSpeed(r.maxSpeed);
  currentSpeed(r.currentSpeed);
  Sync();
}

}  // namespace game
