/*
 * Gates a behaviour by ownership: Start runs OnStart for the owner and disables other copies,
 * while Update asks IsMine again each time, so ownership lost later stops OnUpdate.
 */
#include "game/multiplayer/MultiplayerMonoBehaviour.h"

namespace game {

engine::NetworkView* MultiplayerMonoBehaviour::networkView() {
  if (!view_) view_ = GetComponent<engine::NetworkView>();
  return view_.get();
}

bool MultiplayerMonoBehaviour::IsMine() {
  engine::NetworkView* view = networkView();
  return !view || view->IsMine();
}

void MultiplayerMonoBehaviour::Start() {
  view_ = GetComponent<engine::NetworkView>();
  if (IsMine())
    OnStart();
  else
    SetEnabled(false);
}

void MultiplayerMonoBehaviour::Update() {
  if (IsMine()) OnUpdate();
}

}  // namespace game
