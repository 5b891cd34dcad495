/*
 * Stateless helpers that switchable parts and their setup windows share; the one cached result,
 * the Sync that IsMaster finds, lives in fields of the caller.
 */
#include "game/logic/PartLookup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/NetworkView.h"
#include "engine/render/TextMesh.h"
#include "game/construction/Connection.h"
#include "game/construction/ConstructionNet.h"
#include "game/multiplayer/Sync.h"

namespace game {

engine::TextMesh* PartLookup::IndexText(const engine::GameObject& part) {
  auto* end = part.GetComponentInChildren<Connection>(true);
  return end ? end->GetComponentInChildren<engine::TextMesh>(true) : nullptr;
}

bool PartLookup::IsMaster(const engine::Component& part, engine::NetworkView* view, engine::Ref<Sync>& sync,
                          bool& looked) {
  if (!ConstructionNet::InRoom(view) || view->IsMine()) return true;
  // The flag, not the reference, marks the search as done, so a part with no Sync above it is not
  // searched again at every call; in a room it then decides only through a view of its own.
  if (!looked) {
    looked = true;
    sync = part.GetComponentInParent<Sync>(true);
  }
  return sync && sync->isMaster();
}

bool PartLookup::Alive(const engine::Component* c) {
  return c && !c->IsPendingDestroy() && !c->gameObject()->IsPendingDestroy();
}

void PartLookup::DebugLine(const engine::Component& part, const std::string& message) {
  engine::Debug::Log(part.gameObject()->name() + " " + message);
}

}  // namespace game
