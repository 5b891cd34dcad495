/*
 * Looks up the object's NetworkView on first use and keeps it, searching again while none is held.
 */
#include "game/multiplayer/MultiplayerToolsHelper.h"

#include "engine/render/ParticleSystem.h"

namespace game {

engine::NetworkView* MultiplayerToolsHelper::networkView() {
  if (!view_) view_ = GetComponent<engine::NetworkView>();
  return view_.get();
}

}  // namespace game
