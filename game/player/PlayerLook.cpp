/*
 * Turns look input into view angles and applies them once per frame. `Rotate` and `SetEuler`
 * merely change the stored angles; `LateUpdate` limits them and writes yaw to the body, pitch to
 * the camera and a small smoothed sway to the tools. On a copy owned by another player, `Start`
 * disables the component before it claims the touch pads or the camera.
 */
#include "game/player/PlayerLook.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkView.h"
#include "engine/render/Camera.h"
#include "game/multiplayer/MultiplayerControlsManager.h"
#include "game/player/PlayerLinks.h"
#include "game/player/TouchLook.h"

namespace game {

using namespace engine;

void PlayerLook::Start() {
  auto* view = GetComponentInParent<NetworkView>(true);
  if (view && !view->IsMine()) {
    SetEnabled(false);
    return;
  }
  for (TouchLook* pad : FindObjectsOfType<TouchLook>(true)) pad->multiplayerLook = this;
  if (MultiplayerControlsManager* room = MultiplayerControlsManager::Instance.get())
    room->SetCurrentCamera(camera.get());
  SetCameraActive(true);
}

void PlayerLook::Rotate(float x, float y) {
  if (PlayerLinks::TutorialExists() && Vector2(x, y).magnitude() > 1.f) PlayerLinks::TutorialAction("Look");
  // With `sensetivity` at 10, Rotate(8, 0) adds 8 degrees of yaw to the view and 1.6 to the tools;
  // Rotate(0, 8) adds -8 and -0.8 of pitch, as negative pitch looks up.
  toolsAngleOfSight += Vector2(y * sensetivity / -100.f, x * sensetivity / 50.f);
  angleOfSight += Vector3(-y, x, 0.f) * (sensetivity / 10.f);
}

void PlayerLook::SetEuler(const Vector3& v) {
  angleOfSight = v;
  // Euler angles may come as 0 to 360: a pitch of 350 becomes -10, where the clamp in `LateUpdate`
  // would otherwise force it to 90.
  if (v.x > 90.f) angleOfSight.x = v.x - 360.f;
}

void PlayerLook::SetCameraActive(bool on) {
  if (!camera) return;
  if (auto* cam = camera->GetComponent<Camera>()) cam->SetEnabled(on);
  if (auto* listener = camera->GetComponent<AudioListener>()) listener->SetEnabled(on);
}

void PlayerLook::LateUpdate() {
  const float dt = Time::deltaTime();
  // The tools' yaw sway fades back to zero, while their pitch is kept and only limited to 9
  // degrees either way.
  toolsAngleOfSight.y = Mathf::Lerp(toolsAngleOfSight.y, 0.f, 10.f * dt);
  toolsAngleOfSight.x = Mathf::Clamp(toolsAngleOfSight.x, -9.f, 9.f);
  angleOfSight.x = Mathf::Clamp(angleOfSight.x, -90.f, 90.f);
  if (tools) {
    const Quaternion target = Quaternion::Euler(toolsAngleOfSight.x, toolsAngleOfSight.y, 0.f);
    tools->SetLocalRotation(Quaternion::Lerp(tools->localRotation(), target, 10.f * dt));
  }
  if (body) body->SetLocalRotation(Quaternion::Euler(0.f, angleOfSight.y, 0.f));
  if (camera) camera->SetLocalRotation(Quaternion::Euler(angleOfSight.x, 0.f, 0.f));
}

}  // namespace game
