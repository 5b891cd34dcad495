#pragma once

#include "game/logic/ISetupFromSave.h"
#include "game/logic/InputActivator.h"

namespace game {

// A button that is on while it is held.
class PushButton : public InputActivator, public ISetupFromSave {
  TINKER_COMPONENT(PushButton)
 public:
  // The build controller's press on the aimed button (key E or the "PushButtonButton" action):
  // on at the press; off at the release, which in a room sends the state once more.
  void PlayerPress() { SetOn(true); }
  void PlayerRelease();

  void SetupFromSave(const MultiblockSave& save) override;
};

}  // namespace game
