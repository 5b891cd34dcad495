#include "game/multiplayer/MultiplayerNicknamePin.h"

#include "game/multiplayer/MultiplayerControlsManager.h"

namespace game {

void MultiplayerNicknamePin::LateUpdate() {
  if (!target && MultiplayerControlsManager::Instance && MultiplayerControlsManager::Instance->currentCamera)
    target = MultiplayerControlsManager::Instance->currentCamera;
  engine::Transform* t = target.get();
  if (!t) return;
  // Text reads from behind its forward axis: the tag looks along the viewer's line of sight, so its
  // readable face is toward the camera rather than its mirror image.
  const engine::Vector3 away = transform()->position() - t->position();
  if (away.sqrMagnitude() > 1e-8f)
    transform()->SetRotation(engine::Quaternion::LookRotation(away, engine::Vector3::up));
}

}  // namespace game
