#include "game/multiplayer/MultiplayerNicknamePin.h"

#include "game/multiplayer/MultiplayerControlsManager.h"

namespace game {

void MultiplayerNicknamePin::LateUpdate() {
  if (!target && MultiplayerControlsManager::Instance && MultiplayerControlsManager::Instance->currentCamera)
    target = MultiplayerControlsManager::Instance->currentCamera;
  if (engine::Transform* t = target.get()) transform()->LookAt(t, engine::Vector3::up);
}

}  // namespace game
