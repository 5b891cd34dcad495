/*
 * Builds objects from templates registered by path, and copies existing object trees. Either way
 * the root stays inactive while its components, children, parent and pose are put in place, and
 * Finish then renames and activates it. The templates sit in one static map shared by the whole
 * process, not in an engine system, so they outlast a change of engine until they are unregistered
 * or cleared.
 */
#include "engine/scene/TemplateRegistry.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
struct TemplateEntry {
  TemplateBuilder build;
  bool activeRoot = true;
};

// Made on the first call, so a registration that runs during static initialization finds the map
// ready. Being ordered, it also makes Paths() come out sorted.
std::map<std::string, TemplateEntry, std::less<>>& Templates() {
  static std::map<std::string, TemplateEntry, std::less<>> templates;
  return templates;
}

// "blocks/objecthover" gives "objecthover"; a path without a slash is returned whole.
std::string LastSegment(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Copies `src` and its children under `parent` (or as a root when null). The copy's root is left
// inactive so that no Awake runs before the whole tree and its values are in place.
GameObject* CloneTreeInto(const GameObject* src, Transform* parent, bool isRoot, detail::CloneRefScope& refs) {
  GameObject* go = GameObject::Create(src->name());
  refs.Map(*src, *go);
  // The transform is mapped here because the component loop below skips it.
  refs.Map(*src->transform(), *go->transform());
  if (isRoot) go->SetActive(false);
  go->SetTag(src->tag());
  go->SetLayer(src->layer());
  if (parent) go->transform()->SetParent(parent, false);
  // A child takes its own flag only after it hangs under the inactive root, so switching it on
  // cannot make it active in the hierarchy yet.
  if (!isRoot) go->SetActive(src->activeSelf());
  const Transform* st = src->transform();
  go->transform()->SetLocalPosition(st->localPosition());
  go->transform()->SetLocalRotation(st->localRotation());
  go->transform()->SetLocalScale(st->localScale());
  for (const auto& c : src->components()) {
    if (c.get() == st || c->IsPendingDestroy()) continue;
    // The scope is open only around CloneComponent, so refs made by the rest of the copying stay
    // out of it.
    refs.Resume();
    Component* copy = c->CloneComponent();
    refs.Pause();
    if (!copy) {
      Debug::LogWarning(Str("Instantiate: component ", c->TypeName(), " on \"", src->name(),
                            "\" cannot be cloned and is left out of the copy"));
      continue;
    }
    refs.Map(*c, *copy);
    go->AttachComponent(copy);
  }
  for (int i = 0; i < src->ChildCount(); ++i) {
    const GameObject* child = src->ChildAt(i);
    if (!child->IsPendingDestroy()) CloneTreeInto(child, go->transform(), false, refs);
  }
  return go;
}

// A copy's refs to objects and components of the copied tree point at the copy's own ones; refs to
// anything outside the tree are kept.
GameObject* CloneTree(const GameObject* src, Transform* parent, bool isRoot) {
  detail::CloneRefScope refs;
  refs.Pause();
  GameObject* go = CloneTreeInto(src, parent, isRoot, refs);
  // Has to wait for the whole tree: a component may refer to a child or sibling that is copied
  // after it, and that has no counterpart mapped until then.
  refs.Remap();
  return go;
}

// Activation comes last, since it is what lets Awake run; the name, parent and pose must be set by
// then.
GameObject* Finish(GameObject* go, bool active) {
  go->SetName(go->name() + "(Clone)");
  go->SetActive(active);
  return go;
}
}  // namespace

void TemplateRegistry::Register(std::string path, TemplateBuilder build, bool activeRoot) {
  // A second registration of the same path replaces the first.
  Templates()[std::move(path)] = TemplateEntry{std::move(build), activeRoot};
}

bool TemplateRegistry::Unregister(const std::string& path) { return Templates().erase(path) > 0; }

bool TemplateRegistry::Has(const std::string& path) { return Templates().count(path) != 0; }

std::vector<std::string> TemplateRegistry::Paths() {
  std::vector<std::string> out;
  for (auto& [path, entry] : Templates()) out.push_back(path);
  return out;
}

void TemplateRegistry::Clear() { Templates().clear(); }

GameObject* TemplateRegistry::BuildInactive(const std::string& path, bool* activeRoot) {
  auto it = Templates().find(path);
  if (it == Templates().end()) {
    Debug::LogError(Str("Instantiate: no template at \"", path, "\""));
    return nullptr;
  }
  // Copied: a builder may register templates of its own.
  const TemplateEntry entry = it->second;
  GameObject* root = GameObject::Create(LastSegment(path));
  // Switched off before the builder adds anything, so components do not wake half configured. An
  // empty builder leaves a bare root.
  root->SetActive(false);
  if (entry.build) entry.build(*root);
  if (activeRoot) *activeRoot = entry.activeRoot;
  return root;
}

GameObject* Instantiate(const Template& t, const Vector3& position, const Quaternion& rotation, Transform* parent) {
  return Instantiate(t.path, position, rotation, parent);
}

GameObject* Instantiate(const std::string& path, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
  bool active = true;
  GameObject* go = TemplateRegistry::BuildInactive(path, &active);
  if (!go) return nullptr;
  // The world position and rotation are overwritten on the next line, so what `true` still decides
  // is the scale under a scaled parent.
  if (parent) go->transform()->SetParent(parent, true);
  go->transform()->SetPositionAndRotation(position, rotation);
  return Finish(go, active);
}

GameObject* Instantiate(const std::string& path, Transform* parent, bool worldPositionStays) {
  bool active = true;
  GameObject* go = TemplateRegistry::BuildInactive(path, &active);
  if (!go) return nullptr;
  if (parent) go->transform()->SetParent(parent, worldPositionStays);
  return Finish(go, active);
}

GameObject* Instantiate(const GameObject* original, Transform* parent) {
  if (!original || original->IsPendingDestroy()) {
    Debug::LogError("Instantiate: the object to copy is null or destroyed");
    return nullptr;
  }
  GameObject* go = CloneTree(original, parent, true);
  if (!parent) {
    // The clone carries only the local pose, which is not the world pose when the original has a
    // parent. An original at local x 1 under an unrotated, unscaled parent at x 5 must end at x 6
    // as a root.
    go->transform()->SetPositionAndRotation(original->transform()->position(), original->transform()->rotation());
  }
  // Uses the original's own flag, so a copy of an object that is off only because of an ancestor
  // comes out active.
  return Finish(go, original->activeSelf());
}

GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
  if (!original || original->IsPendingDestroy()) {
    Debug::LogError("Instantiate: the object to copy is null or destroyed");
    return nullptr;
  }
  GameObject* go = CloneTree(original, parent, true);
  go->transform()->SetPositionAndRotation(position, rotation);
  return Finish(go, original->activeSelf());
}

namespace detail {
// Matches by position among components of the same type name, so a component of another type that
// was left out of the copy does not shift the result. For the second of two Buttons `ordinal` is
// 1: the clone's first Button lowers it to 0 and the second is returned. Only the root's own
// components are searched, not its children's.
Component* CounterpartIn(const Component* component, GameObject* cloneRoot) {
  const GameObject* src = component->gameObject();
  int ordinal = 0;
  for (const auto& c : src->components()) {
    if (c.get() == component) break;
    if (std::string_view(c->TypeName()) == component->TypeName()) ++ordinal;
  }
  for (const auto& c : cloneRoot->components())
    if (std::string_view(c->TypeName()) == component->TypeName() && ordinal-- == 0) return c.get();
  return nullptr;
}
}  // namespace detail

}  // namespace engine
