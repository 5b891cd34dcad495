/*
 * Gives engine objects an id and a shared handle, and redirects references inside a cloned tree.
 * The destructor nulls the handle's pointer while the handle itself lives on, so a Ref still
 * holding it reads as empty. During a clone the current CloneRefScope, reached through a
 * thread-local pointer, gathers handle addresses, and Map pairs originals with copies. Remap must
 * follow the Map calls, because it looks each address up once and then drops them.
 */
#include "engine/core/Object.h"

#include <unordered_map>
#include <unordered_set>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
int g_nextInstanceId = 0;
}

namespace detail {
struct CloneRefs {
  bool watching = false;
  std::unordered_set<std::shared_ptr<ObjectHandle>*> refs;
  std::unordered_map<const ObjectHandle*, std::shared_ptr<ObjectHandle>> counterparts;
};

constinit thread_local CloneRefs* g_cloneRefs = nullptr;

void NoteClonedRef(std::shared_ptr<ObjectHandle>* handle) {
  if (g_cloneRefs->watching) g_cloneRefs->refs.insert(handle);
}
// Erasing an address that was not noted does nothing. One left behind would make Remap write
// through a dead pointer.
void ForgetClonedRef(std::shared_ptr<ObjectHandle>* handle) { g_cloneRefs->refs.erase(handle); }

CloneRefScope::CloneRefScope() : refs_(new CloneRefs), outer_(g_cloneRefs) {
  refs_->watching = true;
  g_cloneRefs = refs_;
}

// A clone made while copying a component of another clone hands the watch back to the outer one.
CloneRefScope::~CloneRefScope() {
  g_cloneRefs = outer_;
  delete refs_;
}

// Paused, new refs are not noted, but a noted one that goes away is still forgotten.
void CloneRefScope::Pause() { refs_->watching = false; }
void CloneRefScope::Resume() {
  refs_->watching = true;
  g_cloneRefs = refs_;
}

void CloneRefScope::Map(const Object& original, const Object& copy) {
  refs_->counterparts[original.handle().get()] = copy.handle();
}

void CloneRefScope::Remap() {
  Pause();
  g_cloneRefs = nullptr;  // assigning below must not note or forget anything
  for (std::shared_ptr<ObjectHandle>* ref : refs_->refs) {
    auto it = refs_->counterparts.find(ref->get());
    if (it != refs_->counterparts.end()) *ref = it->second;
  }
  refs_->refs.clear();
}
}  // namespace detail

Object::Object() : instanceId_(++g_nextInstanceId), handle_(std::make_shared<ObjectHandle>()) { handle_->ptr = this; }

// The handle is fresh because sharing it would tie refs to the original to the copy's lifetime.
// pendingDestroy_ starts false even if the original is marked.
Object::Object(const Object& other)
    : name_(other.name_), instanceId_(++g_nextInstanceId), handle_(std::make_shared<ObjectHandle>()) {
  handle_->ptr = this;
}

Object::~Object() { handle_->ptr = nullptr; }

void Object::Destroy(Object* obj, float delay) {
  if (!obj || !Engine::HasCurrent()) return;
  Engine::Current().MarkForDestroy(obj, delay);
}

void Object::DestroyImmediate(Object* obj) {
  if (!obj || !Engine::HasCurrent()) return;
  Engine::Current().DestroyNow(obj);
}

void Object::DontDestroyOnLoad(Object* obj) {
  GameObject* go = dynamic_cast<GameObject*>(obj);
  if (!go)
    if (auto* c = dynamic_cast<Component*>(obj)) go = c->gameObject();
  if (!go) return;
  // Starting at the root means that a call on a child or its component marks the parents and
  // siblings too.
  Transform* root = go->transform()->root();
  root->gameObject()->VisitHierarchy(true, [](const GameObject* g) {
    const_cast<GameObject*>(g)->sceneId_ = -1;
    return true;
  });
}

}  // namespace engine
