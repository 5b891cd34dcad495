#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

// Fills a template's root (made inactive and named after the path's last segment) with the
// components, values and children an editor would have set. Awake and OnEnable run once the
// whole tree is built.
using TemplateBuilder = std::function<void(GameObject& root)>;

// A template found by path (`Resources::LoadTemplate`): pass it to `Instantiate`.
struct Template {
  std::string path;
  explicit operator bool() const { return !path.empty(); }
};

// Object templates by path: "blocks/objecthover", "PlayerController", "miscs/snowball".
class TemplateRegistry {
 public:
  // `activeRoot` false keeps instances inactive, as a template saved inactive would be.
  static void Register(std::string path, TemplateBuilder build, bool activeRoot = true);
  static bool Unregister(const std::string& path);
  static bool Has(const std::string& path);
  static std::vector<std::string> Paths();
  static void Clear();
  // Builds the tree as a new root of the active scene, not yet activated; null for an unknown path.
  // Instantiate is the usual entry point; this is for the loaders that position things themselves.
  static GameObject* BuildInactive(const std::string& path, bool* activeRoot = nullptr);
};

// A new instance of a template, named after it with "(Clone)"; null (and a log line) for an unknown path.
GameObject* Instantiate(const Template& t, const Vector3& position = Vector3::zero,
                        const Quaternion& rotation = Quaternion::identity, Transform* parent = nullptr);
GameObject* Instantiate(const std::string& path, const Vector3& position = Vector3::zero,
                        const Quaternion& rotation = Quaternion::identity, Transform* parent = nullptr);
// Under `parent`, keeping the template's own local pose when `worldPositionStays` is false.
GameObject* Instantiate(const std::string& path, Transform* parent, bool worldPositionStays = false);

// A copy of an existing object and its children. Components are copied with CloneComponent;
// those that cannot be cloned are left out with a warning. Keeps the original's world pose
// unless a position is given.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

// Clones a component's object and returns the copy's matching component.
template <class T>
  requires std::is_base_of_v<Component, T>
T* Instantiate(const T* original, const Vector3& position, const Quaternion& rotation, Transform* parent = nullptr);
template <class T>
  requires std::is_base_of_v<Component, T>
T* Instantiate(const T* original, Transform* parent = nullptr);

namespace detail {
// The clone's counterpart of `component` (same object path and component index); null if absent.
Component* CounterpartIn(const Component* component, GameObject* cloneRoot);
}  // namespace detail

template <class T>
  requires std::is_base_of_v<Component, T>
T* Instantiate(const T* original, const Vector3& position, const Quaternion& rotation, Transform* parent) {
  if (!original) return nullptr;
  GameObject* copy = Instantiate(original->gameObject(), position, rotation, parent);
  return copy ? dynamic_cast<T*>(detail::CounterpartIn(original, copy)) : nullptr;
}

template <class T>
  requires std::is_base_of_v<Component, T>
T* Instantiate(const T* original, Transform* parent) {
  if (!original) return nullptr;
  GameObject* copy = Instantiate(original->gameObject(), parent);
  return copy ? dynamic_cast<T*>(detail::CounterpartIn(original, copy)) : nullptr;
}

}  // namespace engine
