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
  std::unordered_set<std::shared_ptr<ObjectHandle>*> refs;
  std::unordered_map<const ObjectHandle*, std::shared_ptr<ObjectHandle>> counterparts;
};

constinit thread_local CloneRefs* g_cloneRefs = nullptr;

void NoteClonedRef(std::shared_ptr<ObjectHandle>* handle) { g_cloneRefs->refs.insert(handle); }
void ForgetClonedRef(std::shared_ptr<ObjectHandle>* handle) { g_cloneRefs->refs.erase(handle); }

CloneRefScope::CloneRefScope() : refs_(new CloneRefs) { g_cloneRefs = refs_; }

CloneRefScope::~CloneRefScope() {
  if (g_cloneRefs == refs_) g_cloneRefs = nullptr;
  delete refs_;
}

void CloneRefScope::Pause() { g_cloneRefs = nullptr; }
void CloneRefScope::Resume() { g_cloneRefs = refs_; }

void CloneRefScope::Map(const Object& original, const Object& copy) {
  refs_->counterparts[original.handle().get()] = copy.handle();
}

void CloneRefScope::Remap() {
  Pause();
  for (std::shared_ptr<ObjectHandle>* ref : refs_->refs) {
    auto it = refs_->counterparts.find(ref->get());
    if (it != refs_->counterparts.end()) *ref = it->second;
  }
  refs_->refs.clear();
}
}  // namespace detail

Object::Object() : instanceId_(++g_nextInstanceId), handle_(std::make_shared<ObjectHandle>()) { handle_->ptr = this; }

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
  Transform* root = go->transform()->root();
  root->gameObject()->VisitHierarchy(true, [](const GameObject* g) {
    const_cast<GameObject*>(g)->sceneId_ = -1;
    return true;
  });
}

}  // namespace engine
