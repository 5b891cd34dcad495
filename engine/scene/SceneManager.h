#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"

namespace engine {

class GameObject;

enum class LoadSceneMode { Single, Additive };

// A loaded (or loading) scene. `handle` is the id carried by GameObject::scene(); -1 is the
// persistent scene of objects kept with DontDestroyOnLoad.
struct Scene {
  int handle = -2;
  std::string name;
  int buildIndex = -1;

  bool IsValid() const { return handle != -2; }
  bool isLoaded() const;
  std::vector<GameObject*> GetRootGameObjects() const;
  int rootCount() const;
  bool operator==(const Scene& o) const { return handle == o.handle; }
};

// A scene load spread over frames.
class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  // While false the load stops at 0.9 and the scene is not switched.
  bool allowSceneActivation = true;
  // The scene it loads (valid from the request on; loaded once done).
  const Scene& scene() const { return scene_; }
  // Raised once, on the main thread, when the scene is in place.
  Event<AsyncOperation&> completed;

 private:
  friend class SceneManager;
  friend class SceneState;
  float progress_ = 0.0f;
  bool done_ = false;
  int stage_ = 0;
  int64_t requestFrame_ = 0;
  LoadSceneMode mode_ = LoadSceneMode::Single;
  Scene scene_;
  std::function<void(Scene)> onDone_;
};

class SceneManager {
 public:
  static Scene GetActiveScene();
  // New objects go to the active scene. Fails for a scene that is not loaded.
  static bool SetActiveScene(const Scene& scene);

  // Loads a registered scene. Single unloads every other scene (not the persistent one) and makes
  // the new one active; Additive keeps them and leaves the active scene as it is. Called outside a
  // frame the load is done on return; called during a frame it happens after that frame's
  // destruction step (the caller may itself be in the scene being unloaded). An unknown scene
  // gives an invalid Scene and a log line.
  static Scene LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  static Scene LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  // Over frames: progress rises and the switch happens at the end of a later frame, then
  // `onDone` and `completed` run once. Null for an unknown scene.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                        LoadSceneMode mode = LoadSceneMode::Single,
                                                        std::function<void(Scene)> onDone = {});
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single,
                                                        std::function<void(Scene)> onDone = {});
  // Destroys a loaded scene's objects (deferred like LoadScene during a frame).
  static bool UnloadScene(const Scene& scene);

  static int sceneCount();
  static Scene GetSceneAt(int index);
  static Scene GetSceneByName(const std::string& name);
  static Scene GetSceneByBuildIndex(int buildIndex);
  static Scene persistentScene();
  // True while a scene's objects are being torn down: OnDestroy can tell an unload from a death.
  static bool isUnloading();

  static Event<Scene, LoadSceneMode>& sceneLoaded();
  static Event<Scene>& sceneUnloaded();
  // Previous and new active scene.
  static Event<Scene, Scene>& activeSceneChanged();
};

// Scene bookkeeping of one engine; added to the current engine on first use.
class SceneState final : public EngineSystem {
 public:
  SceneState();
  void FrameEnd() override;
  static SceneState& Of(Engine& engine);

  std::vector<Scene> loaded;
  std::vector<std::shared_ptr<AsyncOperation>> pending;
  int nextHandle = 1;
  int depth = 0;
  // Loads and unloads asked for while one is under way; they run, in order, once it is done.
  std::vector<std::function<void()>> queued;
  bool draining = false;
  Event<Scene, LoadSceneMode> sceneLoaded;
  Event<Scene> sceneUnloaded;
  Event<Scene, Scene> activeSceneChanged;

  Scene* Find(int handle);
  std::shared_ptr<AsyncOperation> Enqueue(const Scene& scene, LoadSceneMode mode, std::function<void(Scene)> onDone);
  void DoLoad(const Scene& scene, LoadSceneMode mode);
  void DoUnload(int handle);
  // Runs `fn` now when no load is under way and no frame is running, after the load under way, or
  // after the frame's destruction step.
  void Schedule(std::function<void()> fn);
  void RunQueued();
};

}  // namespace engine
