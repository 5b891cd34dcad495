/*
 * Builds game objects, attaches components and drives their Awake, OnEnable and OnDisable
 * callbacks as objects switch on and off. Create and AttachComponent register what they make with
 * the current Engine, while the object owns its components through components_. SetActive changes
 * the object's own flag and UpdateActiveInHierarchy carries the effect down the Transform tree.
 * Callbacks can re-enter this code, so flags are set before a callback runs and state is read
 * again after it. The Find functions scan the engine's object list.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

// Lets the templates in the header walk the engine's list without including Engine.h there.
const std::vector<Component*>& AllComponentsInCreationOrder() { return Engine::Current().AllComponents(); }

GameObject::GameObject(std::string name) { name_ = std::move(name); }

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) {
  Engine& engine = Engine::Current();
  auto* go = new GameObject(std::move(name));
  go->sceneId_ = engine.activeSceneId;
  engine.RegisterObject(go);
  auto* t = new Transform();
  t->gameObject_ = go;
  // The Transform does not go through AttachComponent; marking it awake stops a later activation
  // from calling its Awake.
  t->awoken_ = true;
  go->transform_ = t;
  go->components_.emplace_back(t);
  engine.RegisterComponent(t);
  engine.AddRoot(go);
  return go;
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer >= 32) {
    Debug::LogError(
        Str("A game object can only be in one layer. The layer needs to be in the range [0...31]: ", layer));
    return;
  }
  layer_ = layer;
}

Component* GameObject::AddComponent(const std::string& typeName) {
  Component* c = CreateComponentByName(typeName);
  if (!c) {
    Debug::LogError(Str("AddComponent: no component type named \"", typeName, "\""));
    return nullptr;
  }
  AttachComponent(c);
  return c;
}

void GameObject::AttachComponent(Component* c) {
  Engine& engine = Engine::Current();
  c->gameObject_ = this;
  components_.emplace_back(c);
  engine.RegisterComponent(c);
  if (!activeInHierarchy_) return;  // Awake waits for the first activation
  // Set before the call, so an Awake that switches this object off and on cannot be awoken twice.
  c->awoken_ = true;
  GuardedCall(c, "Awake", [c] { c->Awake(); });
  // Awake may have deactivated the object or destroyed the component, so both are checked again.
  if (!c->IsBehaviour() || !activeInHierarchy_ || c->IsPendingDestroy()) return;
  auto* b = static_cast<Behaviour*>(c);
  // enabledNotified_ pairs each OnEnable with one OnDisable. If Awake toggled the object, OnEnable
  // may already have been sent.
  if (b->enabled_ && !b->enabledNotified_) {
    b->enabledNotified_ = true;
    GuardedCall(b, "OnEnable", [b] { b->OnEnable(); });
    engine.QueueStart(b);
  }
}

Component* GameObject::GetComponent(const std::string& typeName) const {
  for (auto& c : components_)
    if (!c->IsPendingDestroy() && typeName == c->TypeName()) return c.get();
  return nullptr;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  GameObject* parent = ParentObject();
  // A root counts as having an active parent. Under an inactive parent, SetActive(true) only
  // records the flag, and callbacks wait until the parent is activated.
  UpdateActiveInHierarchy(parent ? parent->activeInHierarchy_ : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
  const bool now = activeSelf_ && parentActive;
  // No change here means none below, so a child switched off by its own flag shields its whole
  // subtree.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  Engine& engine = Engine::Current();
  // Index loops: a callback may add components or children.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    // The nested call that flipped the state has already handled the components and children.
    if (activeInHierarchy_ != now) return;  // a callback flipped the state again
    if (now) {
      if (!c->awoken_) {
        c->awoken_ = true;
        GuardedCall(c, "Awake", [c] { c->Awake(); });
      }
      if (c->IsBehaviour() && activeInHierarchy_) {
        auto* b = static_cast<Behaviour*>(c);
        if (b->enabled_ && !b->enabledNotified_ && !b->IsPendingDestroy()) {
          b->enabledNotified_ = true;
          GuardedCall(b, "OnEnable", [b] { b->OnEnable(); });
          engine.QueueStart(b);
        }
      }
    } else if (c->IsBehaviour()) {
      auto* b = static_cast<Behaviour*>(c);
      if (b->enabledNotified_) {
        b->enabledNotified_ = false;
        GuardedCall(b, "OnDisable", [b] { b->OnDisable(); });
      }
      // Outside the test above, so a disabled behaviour loses its routines too when its object is
      // deactivated.
      b->StopAllRoutines();
    }
  }
  for (size_t i = 0; i < transform_->children_.size(); ++i)
    transform_->children_[i]->gameObject()->UpdateActiveInHierarchy(activeInHierarchy_);
}

GameObject* GameObject::ParentObject() const {
  Transform* p = transform_->parent();
  return p ? p->gameObject() : nullptr;
}

int GameObject::ChildCount() const { return transform_->childCount(); }

GameObject* GameObject::ChildAt(int index) const { return transform_->GetChild(index)->gameObject(); }

void GameObject::SendMessage(const std::string& message, const std::any& arg) const {
  // The size is read each round, so components added by a handler also get the message.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (!c->IsPendingDestroy()) c->ReceiveMessage(message, arg);
  }
}

void GameObject::BroadcastMessage(const std::string& message, const std::any& arg) const {
  // Passing false skips inactive objects together with everything below them.
  VisitHierarchy(false, [&](const GameObject* go) {
    go->SendMessage(message, arg);
    return true;
  });
}

GameObject* GameObject::Find(std::string_view name) {
  for (GameObject* go : Engine::Current().AllObjects())
    if (go && go->activeInHierarchy_ && !go->IsPendingDestroy() && go->name_ == name) return go;
  return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  for (GameObject* go : Engine::Current().AllObjects())
    if (go && go->activeInHierarchy_ && !go->IsPendingDestroy() && go->tag_ == tag) return go;
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  for (GameObject* go : Engine::Current().AllObjects())
    if (go && go->activeInHierarchy_ && !go->IsPendingDestroy() && go->tag_ == tag) out.push_back(go);
  return out;
}

}  // namespace engine
