/*
 * Drives a thruster: OnFixedUpdate pushes the body found by Body, and OnUpdate blends the emission
 * colour and the flame length toward what the switch and the current speed call for.
 * SetCurrentSpeed ties the switch to the speed, and SetupFromSave restores both speeds before it
 * syncs. OnStart must take the base emission before it blacks out the material, since OnUpdate
 * fades back to that colour.
 */
#include "game/propulsion/JetEngine.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/persistence/SaveRecords.h"

namespace game {

using engine::Mathf;

void JetEngine::SetCurrentSpeed(float value) {
  if (value != _currentSpeed) SetIsOn(value > 0.f);
  EngineMechanism::SetCurrentSpeed(value);
}

void JetEngine::OnCurrentSpeedChange() {
  // The flame object is only ever switched on here; when the thrust ends, OnUpdate shrinks it
  // toward length 0.
  if (FlameEffect) FlameEffect->SetActive(true);
}

void JetEngine::SetupFromSave(const MultiblockSave& save) {
  // Older files carry the record under its former name.
  const std::optional<ThrusterSave>& entry = save.thruster ? save.thruster : save.jetEngine;
  // One unreadable thruster is left as it is; the rest of the world still loads.
  if (!entry) {
    engine::Debug::LogError("[JetEngine]: " + gameObject()->name() + " has no thruster record to restore; skipped");
    return;
  }
  // Both speeds are checked before either is applied, so a bad record changes nothing.
  if (!ValidSpeed(entry->MaxForce) || !ValidSpeed(entry->CurrentForce)) {
    engine::Debug::LogError("[JetEngine]: " + gameObject()->name() + " has a saved thrust out of range; skipped");
    return;
  }
  maxSpeed(entry->MaxForce);
  currentSpeed(entry->CurrentForce);
  Sync();
}

engine::Rigidbody* JetEngine::Body() {
  game::MultiBlock* part = MultiBlock ? MultiBlock.get() : multiblock();
  if (part)
    if (game::Root* root = part->Root())
      if (engine::Rigidbody* body = root->rigidbody()) return body;
  return GetComponentInParent<engine::Rigidbody>();
}

engine::Color JetEngine::emissionColor() const {
  return emissionMaterial ? emissionMaterial->GetColor("_EmissionColor") : engine::Color::black;
}

void JetEngine::OnStart() {
  if (auto* renderer = GetComponentInChildren<engine::MeshRenderer>()) {
    emissionMaterial = renderer->material();
    baseEmission = emissionMaterial->GetColor("_EmissionColor");
    if (!isOn()) emissionMaterial->SetColor("_EmissionColor", engine::Color::black);
  }
}

void JetEngine::OnFixedUpdate() {
  engine::Rigidbody* body = Body();
  if (!body || !isOn()) return;
  // The force acts at the engine's own position, so an engine mounted off the centre of mass also
  // turns the machine. A speed of 2 gives 140 along the down axis.
  body->AddForceAtPosition(-transform()->up() * _currentSpeed * kForcePerSpeed, transform()->position());
}

void JetEngine::OnUpdate() {
  const float dt = engine::Time::deltaTime();
  if (emissionMaterial) {
    const engine::Color c = emissionMaterial->GetColor("_EmissionColor");
    emissionMaterial->SetColor("_EmissionColor",
                               engine::Color::Lerp(c, isOn() ? baseEmission : engine::Color::black, dt * 5.f));
  }
  float length = 0.f;
  // With flameHeight 0.5, speed 8 gives 0.15 + 0.2 = 0.35 and speed 16 gives 0.3 + 0.2 = 0.5, the
  // full height; higher speeds are clamped to it.
  if (_currentSpeed != 0.f && isOn()) length = flameHeight * _currentSpeed * 0.0625f * 0.6f + flameHeight * 0.4f;
  // std::clamp needs an upper bound no lower than its lower one, hence the max with 0 for a
  // negative flameHeight.
  length = std::clamp(length, 0.f, std::max(flameHeight, 0.f));
  if (FlameEffect) {
    engine::Transform* t = FlameEffect->transform();
    const engine::Vector3 s = t->localScale();
    t->SetLocalScale(engine::Vector3::Lerp(s, engine::Vector3(s.x, s.y, length), dt * 2.f));
  }
}

}  // namespace game
