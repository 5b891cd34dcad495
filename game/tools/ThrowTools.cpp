/*
 * Two throwers that launch a copy of a template with an impulse taken from the static charge fill.
 * Both Use methods compute the strength and view, start at the shot point or else the camera,
 * spawn through CreateThrown and push the body if it has one. PrefabThrowTool points the copy
 * along the view, while ItemThrowTool spins it and keeps the item's count. Select and Deselect
 * pass on to the gauge, so it follows the tool in hand.
 */
#include "game/tools/ThrowTools.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/net/Network.h"
#include "engine/physics/Rigidbody.h"
#include "game/items/InventoryItem.h"
#include "game/player/PlayerAudio.h"

namespace game {

using namespace engine;

namespace {
// k = (12 x fill)^2: 0 with no charge, 144 at a full one.
float Charge() {
  // Half a charge gives 6 x 6 = 36, a quarter of the full strength.
  const float f = 12.f * ChargeGauge::Fill();
  return f * f;
}
Vector3 ViewOf(Transform* camera) { return camera ? camera->forward() : Vector3::forward; }
void SecondUseSound(int clip) {
  // Silent in a room, and for a tool whose clip is -1.
  if (Network::InRoom() || clip == -1) return;
  if (PlayerAudio::Instance) PlayerAudio::Instance->Play(clip);
}
}  // namespace

GameObject* CreateThrown(const Template& prefab, const Vector3& position, const Quaternion& rotation) {
  if (!prefab) return nullptr;
  // Resolved by registry path only, on every client alike.
  if (Network::InRoom()) return Network::Current()->Instantiate(prefab.path, position, rotation);
  return Instantiate(prefab, position, rotation);
}

void PrefabThrowTool::Select() {
  HandTool::Select();
  gauge.OnSelect();
}

void PrefabThrowTool::Deselect() {
  HandTool::Deselect();
  gauge.OnDeselect();
}

void PrefabThrowTool::Use() {
  const float k = Charge();
  const Vector3 view = ViewOf(cameraTransform.get());
  Transform* shot = shotPoint();
  const Vector3 at = shot ? shot->position() : (cameraTransform ? cameraTransform->position() : Vector3::zero);
  // The impulse is k / 5, so 28.8 at a full charge and 7.2 at half. When nothing is spawned the
  // push is skipped, but the base Use and the sound below still run.
  if (GameObject* thrown = CreateThrown(prefab, at, Quaternion::FromToRotation(Vector3::up, view)))
    if (auto* body = thrown->GetComponent<Rigidbody>()) body->AddForce(view * (k / 5.f), ForceMode::Impulse);
  HandTool::Use();
  SecondUseSound(useClip);
}

void ItemThrowTool::Select() {
  HandTool::Select();
  gauge.OnSelect();
}

void ItemThrowTool::Deselect() {
  HandTool::Deselect();
  gauge.OnDeselect();
}

void ItemThrowTool::Use() {
  // Stays null without an item or with one that isn't countable; throws are then unlimited.
  InventoryItem* counted = item && item->countable ? item.get() : nullptr;
  // A counted item that has run out throws nothing.
  if (counted && counted->count() < 1) return;
  const float k = Charge();
  const Vector3 view = ViewOf(cameraTransform.get());
  Transform* shot = shotPoint();
  const Vector3 at = shot ? shot->position() : (cameraTransform ? cameraTransform->position() : Vector3::zero);
  GameObject* thrown = CreateThrown(prefab, at, Random::rotation());
  if (!thrown) return;
  // Taken after the spawn has succeeded, so a throw that makes nothing costs nothing.
  if (counted) counted->SetCount(counted->count() - 1);
  // A draw of 0 gives -1 and a draw of 1 gives 1, so chance picks the direction of spin on each
  // axis, not its speed.
  const float sx = float(2 * Random::Range(0, 2) - 1);
  const float sy = float(2 * Random::Range(0, 2) - 1);
  const float sz = float(2 * Random::Range(0, 2) - 1);
  if (auto* body = thrown->GetComponent<Rigidbody>()) {
    // At a full charge each axis turns at 14.4, and the impulse below has the same size.
    body->SetAngularVelocity(Vector3(sx, sy, sz) * (k / 10.f));
    body->AddForce(view * (k / 10.f), ForceMode::Impulse);
  }
  HandTool::Use();
  SecondUseSound(useClip);
}

}  // namespace game
