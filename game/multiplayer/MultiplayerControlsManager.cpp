#include "game/multiplayer/MultiplayerControlsManager.h"

#include "engine/core/GameObject.h"
#include "game/multiplayer/MultiplayerNicknamePin.h"
#include "game/player/PlayerLinks.h"
#include "game/shell/Fade.h"

namespace game {

using namespace engine;

Ref<MultiplayerControlsManager> MultiplayerControlsManager::Instance;

void MultiplayerControlsManager::Awake() {
  Instance = this;
  PlayerLinks::setNameTagCamera = [](Transform* camera) {
    if (Instance) Instance->SetCurrentCamera(camera);
  };
}

void MultiplayerControlsManager::OnDestroy() {
  if (Instance.get() != this) return;
  Instance = nullptr;
  PlayerLinks::setNameTagCamera = nullptr;
}

void MultiplayerControlsManager::SetCurrentCamera(Transform* camera) {
  currentCamera = camera;
  for (MultiplayerNicknamePin* pin : FindObjectsOfType<MultiplayerNicknamePin>(true)) pin->target = camera;
}

}  // namespace game
