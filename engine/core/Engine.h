#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Object;
struct ObjectHandle;
class Component;
class Behaviour;
class GameObject;

// Each system's place inside a frame step, whatever order the systems were made in. Thread work
// posted for this frame lands first; the UI reads pointer events after the devices; the network
// pumps after both, so remote calls see this frame's input; the UI draws over the world.
enum class SystemOrder : int {
  MainThread = 10,
  Input = 20,
  EventSystem = 30,
  Network = 40,
  Web = 45,
  Scene = 50,
  SceneViews = 60,
  Physics = 70,
  Audio = 80,
  Renderer = 90,
  UIRenderer = 100,
  Unplaced = 1000,  // after every placed system, in the order added
};

// A layer that takes part in the frame: input, physics, rendering, audio, network.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  SystemOrder order() const { return order_; }
  // Step 1: read input events (devices or a script); network messages are pumped here too.
  virtual void ReadInput() {}
  // Step 3, once per fixed step after every FixedUpdate: the physics step and its callbacks.
  virtual void FixedStep(float /*dt*/) {}
  // Step 7.
  virtual void Render() {}
  // After step 9, when the frame's destruction is done.
  virtual void FrameEnd() {}

 private:
  friend class Engine;
  SystemOrder order_ = SystemOrder::Unplaced;
};

struct TimeState {
  double deltaTime = 0.0;
  double unscaledDeltaTime = 0.0;
  double time = 0.0;
  double unscaledTime = 0.0;
  double realtime = 0.0;
  double fixedDeltaTime = 0.02;
  double fixedTime = 0.0;
  double timeScale = 1.0;
  double maximumDeltaTime = 1.0 / 3.0;
  double sceneLoadTime = 0.0;
  int64_t frameCount = 0;
  int64_t fixedStepCount = 0;
  bool inFixedTimeStep = false;
};

// Frame phases, in the order they run.
enum class FramePhase : int {
  Idle = 0,
  Input = 1,
  Start = 2,
  Fixed = 3,
  Update = 4,
  Routines = 5,
  LateUpdate = 6,
  Render = 7,
  EndOfFrame = 8,
  Destroy = 9,
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine the static APIs (Time, GameObject::Create, ...) talk to: the last one made.
  static Engine& Current();
  static bool HasCurrent();

  // Runs one whole frame; `realDeltaSeconds` comes from the real clock or a test's fake one.
  void Frame(double realDeltaSeconds);

  // Systems run in the order of their place, so which one was touched first does not matter.
  template <class T>
  T* AddSystem(std::unique_ptr<T> system, SystemOrder order = SystemOrder::Unplaced) {
    T* raw = system.get();
    raw->order_ = order;
    InsertSystem(std::move(system));
    return raw;
  }
  template <class T>
  T* GetSystem() const {
    for (auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }
  void RemoveSystem(EngineSystem* system);
  const std::vector<std::unique_ptr<EngineSystem>>& Systems() const { return systems_; }

  TimeState& time() { return time_; }
  const TimeState& time() const { return time_; }
  FramePhase phase() const { return phase_; }

  bool headless = true;

  // Scenes: every root object carries a scene id; -1 is the persistent scene.
  int activeSceneId = 0;
  // True while a scene's objects are torn down, so OnDestroy can tell an unload from a death.
  bool sceneUnloading = false;
  bool quitting = false;
  // Destroys every root of the scene now, with `sceneUnloading` set.
  void DestroySceneObjects(int sceneId);
  std::vector<GameObject*> SceneRoots(int sceneId) const;

  // In creation order (roots: in sibling order), without the slots of destroyed entries.
  const std::vector<Component*>& AllComponents() const;
  const std::vector<GameObject*>& AllObjects() const;
  // How many behaviours the engine still makes this call on (those whose default was never reached).
  size_t BehavioursTaking(FrameCall call) const;
  const std::vector<GameObject*>& Roots() const;

  // Runs OnApplicationQuit on every behaviour once.
  void NotifyQuit();

  // Internal bookkeeping used by GameObject, Component and Transform.
  void RegisterObject(GameObject* go);
  void RegisterComponent(Component* c);
  void QueueStart(Behaviour* b);
  void MarkForDestroy(Object* obj, float delay);
  void DestroyNow(Object* obj);
  void AddRoot(GameObject* go, int index = -1);
  void RemoveRoot(GameObject* go);
  int RootIndex(const GameObject* go) const;
  void MoveRoot(GameObject* go, int index);

  // Routines.
  void AddRoutine(std::shared_ptr<RoutineState> state);
  void StopRoutinesOf(Behaviour* host);
  void StopRoutine(const std::shared_ptr<RoutineState>& state);
  // Resumes a routine now (its first part, or a parent whose child ended).
  void ResumeRoutine(const std::shared_ptr<RoutineState>& state);
  size_t RoutineCount() const;

 private:
  void InsertSystem(std::unique_ptr<EngineSystem> system);
  // A system added or removed by another system's step shifts the loop's cursor with it.
  template <class F>
  void ForEachSystem(F&& step) {
    for (nextSystem_ = 0; nextSystem_ < systems_.size();) step(*systems_[nextSystem_++]);
    nextSystem_ = kNoCursor;
  }
  void RunStarts();
  void RunFixedSteps();
  void RunRoutines(FramePhase phase);
  bool RoutineReady(const WaitInfo& w, FramePhase phase) const;
  void ProcessDestroyed();
  void DestroyGameObjectTree(GameObject* go);
  void DestroyComponent(Component* c);
  void FreeComponent(Component* c);
  void Compact();
  // Removing an entry only empties its slot (constant time); the lists close up once per frame,
  // or when someone reads them, keeping their order.
  void CompactObjects() const;
  void CompactComponents() const;
  void CompactRoots() const;

  TimeState time_;
  FramePhase phase_ = FramePhase::Idle;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  static constexpr size_t kNoCursor = static_cast<size_t>(-1);
  size_t nextSystem_ = kNoCursor;  // inside ForEachSystem: the index of the next system to step
  mutable std::vector<GameObject*> objects_;
  mutable std::vector<GameObject*> roots_;
  mutable std::vector<Component*> components_;
  std::vector<Behaviour*> behaviours_;
  // Per frame call, the behaviours that take it, in registration order (a default that was reached
  // leaves its list); a removal empties a slot, counted in frameCallHoles_.
  std::vector<Behaviour*> frameCalls_[kFrameCalls];
  size_t frameCallHoles_[kFrameCalls] = {};
  size_t behaviourHoles_ = 0;
  // One frame call on every behaviour that takes it.
  void RunFrameCall(FrameCall call);
  void DropFrameCall(Behaviour* b, FrameCall call);
  std::vector<std::shared_ptr<ObjectHandle>> pendingStart_;  // handles: a freed behaviour reads as null
  struct PendingDestroy {
    std::weak_ptr<ObjectHandle> handle;
    double at;
  };
  std::vector<PendingDestroy> destroyQueue_;
  std::vector<std::shared_ptr<RoutineState>> routines_;
  bool needsCompaction_ = false;
  mutable size_t objectsHoles_ = 0;
  mutable size_t componentsHoles_ = 0;
  mutable size_t rootHoles_ = 0;
  bool quitNotified_ = false;
};

}  // namespace engine
