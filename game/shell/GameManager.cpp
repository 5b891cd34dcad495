/*
 * Creates and removes objects on this machine and has other players' machines follow through
 * remote calls, naming templates by registry index and live objects by view id. Creation does the
 * local work and, in a room, sends the matching RPC; the handler checks what it received and then
 * acts without sending again. Removing an object differs: if another player owns it, nothing is
 * removed here and the owner does it on request.
 */
#include "game/shell/GameManager.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkView.h"
#include "engine/render/ParticleSystem.h"
#include "game/construction/Block.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/shell/GameObjectHelper.h"

namespace game {

using namespace engine;

Ref<GameManager> GameManager::Instance;

namespace {

// The name a template's root object gets: the last segment of its path.
std::string TemplateName(const Template& t) {
  const size_t slash = t.path.find_last_of('/');
  return slash == std::string::npos ? t.path : t.path.substr(slash + 1);
}

bool InRoom(const NetworkView* view) { return view && view->client() && view->client()->InRoom(); }

// Keeps NaN and infinity sent by a peer from reaching a transform.
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const Quaternion& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace

void GameManager::Awake() { Instance = this; }

// The flag remembers a failed lookup too, so the view must be on the object before the first call.
NetworkView* GameManager::networkView() {
  if (!viewLooked_) {
    view_ = GetComponent<NetworkView>();
    viewLooked_ = true;
  }
  return view_.get();
}

void GameManager::Log(const std::string& message) const {
  if (debug) Debug::Log("[GameManage]: " + message);
}

void GameManager::LogError(const std::string& message) const {
  if (debug) Debug::LogError("[GameManage]: " + message);
}

NetworkView* GameManager::FindView(int viewId) { return GameObjectHelper::FindView(viewId, networkView()); }

// Caches by full path but matches by last segment, the first match winning: with "a/wheel" at 2
// and "b/wheel" at 5, both paths give 2. Misses are cached as well, so the registry must be filled
// before the first lookup.
int GameManager::GOToInt(const Template& t) {
  auto it = templateIndex.find(t.path);
  if (it != templateIndex.end()) return it->second;
  const std::string name = TemplateName(t);
  int index = -1;
  for (size_t i = 0; i < gameObjects.size(); ++i)
    if (TemplateName(gameObjects[i]) == name) {
      index = static_cast<int>(i);
      break;
    }
  templateIndex[t.path] = index;
  return index;
}

// The caller's copy is made here in either case; an unregistered template has no index to send, so
// it appears only locally.
GameObject* GameManager::Create(const Template& t, const Vector3& position, const Quaternion& rotation, bool sync) {
  const int index = GOToInt(t);
  if (index == -1) {
    Debug::Log(TemplateName(t) + " not founded!");
  } else if (sync && InRoom(networkView())) {
    networkView()->RPC("RPCCreate", RpcTarget::Others, index, position, rotation);
  }
  return Instantiate(t, position, rotation);
}

GameObject* GameManager::CreateParticles(const Template& t, const Vector3& position, const Quaternion& rotation,
                                         const Color& color, bool sync) {
  // Created without sync, or peers would get an uncoloured copy through RPCCreate besides the one
  // sent below.
  GameObject* go = Create(t, position, rotation, false);
  if (go)
    if (auto* ps = go->GetComponentInChildren<ParticleSystem>(true)) ps->main.startColor = MinMaxColor(color);
  const int index = GOToInt(t);
  if (index == -1) {
    Debug::Log(TemplateName(t) + " not founded!");
    return go;
  }
  if (sync && InRoom(networkView()))
    networkView()->RPC("RPCCreateParticles", RpcTarget::Others, index, position, rotation, color.r, color.g, color.b,
                       color.a);
  return go;
}

bool GameManager::ValidIndex(int index, const char* call) const {
  // With three templates, 0 to 2 pass, while 3 and -1 do not. The handlers index gameObjects right
  // after this check.
  if (index >= 0 && index < static_cast<int>(gameObjects.size())) return true;
  Debug::LogWarning(Str("[GameManage]: ", call, " with template index ", index, " outside the registry dropped"));
  return false;
}

void GameManager::RPCCreate(int index, Vector3 position, Quaternion rotation, const NetMessageInfo&) {
  if (!ValidIndex(index, "RPCCreate")) return;
  if (!Finite(position) || !Finite(rotation)) {
    Debug::LogWarning("[GameManage]: RPCCreate with a position or rotation that is not a number dropped");
    return;
  }
  // sync is false because a receiver that sent the call on would set the machines answering each
  // other without end.
  Create(gameObjects[index], position, rotation, false);
}

void GameManager::RPCCreateParticles(int index, Vector3 position, Quaternion rotation, float r, float g, float b,
                                     float a, const NetMessageInfo&) {
  if (!ValidIndex(index, "RPCCreateParticles")) return;
  if (!Finite(position) || !Finite(rotation) || !std::isfinite(r) || !std::isfinite(g) || !std::isfinite(b) ||
      !std::isfinite(a)) {
    Debug::LogWarning("[GameManage]: RPCCreateParticles with a value that is not a number dropped");
    return;
  }
  CreateParticles(gameObjects[index], position, rotation, Color(r, g, b, a), false);
}

// Destroys the parts of a construction from the last matrix key back to the first; an object
// without a Root is left alone.
void GameManager::Clear(GameObject* object) {
  Root* root = object ? object->GetComponent<Root>() : nullptr;
  if (!root) return;
  const bool online = InRoom(root->networkView());
  // Gathered first, because destroying a part while walking _matrix could change it under the
  // loop. A block may also be gone by its turn, hence the null check below.
  std::vector<Ref<Block>> blocks;
  for (const Point& p : root->_matrix.Keys())
    if (Block* b = root->_matrix.Get(p)) blocks.emplace_back(b);
  for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) {
    Block* b = it->get();
    MultiBlock* part = b ? b->MultiBlock.get() : nullptr;
    if (!part) continue;
    if (online && !b->networkView()) continue;
    part->Destroy();
  }
}

// Takes one of three ways: outside a room it destroys locally; an object of this player is emptied
// and destroyed through the client; for another player's object it only sends the view id and
// leaves the rest to the owner's RPCDestroy.
void GameManager::Destroy(GameObject* object) {
  if (!object) return;
  NetworkView* own = networkView();
  // Single player: no registry view, or a view outside any room.
  if (!InRoom(own)) {
    Clear(object);
    Object::Destroy(object);
    return;
  }
  auto* view = object->GetComponent<NetworkView>();
  if (!view) {
    Debug::LogError(object->name() + " has no network view");
    return;
  }
  if (!InRoom(view) || view->IsMine()) {
    Clear(object);
    if (InRoom(view))
      view->client()->Destroy(object);
    else
      Object::Destroy(object);
    return;
  }
  own->RPC("RPCDestroy", RpcTarget::OthersBuffered, view->viewID());
}

// Decides by the object's own view; the registry's view is needed only to reach another owner.
void GameManager::Destroy(NetworkView* view) {
  if (!view) {
    Debug::LogError("Object is missing");
    return;
  }
  Debug::Log("Destroy " + view->gameObject()->name());
  if (!InRoom(view) || view->IsMine()) {
    if (InRoom(view))
      view->client()->Destroy(view->gameObject());
    else
      Object::Destroy(view->gameObject());
    return;
  }
  if (NetworkView* own = networkView()) own->RPC("RPCDestroy", RpcTarget::OthersBuffered, view->viewID());
}

void GameManager::RPCDestroy(int viewId, const NetMessageInfo& info) {
  NetworkView* view = FindView(viewId);
  // The call goes to the other players, but only the owner gets past this line, so the object is
  // destroyed once.
  if (!view || !view->IsMine()) return;
  // The id comes from a peer and may name an avatar or a scene object, which must stay.
  if (!GameObjectHelper::IsPlayObject(view->gameObject())) {
    Debug::LogWarning(Str("[GameManage]: RPCDestroy of ", view->gameObject()->name(), " from player ", info.sender,
                          " dropped: not something a player may delete"));
    return;
  }
  // The parts are found through the Root, so this must run before the object goes.
  Clear(view->gameObject());
  if (InRoom(view))
    view->client()->Destroy(view->gameObject());
  else
    Object::Destroy(view->gameObject());
}

const std::vector<std::string>& GameManager::RemovableComponentTypes() {
  // The joints that hold a part on a bearing or a suspension: the only components removed alone.
  static const std::vector<std::string> types = {"ConfigurableJoint"};
  return types;
}

bool GameManager::IsRemovableComponentType(const std::string& typeName) {
  for (const std::string& t : RemovableComponentTypes())
    if (t == typeName) return true;
  return false;
}

// Removes the component here at once and has the others remove theirs by type name. A type outside
// RemovableComponentTypes goes only on this machine, since receivers drop the call.
void GameManager::DestroyComponent(Component* component) {
  Debug::Log(std::string("Destroy component ") + (component ? component->TypeName() : "null"));
  if (!component) {
    LogError("Component to destroy is missing!");
    return;
  }
  // Object and type name are read while the component is still alive, as both are needed after
  // Destroy.
  GameObject* go = component->gameObject();
  const std::string type = component->TypeName();
  Object::Destroy(component);
  if (!InRoom(networkView())) return;
  auto* view = go->GetComponent<NetworkView>();
  if (!view) {
    LogError(go->name() + " has no network view");
    return;
  }
  Log("[Send RPCDestroyComponent");
  networkView()->RPC("RPCDestroyComponent", RpcTarget::OthersBuffered, view->viewID(), type);
}

void GameManager::RPCDestroyComponent(int viewId, std::string typeName, const NetMessageInfo& info) {
  Log("[Get RPCDestroyComponent");
  if (!IsRemovableComponentType(typeName)) {
    // The name comes from a peer and can be long, so the log takes at most 64 characters of it.
    Debug::LogWarning(Str("[GameManage]: RPCDestroyComponent of type \"", typeName.substr(0, 64), "\" from player ",
                          info.sender, " dropped: not a removable component"));
    return;
  }
  NetworkView* view = FindView(viewId);
  if (!view) {
    LogError(Str("Object with ", viewId, " not found."));
    return;
  }
  if (!GameObjectHelper::IsPlayObject(view->gameObject())) {
    Debug::LogWarning(Str("[GameManage]: RPCDestroyComponent on ", view->gameObject()->name(), " from player ",
                          info.sender, " dropped: not something a player may change"));
    return;
  }
  Component* c = view->gameObject()->GetComponent(typeName);
  if (!c) {
    LogError("Type of " + typeName + " not found.");
    return;
  }
  Object::Destroy(c);
}

// Acts on this machine only and sends nothing. A parentId of -1, like an id that finds no view,
// leaves the child without a parent.
void GameManager::SetParent(int childId, int parentId) {
  Log("Get RPCSetParent");
  NetworkView* child = FindView(childId);
  NetworkView* parent = parentId == -1 ? nullptr : FindView(parentId);
  if (!child) {
    LogError(Str("Transform with ", childId, " not found!"));
    return;
  }
  if (!GameObjectHelper::IsPlayObject(child->gameObject())) {
    Debug::LogWarning("[GameManage]: RPCSetParent for " + child->gameObject()->name() +
                      " dropped: only objects made in play are moved this way");
    return;
  }
  if (!parent) {
    LogError(Str("Transform with ", parentId, " not found!"));
    child->transform()->SetParent(nullptr, true);
    return;
  }
  Log("RPCSetParent complete");
  child->transform()->SetParent(parent->transform(), true);
}

}  // namespace game
