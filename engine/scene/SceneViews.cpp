/*
 * Keeps a table from view id to component as a system of the current engine, and tells listeners
 * about each accepted registration. The static calls reach it through Table(), which adds the
 * system on first use, so an engine must be current. A reader that arrives late takes the existing
 * entries from All and gets later ones through the event.
 */
#include "engine/scene/SceneViews.h"

#include <map>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Per engine, so that a test's views never leak into the next engine.
class SceneViewTable final : public EngineSystem {
 public:
  std::map<int, Ref<Component>> views;
  Event<int, Component*> registered;

  static SceneViewTable& Of(Engine& e) {
    if (auto* t = e.GetSystem<SceneViewTable>()) return *t;
    return *e.AddSystem(std::make_unique<SceneViewTable>(), SystemOrder::SceneViews);
  }
};

SceneViewTable& Table() { return SceneViewTable::Of(Engine::Current()); }
}  // namespace

bool SceneViews::Register(int viewId, Component* view) {
  if (!view || viewId < 1 || viewId > kMaxSceneViewId) {
    Debug::LogError(Str("SceneViews: a scene view needs an id from 1 to ", kMaxSceneViewId, ", not ", viewId));
    return false;
  }
  auto& table = Table();
  auto it = table.views.find(viewId);
  // An entry whose ref has gone null, or that holds this same view, does not block the id.
  // Registering one view twice therefore succeeds and raises the event again.
  if (it != table.views.end() && it->second && it->second.get() != view) {
    Debug::LogError(Str("SceneViews: id ", viewId, " is already used by \"", it->second->name(), "\""));
    return false;
  }
  table.views[viewId] = Ref<Component>(view);
  // Raised after the table is written, so a listener that calls Find already gets the new view.
  table.registered.Invoke(viewId, view);
  return true;
}

void SceneViews::Unregister(int viewId) { Table().views.erase(viewId); }

Component* SceneViews::Find(int viewId) {
  auto& views = Table().views;
  auto it = views.find(viewId);
  return it == views.end() ? nullptr : it->second.get();
}

std::vector<std::pair<int, Component*>> SceneViews::All(int sceneHandle) {
  std::vector<std::pair<int, Component*>> out;
  for (auto& [id, ref] : Table().views) {
    Component* c = ref.get();
    // Entries with a null ref stay in the map until their id is erased or registered again, so
    // they are skipped here.
    if (!c || c->IsPendingDestroy()) continue;
    if (sceneHandle != -2 && c->gameObject()->scene() != sceneHandle) continue;
    out.emplace_back(id, c);
  }
  return out;
}

Event<int, Component*>& SceneViews::registered() { return Table().registered; }

}  // namespace engine
