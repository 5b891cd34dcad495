/*
 * Keeps one process-wide list of scene descriptions, ordered by build index, which Register
 * maintains and the lookups scan from the front.
 */
#include "engine/scene/SceneRegistry.h"

#include <algorithm>
#include <memory>

namespace engine {

namespace {
// Registration happens at start-up on the main thread; the list is read-only afterwards.
std::vector<std::unique_ptr<SceneInfo>>& Scenes() {
  // Entries are held by pointer, so a SceneInfo returned by Find stays put when the vector grows
  // or is sorted, until that entry is removed.
  static std::vector<std::unique_ptr<SceneInfo>> scenes;
  return scenes;
}
}  // namespace

void SceneRegistry::Register(std::string name, int buildIndex, SceneBuilder build) {
  auto& scenes = Scenes();
  // Registering "B" at 1 drops both an older "B" at 4 and an "A" at 1. Negative indexes never
  // clash, so many such scenes can coexist.
  std::erase_if(scenes, [&](const auto& s) { return s->name == name || (buildIndex >= 0 && s->buildIndex == buildIndex); });
  scenes.push_back(std::make_unique<SceneInfo>(SceneInfo{std::move(name), buildIndex, std::move(build)}));
  // The stable sort keeps scenes sharing a negative index in registration order.
  std::stable_sort(scenes.begin(), scenes.end(), [](const auto& a, const auto& b) { return a->buildIndex < b->buildIndex; });
}

bool SceneRegistry::Unregister(const std::string& name) {
  return std::erase_if(Scenes(), [&](const auto& s) { return s->name == name; }) > 0;
}

const SceneInfo* SceneRegistry::Find(const std::string& name) {
  for (auto& s : Scenes())
    if (s->name == name) return s.get();
  return nullptr;
}

const SceneInfo* SceneRegistry::Find(int buildIndex) {
  if (buildIndex < 0) return nullptr;
  for (auto& s : Scenes())
    if (s->buildIndex == buildIndex) return s.get();
  return nullptr;
}

std::vector<SceneInfo> SceneRegistry::All() {
  std::vector<SceneInfo> out;
  for (auto& s : Scenes()) out.push_back(*s);
  return out;
}

int SceneRegistry::Count() { return static_cast<int>(Scenes().size()); }

void SceneRegistry::Clear() { Scenes().clear(); }

}  // namespace engine
