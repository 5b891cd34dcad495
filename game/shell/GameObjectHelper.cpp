/*
 * Applies layers to whole hierarchies, asks for networked objects to be deleted, and sets parents
 * by view id. FindView turns ids into views, and the waiting routine repeats that lookup instead
 * of holding views across frames; IsPlayObject decides what may be moved. A child whose parent has
 * not arrived is handed to a routine on GameManager, since these static helpers have no component
 * of their own to run one.
 */
#include "game/shell/GameObjectHelper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkView.h"
#include "game/player/PlayerController.h"
#include "game/shell/GameManager.h"

namespace game {

using namespace engine;

void GameObjectHelper::SetLayerRecursively(GameObject* target, int layer) {
  if (!target) return;
  target->SetLayer(layer);
  Transform* t = target->transform();
  for (int i = 0; i < t->childCount(); ++i) SetLayerRecursively(t->GetChild(i)->gameObject(), layer);
}

void GameObjectHelper::SetLayerRecursively(Transform* target, int layer) {
  if (target) SetLayerRecursively(target->gameObject(), layer);
}

// The name is resolved once for the whole tree; an unknown one gives a negative index and changes
// nothing.
void GameObjectHelper::SetLayerRecursively(GameObject* target, const std::string& layerName) {
  const int layer = LayerMask::NameToLayer(layerName);
  if (layer < 0) {
    Debug::LogError("[GameObjectHelper]: no layer named " + layerName);
    return;
  }
  SetLayerRecursively(target, layer);
}

void GameObjectHelper::SetLayerRecursively(Transform* target, const std::string& layerName) {
  if (target) SetLayerRecursively(target->gameObject(), layerName);
}

// Calls RPCDestroy without arguments on the object's own view, unlike GameManager's handler, which
// takes a view id.
void GameObjectHelper::Delete(NetworkView* view) {
  if (!view) return;
  if (debugLog) Debug::Log("[GameObjectHelper]: Delete " + view->gameObject()->name());
  view->RPC("RPCDestroy", RpcTarget::AllBuffered);
}

void GameObjectHelper::Delete(GameObject* object) {
  if (object) Delete(object->GetComponent<NetworkView>());
}

void GameObjectHelper::Delete(Component* component) {
  if (component) Delete(component->gameObject());
}

bool GameObjectHelper::IsPlayObject(const GameObject* object) {
  if (!object) return false;
  // The search goes up through the parents, so an item held under a player is refused like the
  // player itself. An object without a view passes the test below.
  if (object->GetComponentInParent<PlayerController>(true)) return false;
  const auto* view = object->GetComponent<NetworkView>();
  return !(view && view->isSceneView());
}

NetworkView* GameObjectHelper::FindView(int viewId, const NetworkView* near) {
  if (viewId <= 0) return nullptr;
  // Inside a room the client's answer is final, even when null; the scene scan serves only play
  // outside a room.
  if (near && near->client() && near->client()->InRoom()) return near->client()->FindView(viewId);
  if (NetworkClient* main = Network::Current(); main && main->InRoom()) return main->FindView(viewId);
  for (NetworkView* v : FindObjectsOfType<NetworkView>(true))
    if (v->viewID() == viewId) return v;
  return nullptr;
}

namespace {

// Waits, on the spawn registry's object, for a parent whose creation is still on the wire.
Routine WaitForParent(int childId, int parentId, bool hasLocal, Vector3 local) {
  // Measured in real time, so a pause or a changed time scale does not stretch the ten seconds.
  const float until = Time::realtimeSinceStartup() + GameObjectHelper::kParentWaitSeconds;
  for (;;) {
    // The caller has just failed to find the parent, so the first new look comes a frame later.
    // Both views are looked up anew, as either may vanish meanwhile.
    co_await NextFrame();
    NetworkView* child = GameObjectHelper::FindView(childId);
    if (!child) co_return;
    if (NetworkView* parent = GameObjectHelper::FindView(parentId)) {
      child->transform()->SetParent(parent->transform(), true);
      // A local position is relative to the parent, so it must be set after SetParent.
      if (hasLocal) child->transform()->SetLocalPosition(local);
      co_return;
    }
    // Checked after the lookup, so a parent that arrives on the last frame still counts.
    if (Time::realtimeSinceStartup() >= until) break;
  }
  if (NetworkView* child = GameObjectHelper::FindView(childId)) {
    Debug::LogError(Str("[GameObjectHelper]: parent ", parentId, " of ", child->gameObject()->name(),
                        " never arrived; left unparented"));
    child->transform()->SetParent(nullptr, true);
  }
}

}  // namespace

void GameObjectHelper::ParentByIds(int childId, int parentId, const Vector3* localPosition) {
  NetworkView* child = FindView(childId);
  if (!child) return;
  if (!IsPlayObject(child->gameObject())) {
    Debug::LogWarning("[GameObjectHelper]: " + child->gameObject()->name() +
                      " is not moved by id: only objects made in play are");
    return;
  }
  if (NetworkView* parent = FindView(parentId)) {
    if (debugLog)
      Debug::Log("[GameObjectHelper]: Set Parent " + parent->gameObject()->name() + " to " +
                 child->gameObject()->name());
    child->transform()->SetParent(parent->transform(), true);
    if (localPosition) child->transform()->SetLocalPosition(*localPosition);
    return;
  }
  // The parent's creation may still be on its way: wait for it a while instead of removing the
  // child for every player.
  if (GameManager* host = GameManager::Instance.get(); host && host->isActiveAndEnabled()) {
    // The position is passed by value because the pointer may no longer be valid when the routine
    // goes on.
    host->StartRoutine(
        WaitForParent(childId, parentId, localPosition != nullptr, localPosition ? *localPosition : Vector3::zero));
    return;
  }
  Debug::LogError(
      Str("[GameObjectHelper]: parent ", parentId, " of ", child->gameObject()->name(), " not found; left unparented"));
  child->transform()->SetParent(nullptr, true);
}

void GameObjectHelper::SetParentByIds(int childId, int parentId) { ParentByIds(childId, parentId, nullptr); }

void GameObjectHelper::SetParentByIds(int childId, int parentId, const Vector3& localPosition) {
  // The pointer is needed only during this call; the null passed by the other overload leaves the
  // local position as SetParent made it.
  ParentByIds(childId, parentId, &localPosition);
}

Component* GameObjectHelper::CreateTimeManager() {
  GameObject* go = GameObject::Create("time_manager");
  // The trusted clock's component is found by its type name once the game has it.
  return IsComponentTypeRegistered("TimeManager") ? go->AddComponent("TimeManager") : nullptr;
}

}  // namespace game
