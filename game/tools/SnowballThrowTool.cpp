/*
 * Turns a held charge into a snowball with a physical push. UpdateControl reduces button and mouse
 * input to a press and a release, and Charge feeds both to the gauge and calls Throw when a
 * running charge is released. Throw reads the fill back through the static ChargeGauge::Fill(), so
 * it has to run while that fill still stands. Use spawns nothing; it adds the effect and the
 * sound.
 */
#include "game/tools/SnowballThrowTool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/ControlsKit.h"
#include "engine/input/Input.h"
#include "engine/net/Network.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/multiplayer/Sync.h"
#include "game/player/PlayerAudio.h"
#include "game/player/PlayerController.h"

namespace game {

using namespace engine;

void SnowballThrowTool::Select() {
  HandTool::Select();
  gauge.OnSelect();
}

void SnowballThrowTool::Deselect() {
  HandTool::Deselect();
  gauge.OnDeselect();
}

void SnowballThrowTool::UpdateControl() {
  const bool desktop = PlayerController::isntMobile();
  const ControlsKit& kit = ControlsKit::Current();
  Charge(kit.GetButtonDown("Action") || (desktop && Input::GetMouseButtonDown(0)),
         kit.GetButtonUp("Action") || (desktop && Input::GetMouseButtonUp(0)));
}

void SnowballThrowTool::Charge(bool pressed, bool released) {
  // Read before OnUpdate, which ends the charge on release; counting `pressed` lets a press and
  // release within one frame still throw.
  const bool charging = gauge.charging || pressed;
  // The gauge fills, and on release fades out and stops charging; the fill stays for the throw.
  gauge.OnUpdate(pressed, released);
  if (charging && released) Throw();
}

GameObject* SnowballThrowTool::Throw() {
  // The force is (20 x fill)^2: half a charge gives 10 x 10 = 100, a full one 400.
  const float f = ChargeGauge::Fill() * 20.f;
  const Vector3 force = (cameraTransform ? cameraTransform->forward() : Vector3::forward) * (f * f);
  Transform* shot = shotPoint();
  const Vector3 at = shot ? shot->position() : (cameraTransform ? cameraTransform->position() : Vector3::zero);
  GameObject* ball = nullptr;
  if (Network::InRoom()) {
    ball = Network::Current()->Instantiate("miscs/snowball", at, Quaternion::identity);
    if (ball)
      if (auto* sync = ball->GetComponent<Sync>()) sync->SetMaster();
  } else if (snowballPrefab) {
    ball = Instantiate(snowballPrefab, at, Quaternion::identity);
  }
  if (!ball) return nullptr;
  if (auto* body = ball->GetComponent<Rigidbody>()) {
    body->SetUseGravity(true);
    // A kinematic body ignores forces, so this has to come before AddForce.
    body->SetIsKinematic(false);
    body->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
    body->AddForce(force, ForceMode::Force);
  }
  return ball;
}

void SnowballThrowTool::Use() {
  HandTool::Use();
  if (ParticleSystem* fx = useEffect()) fx->Play();
  // The clip plays offline only, and -1 stands for no clip.
  if (!Network::InRoom() && useClip != -1 && PlayerAudio::Instance) PlayerAudio::Instance->Play(useClip);
}

}  // namespace game
