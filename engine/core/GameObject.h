#pragma once

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Transform;

class GameObject final : public Object {
 public:
  // A new active object at the origin, a root of the active scene.
  static GameObject* Create(std::string name = "GameObject");
  ~GameObject() override;

  Transform* transform() const { return transform_; }
  GameObject* gameObject() { return this; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer);

  // The scene this object's root belongs to (see SceneManager); -1 is the persistent scene.
  int scene() const { return sceneId_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    // A class without its own macro reports its base's name, cannot be made by name and is cut
    // down to its base when cloned.
    static_assert(std::is_same_v<typename T::TinkerComponentType_, T>,
                  "a component class needs TINKER_COMPONENT(ItsOwnName) (or _NOCOPY / _ABSTRACT) in its body");
    T* c = new T(std::forward<Args>(args)...);
    AttachComponent(c);
    return c;
  }
  // By registered type name; null (and a log line) when no such type is registered.
  Component* AddComponent(const std::string& typeName);
  // Takes ownership of a component made elsewhere (a clone) and runs its lifecycle.
  void AttachComponent(Component* component);

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsPendingDestroy()) return t;
    return nullptr;
  }
  template <class T>
  bool TryGetComponent(T*& out) const {
    out = GetComponent<T>();
    return out != nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsPendingDestroy()) out.push_back(t);
    return out;
  }
  template <class T>
  int CountComponents() const {
    return static_cast<int>(GetComponents<T>().size());
  }
  // Self first, then children depth-first in order.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    VisitHierarchy(includeInactive, [&](const GameObject* go) {
      found = go->GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    VisitHierarchy(includeInactive, [&](const GameObject* go) {
      for (auto* t : go->GetComponents<T>()) out.push_back(t);
      return true;
    });
    return out;
  }
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const GameObject* go = this; go; go = go->ParentObject()) {
      if (!includeInactive && !go->activeInHierarchy()) continue;
      if (auto* t = go->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  Component* GetComponent(const std::string& typeName) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Calls every component's handler of that name; no receiver is not an error.
  void SendMessage(const std::string& message, const std::any& arg = {}) const;
  // The same to this object and all its children.
  void BroadcastMessage(const std::string& message, const std::any& arg = {}) const;

  // Active objects only.
  static GameObject* Find(std::string_view name);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  GameObject* ParentObject() const;
  int ChildCount() const;
  GameObject* ChildAt(int index) const;

  // Visits self, then children depth-first; `visit` returns false to stop.
  template <class F>
  bool VisitHierarchy(bool includeInactive, F&& visit) const;

 private:
  friend class Engine;
  friend class Transform;
  friend class Object;
  explicit GameObject(std::string name);
  void UpdateActiveInHierarchy(bool parentActive);

  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  int sceneId_ = 0;
  size_t registryIndex_ = 0;
  size_t rootIndex_ = SIZE_MAX;  // slot in the engine's root list while this is a root
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
};

// Objects of a type in creation order; active and enabled only unless asked.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);
template <class T>
T* FindObjectOfType(bool includeInactive = false);

}  // namespace engine

namespace engine {

const std::vector<Component*>& AllComponentsInCreationOrder();

template <class F>
bool GameObject::VisitHierarchy(bool includeInactive, F&& visit) const {
  if (!includeInactive && !activeInHierarchy_) return true;
  if (!visit(this)) return false;
  const int n = ChildCount();
  for (int i = 0; i < n; ++i)
    if (!ChildAt(i)->VisitHierarchy(includeInactive, visit)) return false;
  return true;
}

namespace detail {
template <class T>
bool FindFilter(Component* c, T*& out, bool includeInactive) {
  if (!c || c->IsPendingDestroy()) return false;
  out = dynamic_cast<T*>(c);
  if (!out) return false;
  if (includeInactive) return true;
  if (!c->gameObject()->activeInHierarchy()) return false;
  if (c->IsBehaviour() && !static_cast<Behaviour*>(c)->enabled()) return false;
  return true;
}
}  // namespace detail

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  T* t = nullptr;
  for (Component* c : AllComponentsInCreationOrder())
    if (detail::FindFilter(c, t, includeInactive)) out.push_back(t);
  return out;
}

template <class T>
T* FindObjectOfType(bool includeInactive) {
  T* t = nullptr;
  for (Component* c : AllComponentsInCreationOrder())
    if (detail::FindFilter(c, t, includeInactive)) return t;
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return gameObject_->GetComponentInParent<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponents() const {
  return gameObject_->GetComponents<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace engine
