#include "engine/core/Object.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
int g_nextInstanceId = 0;
}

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
