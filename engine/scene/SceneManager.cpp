/*
 * Tracks the loaded scenes of the current engine and decides when loads and unloads may run. A
 * request reserves its handle at once; a plain load goes through Schedule, while an async one
 * waits in `pending` for FrameEnd. Both end in DoLoad, which unloads, builds and raises the events
 * with `depth` raised, so that requests made by builders and handlers queue up. RunQueued works
 * through those once the outer operation has finished.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/MainThread.h"
#include "engine/scene/SceneRegistry.h"

namespace engine {

namespace {
// Made on demand and not kept in `loaded`, which is why handle -1 gets its own checks elsewhere.
Scene Persistent() { return Scene{-1, "DontDestroyOnLoad", -1}; }

SceneState& State() { return SceneState::Of(Engine::Current()); }

Scene Reserve(const SceneInfo& info) {
  SceneState& s = State();
  // The handle is used up at request time, so the caller can hold the Scene before it is built.
  // Loading one scene twice gives two handles.
  return Scene{s.nextHandle++, info.name, info.buildIndex};
}

Scene RequestLoad(const SceneInfo* info, const std::string& what, LoadSceneMode mode) {
  if (!info) {
    Debug::LogError(Str("Scene ", what, " couldn't be loaded because it has not been registered"));
    return Scene{};
  }
  Scene scene = Reserve(*info);
  // Only the Scene is captured, not `info`: the registry entry may be gone by the time this runs,
  // so DoLoad looks it up again.
  State().Schedule([scene, mode] { State().DoLoad(scene, mode); });
  return scene;
}

std::shared_ptr<AsyncOperation> RequestAsync(const SceneInfo* info, const std::string& what, LoadSceneMode mode,
                                             std::function<void(Scene)> onDone) {
  if (!info) {
    Debug::LogError(Str("Scene ", what, " couldn't be loaded because it has not been registered"));
    return nullptr;
  }
  return State().Enqueue(Reserve(*info), mode, std::move(onDone));
}
}  // namespace

// A nameless scene with handle 0 is listed from the start; `nextHandle` begins at 1, so no load
// takes the same handle.
SceneState::SceneState() { loaded.push_back(Scene{0, "", -1}); }

SceneState& SceneState::Of(Engine& engine) {
  if (auto* s = engine.GetSystem<SceneState>()) return *s;
  return *engine.AddSystem(std::make_unique<SceneState>(), SystemOrder::Scene);
}

std::shared_ptr<AsyncOperation> SceneState::Enqueue(const Scene& scene, LoadSceneMode mode,
                                                    std::function<void(Scene)> onDone) {
  auto op = std::make_shared<AsyncOperation>();
  op->scene_ = scene;
  op->mode_ = mode;
  op->onDone_ = std::move(onDone);
  op->requestFrame_ = Engine::Current().time().frameCount;
  pending.push_back(op);
  return op;
}

void SceneState::Schedule(std::function<void()> fn) {
  // Depth is tested before the phase, because a load started while idle leaves the phase idle; its
  // nested requests would otherwise run in the middle of it.
  if (depth > 0) {
    // A builder or a loaded handler asking for another scene: it follows the one being built.
    queued.push_back(std::move(fn));
  } else if (Engine::Current().phase() == FramePhase::Idle) {
    fn();
  } else {
    MainThread::AtFrameEnd(std::move(fn));
  }
}

void SceneState::RunQueued() {
  // Each queued load ends by calling RunQueued itself. The flag makes that inner call return, so
  // the outer loop keeps the order: if A's builder asks for B and C, and B's asks for D, they run
  // B, C, D.
  if (depth > 0 || draining) return;
  draining = true;
  while (!queued.empty()) {
    // Taken out before the call, since `fn` may append to `queued` and move its elements.
    auto fn = std::move(queued.front());
    queued.erase(queued.begin());
    fn();
  }
  draining = false;
}

// Points into `loaded`, so the result is good only until that vector next changes.
Scene* SceneState::Find(int handle) {
  for (auto& s : loaded)
    if (s.handle == handle) return &s;
  return nullptr;
}

void SceneState::DoUnload(int handle) {
  Engine& engine = Engine::Current();
  Scene scene = Scene{handle, "", -1};
  // Copied before the entry is erased, so sceneUnloaded can still pass the name. An id that was
  // not listed is reported as a nameless scene.
  if (Scene* s = Find(handle)) scene = *s;
  engine.DestroySceneObjects(handle);
  std::erase_if(loaded, [handle](const Scene& s) { return s.handle == handle; });
  sceneUnloaded.Invoke(scene);
}

void SceneState::DoLoad(const Scene& scene, LoadSceneMode mode) {
  const SceneInfo* info = SceneRegistry::Find(scene.name);
  if (!info) {
    Debug::LogError(Str("Scene '", scene.name, "' was unregistered before it could be loaded"));
    return;
  }
  // A copy, because the builder or a handler may change the registry and free `info`.
  const SceneBuilder build = info->build;
  Engine& engine = Engine::Current();
  ++depth;
  // Read before the unloading below removes the scene's entry and with it the name.
  const Scene previousActive = SceneManager::GetActiveScene();
  if (mode == LoadSceneMode::Single) {
    // Every scene goes, including objects of scenes that were never listed (made before the first load).
    std::set<int> ids;
    for (GameObject* r : engine.Roots())
      if (r->scene() != -1) ids.insert(r->scene());
    // Ids are gathered first, because DoUnload changes `loaded`; the set removes duplicates and
    // gives ascending handle order.
    for (const Scene& s : loaded) ids.insert(s.handle);
    for (int id : ids) DoUnload(id);
  }
  // Added after the unloading, so it does not remove itself, and before the build, so the builder
  // can find it as loaded.
  loaded.push_back(scene);
  const int restore = engine.activeSceneId;
  // New objects go to the active scene, so the new one must be active while it builds. Adding
  // scene 4 while 3 is active sets 4 for the build and 3 again afterwards.
  engine.activeSceneId = scene.handle;
  if (mode == LoadSceneMode::Single) engine.time().sceneLoadTime = engine.time().time;
  if (build) build();
  if (mode == LoadSceneMode::Additive && Find(restore)) engine.activeSceneId = restore;
  // The events still belong to this load: a handler's own load request waits for them all.
  sceneLoaded.Invoke(scene, mode);
  if (mode == LoadSceneMode::Single && !(previousActive == scene)) activeSceneChanged.Invoke(previousActive, scene);
  // Must drop before RunQueued, which returns at once while depth is above zero.
  --depth;
  RunQueued();
}

void SceneState::FrameEnd() {
  if (pending.empty()) return;
  // One load at a time, in request order.
  auto op = pending.front();
  const int64_t frame = Engine::Current().time().frameCount;
  // An operation requested in frame 10 is passed over in frame 10, reaches 0.9 in frame 11 and
  // loads in frame 12 at the earliest. Those behind it wait until it leaves the front.
  if (op->stage_ == 0) {
    if (frame <= op->requestFrame_) return;
    op->stage_ = 1;
    op->progress_ = 0.9f;
    return;
  }
  // Holding activation back also holds every later async request; plain LoadScene calls do not
  // pass through here.
  if (!op->allowSceneActivation) return;
  // Removed before loading, because handlers may enqueue more; the local `op` keeps the operation
  // alive.
  pending.erase(pending.begin());
  DoLoad(op->scene_, op->mode_);
  op->progress_ = 1.0f;
  // Set before the callbacks, so both see isDone() as true.
  op->done_ = true;
  if (op->onDone_) op->onDone_(op->scene_);
  op->completed.Invoke(*op);
}

bool Scene::isLoaded() const {
  if (handle == -1) return true;
  return Engine::HasCurrent() && State().Find(handle) != nullptr;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  if (!Engine::HasCurrent()) return {};
  return Engine::Current().SceneRoots(handle);
}

int Scene::rootCount() const { return static_cast<int>(GetRootGameObjects().size()); }

Scene SceneManager::GetActiveScene() {
  Engine& engine = Engine::Current();
  if (Scene* s = State().Find(engine.activeSceneId)) return *s;
  if (engine.activeSceneId == -1) return Persistent();
  // The active id can belong to a scene that is not listed; the handle is then returned without a
  // name.
  return Scene{engine.activeSceneId, "", -1};
}

bool SceneManager::SetActiveScene(const Scene& scene) {
  // The persistent scene is not in the list, so it is refused here as well.
  Scene* s = State().Find(scene.handle);
  if (!s) {
    Debug::LogError(Str("SceneManager.SetActiveScene: scene '", scene.name, "' is not loaded"));
    return false;
  }
  const Scene previous = GetActiveScene();
  Engine::Current().activeSceneId = scene.handle;
  // Passes the listed entry, not the caller's copy, which is matched by handle alone and may carry
  // another name.
  if (!(previous == *s)) State().activeSceneChanged.Invoke(previous, *s);
  return true;
}

Scene SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
  return RequestLoad(SceneRegistry::Find(name), Str("'", name, "'"), mode);
}

Scene SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
  return RequestLoad(SceneRegistry::Find(buildIndex), Str("with build index ", buildIndex), mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode,
                                                             std::function<void(Scene)> onDone) {
  return RequestAsync(SceneRegistry::Find(name), Str("'", name, "'"), mode, std::move(onDone));
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode,
                                                             std::function<void(Scene)> onDone) {
  return RequestAsync(SceneRegistry::Find(buildIndex), Str("with build index ", buildIndex), mode, std::move(onDone));
}

bool SceneManager::UnloadScene(const Scene& scene) {
  SceneState& s = State();
  if (scene.handle == -1 || !s.Find(scene.handle)) {
    Debug::LogError(Str("SceneManager.UnloadScene: scene '", scene.name, "' is not loaded"));
    return false;
  }
  const int handle = scene.handle;
  // The result true means the unload was accepted; during a frame or another load it happens
  // later.
  s.Schedule([handle] {
    Engine& engine = Engine::Current();
    SceneState& st = State();
    ++st.depth;
    st.DoUnload(handle);
    // If the active scene was removed, the oldest listed one takes over: with handles 0 and 3
    // listed and 3 active, unloading 3 makes 0 active.
    if (engine.activeSceneId == handle && !st.loaded.empty()) engine.activeSceneId = st.loaded.front().handle;
    --st.depth;
    st.RunQueued();
  });
  return true;
}

int SceneManager::sceneCount() { return static_cast<int>(State().loaded.size()); }

Scene SceneManager::GetSceneAt(int index) {
  auto& loaded = State().loaded;
  if (index < 0 || index >= static_cast<int>(loaded.size())) return Scene{};
  return loaded[static_cast<size_t>(index)];
}

Scene SceneManager::GetSceneByName(const std::string& name) {
  for (auto& s : State().loaded)
    if (s.name == name) return s;
  return Scene{};
}

Scene SceneManager::GetSceneByBuildIndex(int buildIndex) {
  for (auto& s : State().loaded)
    if (s.buildIndex == buildIndex && buildIndex >= 0) return s;
  return Scene{};
}

Scene SceneManager::persistentScene() { return Persistent(); }

bool SceneManager::isUnloading() { return Engine::Current().sceneUnloading; }

// The events live in SceneState, so a subscription belongs to the engine that is current when it
// is made.
Event<Scene, LoadSceneMode>& SceneManager::sceneLoaded() { return State().sceneLoaded; }
Event<Scene>& SceneManager::sceneUnloaded() { return State().sceneUnloaded; }
Event<Scene, Scene>& SceneManager::activeSceneChanged() { return State().activeSceneChanged; }

}  // namespace engine
