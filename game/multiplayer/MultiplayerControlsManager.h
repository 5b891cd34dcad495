#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace game {

class Fade;

// Stand-in for the room controls: only the viewing camera the name tags face and the panel a hit
// player's screen flashes with. The room controls replace it with the same members.
class MultiplayerControlsManager : public engine::Behaviour {
  TINKER_COMPONENT(MultiplayerControlsManager)
 public:
  static engine::Ref<MultiplayerControlsManager> Instance;
  engine::Ref<engine::Transform> currentCamera;
  engine::Ref<Fade> flashFade;

  // Takes the camera and points every name tag at it.
  void SetCurrentCamera(engine::Transform* camera);

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace game
