/*
 * Runs the frame loop and keeps the lists of live objects, components and systems. Frame advances
 * the clocks, then goes through input, starts, fixed steps, updates, routines, rendering and
 * destruction in a fixed order. Registered entries store their own slot number, so a removal can
 * just empty the slot; the lists close up later, in Compact or when a reader asks for them.
 * Callbacks can create, disable or destroy objects, so many loops walk by index, pass over empty
 * slots and recheck handles or flags. Destruction queued by MarkForDestroy is carried out at the
 * end of the frame, while DestroyNow acts at once.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
Engine* g_current = nullptr;
std::vector<Engine*> g_live;  // engines still alive, oldest first
// Absorbs rounding in the summed clocks, so a fixed step that falls exactly on the current time is
// not put off to the next frame.
constexpr double kTimeEpsilon = 1e-9;
}  // namespace

Engine::Engine() {
  // A worker thread may have logged first; lines of the engine's own thread are never queued.
  Debug::SetMainThread();
  g_live.push_back(this);
  g_current = this;
}

Engine::~Engine() {
  // Tear down as the current engine, so OnDestroy code reaches this one and not a newer one.
  Engine* wasCurrent = g_current;
  g_current = this;
  quitting = true;
  sceneUnloading = true;
  phase_ = FramePhase::Destroy;
  // DestroyNow takes the root out of roots_, which moves the loop along, and roots created by
  // OnDestroy code are torn down too. Empty slots at the back are popped along with their count.
  while (!roots_.empty()) {
    if (GameObject* last = roots_.back())
      DestroyNow(last);
    else
      roots_.pop_back(), --rootHoles_;
  }
  routines_.clear();
  systems_.clear();
  std::erase(g_live, this);
  // With engines A and then B, destroying B makes A current, while destroying A as B is current
  // leaves B in place.
  g_current = wasCurrent != this ? wasCurrent : (g_live.empty() ? nullptr : g_live.back());
}

Engine& Engine::Current() { return *g_current; }
bool Engine::HasCurrent() { return g_current != nullptr; }

void Engine::RemoveSystem(EngineSystem* system) {
  for (size_t i = 0; i < systems_.size(); ++i) {
    if (systems_[i].get() != system) continue;
    systems_.erase(systems_.begin() + static_cast<long>(i));
    // Keeps ForEachSystem from skipping one: with the cursor at 3, removing index 1 moves the next
    // system to index 2.
    if (nextSystem_ != kNoCursor && i < nextSystem_) --nextSystem_;
    return;
  }
}

void Engine::InsertSystem(std::unique_ptr<EngineSystem> system) {
  // upper_bound places a system after those of equal order, so ties keep the order they were added
  // in.
  auto at =
      std::upper_bound(systems_.begin(), systems_.end(), system->order_,
                       [](SystemOrder order, const std::unique_ptr<EngineSystem>& s) { return order < s->order_; });
  const size_t index = static_cast<size_t>(at - systems_.begin());
  systems_.insert(at, std::move(system));
  // An insertion before the cursor would otherwise step the current system again; the new one
  // waits for the next pass. Inserted right at the cursor, it is stepped next.
  if (nextSystem_ != kNoCursor && index < nextSystem_) ++nextSystem_;
}

void Engine::Frame(double realDeltaSeconds) {
  realDeltaSeconds = std::max(0.0, realDeltaSeconds);
  ++time_.frameCount;
  time_.unscaledDeltaTime = realDeltaSeconds;
  // Clamped before scaling: a 0.5 s hitch at timeScale 1 gives a deltaTime of about 0.333, while
  // the unscaled clocks still advance by the full 0.5.
  time_.deltaTime = std::min(realDeltaSeconds, time_.maximumDeltaTime) * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.unscaledTime += realDeltaSeconds;
  time_.realtime += realDeltaSeconds;

  phase_ = FramePhase::Input;
  Debug::FlushThreaded();
  ForEachSystem([](EngineSystem& s) { s.ReadInput(); });

  // Starts come before fixed steps and updates, since RunFrameCall passes over behaviours that
  // have not started.
  phase_ = FramePhase::Start;
  RunStarts();

  phase_ = FramePhase::Fixed;
  RunFixedSteps();

  phase_ = FramePhase::Update;
  RunFrameCall(kUpdateCall);

  phase_ = FramePhase::Routines;
  RunRoutines(FramePhase::Routines);

  phase_ = FramePhase::LateUpdate;
  RunFrameCall(kLateUpdateCall);

  phase_ = FramePhase::Render;
  ForEachSystem([](EngineSystem& s) { s.Render(); });

  phase_ = FramePhase::EndOfFrame;
  RunRoutines(FramePhase::EndOfFrame);

  // Queued destruction waits until rendering and the end-of-frame routines are over, so a marked
  // object still exists for them.
  phase_ = FramePhase::Destroy;
  ProcessDestroyed();

  phase_ = FramePhase::Idle;
  ForEachSystem([](EngineSystem& s) { s.FrameEnd(); });
}

void Engine::RunFrameCall(FrameCall call) {
  static constexpr const char* kNames[] = {"FixedUpdate", "Update", "LateUpdate"};
  auto& list = frameCalls_[call];
  // Behaviours added by a call wait for the next frame.
  for (size_t i = 0, n = list.size(); i < n; ++i) {
    Behaviour* b = list[i];
    if (!b || !b->started_ || !b->enabledNotified_ || b->IsPendingDestroy() || b->gameObject()->IsPendingDestroy())
      continue;
    GuardedCall(b, kNames[call], [b, call] {
      switch (call) {
        case kFixedUpdateCall:
          b->FixedUpdate();
          break;
        case kUpdateCall:
          b->Update();
          break;
        default:
          b->LateUpdate();
          break;
      }
    });
    // The call may have freed it (its slot is then empty).
    if (list[i] == b && b->IgnoresFrameCall(call)) DropFrameCall(b, call);
  }
}

size_t Engine::BehavioursTaking(FrameCall call) const { return frameCalls_[call].size() - frameCallHoles_[call]; }

// Repeating it is harmless: the stored index becomes SIZE_MAX, so FreeComponent can call this for
// lists the behaviour has already left. The slot is emptied, not erased, because RunFrameCall may
// be walking the list.
void Engine::DropFrameCall(Behaviour* b, FrameCall call) {
  auto& list = frameCalls_[call];
  const size_t i = b->frameCallIndex_[call];
  b->frameCallIndex_[call] = SIZE_MAX;
  if (i >= list.size() || list[i] != b) return;
  list[i] = nullptr;
  ++frameCallHoles_[call];
  needsCompaction_ = true;
}

void Engine::RunStarts() {
  // Starts queued by a Start run in the same pass.
  for (int guard = 0; guard < 64 && !pendingStart_.empty(); ++guard) {
    std::vector<std::shared_ptr<ObjectHandle>> batch;
    // Swapped out so QueueStart calls made by a Start go to a fresh list. If 64 passes are not
    // enough, the rest waits for the next frame.
    batch.swap(pendingStart_);
    for (auto& h : batch) {
      auto* b = static_cast<Behaviour*>(h->ptr);
      if (!b) continue;
      // Cleared before the checks: a behaviour skipped here because it was disabled can then be
      // queued again by SetEnabled.
      b->startQueued_ = false;
      if (b->started_ || !b->enabledNotified_ || b->IsPendingDestroy() || b->gameObject()->IsPendingDestroy()) continue;
      b->started_ = true;
      GuardedCall(b, "Start", [b] { b->Start(); });
    }
  }
}

void Engine::RunFixedSteps() {
  const double dt = time_.fixedDeltaTime;
  if (dt <= 0.0) return;
  // With a step of 0.02, fixedTime 0 and time 0.05, this runs the steps to 0.02 and 0.04 and
  // leaves 0.01 for later frames.
  while (time_.fixedTime + dt <= time_.time + kTimeEpsilon) {
    time_.fixedTime += dt;
    ++time_.fixedStepCount;
    time_.inFixedTimeStep = true;
    RunFrameCall(kFixedUpdateCall);
    ForEachSystem([dt](EngineSystem& s) { s.FixedStep(static_cast<float>(dt)); });
    time_.inFixedTimeStep = false;
    RunRoutines(FramePhase::Fixed);
  }
}

void Engine::NotifyQuit() {
  if (quitNotified_) return;
  quitNotified_ = true;
  quitting = true;
  for (size_t i = 0; i < behaviours_.size(); ++i)
    if (Behaviour* b = behaviours_[i]) GuardedCall(b, "OnApplicationQuit", [b] { b->OnApplicationQuit(); });
}

void Engine::RegisterObject(GameObject* go) {
  go->registryIndex_ = objects_.size();
  objects_.push_back(go);
}

void Engine::RegisterComponent(Component* c) {
  c->registryIndex_ = components_.size();
  components_.push_back(c);
  if (c->IsBehaviour()) {
    auto* b = static_cast<Behaviour*>(c);
    b->behaviourIndex_ = behaviours_.size();
    behaviours_.push_back(b);
    for (int k = 0; k < kFrameCalls; ++k) {
      const auto call = static_cast<FrameCall>(k);
      // A new behaviour joins every list and leaves one once the default is reached. A clone
      // copies the flags of its original, so it stays out of the lists already known to be
      // pointless for it.
      if (b->IgnoresFrameCall(call)) continue;
      b->frameCallIndex_[k] = frameCalls_[k].size();
      frameCalls_[k].push_back(b);
    }
  }
}

void Engine::QueueStart(Behaviour* b) {
  if (b->started_ || b->startQueued_) return;
  b->startQueued_ = true;
  pendingStart_.push_back(b->handle());
}

// The reference is to the live list, so creating or destroying components while walking it changes
// it underfoot; a caller that does so needs a copy.
const std::vector<Component*>& Engine::AllComponents() const {
  CompactComponents();
  return components_;
}

const std::vector<GameObject*>& Engine::AllObjects() const {
  CompactObjects();
  return objects_;
}

const std::vector<GameObject*>& Engine::Roots() const {
  CompactRoots();
  return roots_;
}

void Engine::AddRoot(GameObject* go, int index) {
  if (go->rootIndex_ < roots_.size() && roots_[go->rootIndex_] == go) return;
  if (index < 0 || index >= static_cast<int>(roots_.size())) {
    go->rootIndex_ = roots_.size();
    roots_.push_back(go);
    return;
  }
  CompactRoots();
  // Closing the holes may have shortened the list: in [A, empty, B] index 2 is in range, then
  // becomes the end of [A, B].
  index = std::min(index, static_cast<int>(roots_.size()));
  roots_.insert(roots_.begin() + index, go);
  for (size_t i = static_cast<size_t>(index); i < roots_.size(); ++i) roots_[i]->rootIndex_ = i;
}

void Engine::RemoveRoot(GameObject* go) {
  const size_t i = go->rootIndex_;
  go->rootIndex_ = SIZE_MAX;
  if (i >= roots_.size() || roots_[i] != go) return;
  if (i + 1 == roots_.size()) {
    roots_.pop_back();
  } else {
    roots_[i] = nullptr;
    ++rootHoles_;
  }
}

void Engine::CompactRoots() const {
  while (!roots_.empty() && !roots_.back() && rootHoles_ > 0) roots_.pop_back(), --rootHoles_;
  // Holes at the back are gone by now without any renumbering. Of [A, empty, B, empty] one hole
  // remains here, so B moves from slot 2 to 1.
  if (rootHoles_ == 0) return;
  rootHoles_ = 0;
  std::erase(roots_, nullptr);
  for (size_t i = 0; i < roots_.size(); ++i) roots_[i]->rootIndex_ = i;
}

void Engine::CompactObjects() const {
  if (!objectsHoles_) return;
  objectsHoles_ = 0;
  std::erase(objects_, nullptr);
  for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->registryIndex_ = i;
}

void Engine::CompactComponents() const {
  if (!componentsHoles_) return;
  componentsHoles_ = 0;
  std::erase(components_, nullptr);
  for (size_t i = 0; i < components_.size(); ++i) components_[i]->registryIndex_ = i;
}

int Engine::RootIndex(const GameObject* go) const {
  CompactRoots();
  // Sibling index among the roots of the same scene.
  int i = 0;
  for (GameObject* r : roots_) {
    // For roots A and B of scene 0 with a root of scene -1 between them, B gets 1. An object that
    // is not a root gets -1.
    if (r == go) return i;
    if (r->scene() == go->scene()) ++i;
  }
  return -1;
}

void Engine::MoveRoot(GameObject* go, int index) {
  RemoveRoot(go);
  CompactRoots();
  int seen = 0;
  // Stays at the end of the list when the scene has too few roots. Moving C to 1 in A, P, B, C,
  // with P of another scene, gives A, P, C, B.
  size_t at = roots_.size();
  for (size_t i = 0; i < roots_.size(); ++i) {
    if (roots_[i]->scene() != go->scene()) continue;
    if (seen == index) {
      at = i;
      break;
    }
    ++seen;
  }
  roots_.insert(roots_.begin() + static_cast<long>(at), go);
  for (size_t i = at; i < roots_.size(); ++i) roots_[i]->rootIndex_ = i;
}

std::vector<GameObject*> Engine::SceneRoots(int sceneId) const {
  CompactRoots();
  std::vector<GameObject*> out;
  for (GameObject* r : roots_)
    if (r->scene() == sceneId) out.push_back(r);
  return out;
}

void Engine::DestroySceneObjects(int sceneId) {
  const bool was = sceneUnloading;
  sceneUnloading = true;
  // Walks the copy made by SceneRoots, as DestroyNow alters roots_.
  for (GameObject* r : SceneRoots(sceneId)) DestroyNow(r);
  sceneUnloading = was;
}

void Engine::MarkForDestroy(Object* obj, float delay) {
  if (!obj) return;
  if (dynamic_cast<Transform*>(obj)) {
    Debug::LogError("Destroying the Transform component is not allowed; destroy the game object instead");
    return;
  }
  if (delay <= 0.0f) {
    if (obj->pendingDestroy_) return;
    obj->pendingDestroy_ = true;
    destroyQueue_.push_back({obj->handle(), -1.0});
  } else {
    // Not marked here, so a delayed object keeps its frame calls until its time comes: delay 2 at
    // time 10 gives 12.
    destroyQueue_.push_back({obj->handle(), time_.time + delay});
  }
}

void Engine::DestroyNow(Object* obj) {
  if (!obj || !obj->handle()->ptr) return;
  if (auto* go = dynamic_cast<GameObject*>(obj)) {
    DestroyGameObjectTree(go);
  } else if (auto* c = dynamic_cast<Component*>(obj)) {
    if (dynamic_cast<Transform*>(c)) {
      Debug::LogError("Destroying the Transform component is not allowed; destroy the game object instead");
      return;
    }
    DestroyComponent(c);
  }
}

void Engine::ProcessDestroyed() {
  for (int guard = 0; guard < 64; ++guard) {
    std::vector<std::shared_ptr<ObjectHandle>> due;
    std::vector<PendingDestroy> later;
    for (auto& p : destroyQueue_) {
      // A negative time is due at once; the small tolerance lets an entry for 12 go at 11.999995.
      if (p.at >= 0.0 && p.at > time_.time + 1e-5) {
        later.push_back(p);
        continue;
      }
      if (auto h = p.handle.lock(); h && h->ptr) due.push_back(std::move(h));
    }
    // Swapped before any callback runs, so marks made by OnDestroy enter the new queue and are
    // handled by the next pass of this loop, up to 64 in a frame.
    destroyQueue_.swap(later);
    if (due.empty()) break;
    // An earlier entry may have taken a later one with it (a child of a destroyed parent).
    for (auto& h : due)
      if (h->ptr) DestroyNow(h->ptr);
  }
  Compact();
}

namespace {
// Takes `t` out of its parent's children; searched from the end, where children being freed
// (last first) or just added are, so tearing down a wide tree stays linear.
void DetachFromParent(std::vector<Transform*>& children, Transform* t) {
  for (size_t i = children.size(); i-- > 0;)
    if (children[i] == t) {
      children.erase(children.begin() + static_cast<long>(i));
      return;
    }
}
}  // namespace

void Engine::DestroyGameObjectTree(GameObject* root) {
  std::vector<GameObject*> tree;
  root->VisitHierarchy(true, [&](const GameObject* g) {
    tree.push_back(const_cast<GameObject*>(g));
    return true;
  });
  std::vector<GameObject*> members;  // sorted, for membership tests on wide trees
  if (tree.size() > 1) {
    members = tree;
    std::sort(members.begin(), members.end());
  }
  auto inTree = [&](GameObject* g) {
    return tree.size() == 1 ? g == root : std::binary_search(members.begin(), members.end(), g);
  };
  // Callbacks below may destroy members of the tree, so the passes check these handles before
  // reading through tree[k].
  std::vector<std::weak_ptr<ObjectHandle>> handles;
  for (GameObject* g : tree) {
    g->pendingDestroy_ = true;
    handles.push_back(g->handle());
  }
  // An object its dying parent's OnDisable moves out of the tree (a ghost, a player riding the
  // machine) is no longer destroyed with it.
  std::vector<char> spared(tree.size(), 0);
  for (size_t k = 0; k < tree.size(); ++k) {
    if (handles[k].expired() || !handles[k].lock()->ptr) continue;
    GameObject* g = tree[k];
    if (k > 0 && !g->transform()->IsChildOf(root->transform())) {
      spared[k] = 1;
      g->pendingDestroy_ = false;
      continue;
    }
    for (size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      if (!c->IsBehaviour()) continue;
      auto* b = static_cast<Behaviour*>(c);
      if (b->enabledNotified_) {
        // Cleared first, so SetEnabled(false) from inside OnDisable does not call it a second
        // time.
        b->enabledNotified_ = false;
        GuardedCall(b, "OnDisable", [b] { b->OnDisable(); });
      }
    }
  }
  // A separate pass, so the OnDisable calls for the collected tree are over before its first
  // OnDestroy runs.
  for (size_t k = 0; k < tree.size(); ++k) {
    if (spared[k] || !handles[k].lock() || !handles[k].lock()->ptr) continue;
    GameObject* g = tree[k];
    for (size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      c->pendingDestroy_ = true;
      if (c->IsBehaviour()) static_cast<Behaviour*>(c)->StopAllRoutines();
      // A component that was never awoken gets no OnDestroy, and clearing the flag keeps it to a
      // single call.
      if (c->awoken_) {
        c->awoken_ = false;
        GuardedCall(c, "OnDestroy", [c] { c->OnDestroy(); });
      }
    }
  }
  // Children parented to the dying tree by its own callbacks go with it, rather than outliving their parent.
  for (size_t k = 0; k < tree.size(); ++k) {
    if (spared[k] || !handles[k].lock() || !handles[k].lock()->ptr) continue;
    auto& children = tree[k]->transform()->children_;
    // `i` moves only past members: a destroyed child leaves the vector, and the next one slides
    // into its place.
    for (size_t i = 0; i < children.size();) {
      GameObject* child = children[i]->gameObject();
      if (inTree(child)) {
        ++i;
        continue;
      }
      DestroyGameObjectTree(child);  // detaches it from `children`
    }
  }
  // Detach the root, then free children before parents.
  if (!root->handle()->ptr) return;
  Transform* t = root->transform();
  if (t->parent_) {
    t->LeaveCleanList();
    DetachFromParent(t->parent_->children_, t);
  } else {
    RemoveRoot(root);
  }
  t->parent_ = nullptr;
  // Backwards, so a child is detached while its parent still exists.
  for (size_t k = tree.size(); k-- > 0;) {
    GameObject* g = tree[k];
    if (spared[k] || !handles[k].lock() || !handles[k].lock()->ptr) continue;
    for (auto& c : g->components_) FreeComponent(c.get());
    g->handle()->ptr = nullptr;
    objects_[g->registryIndex_] = nullptr;
    ++objectsHoles_;
    needsCompaction_ = true;
    if (Transform* gt = g->transform(); gt && gt->parent_) {
      gt->LeaveCleanList();
      DetachFromParent(gt->parent_->children_, gt);
    }
    for (Transform* c : g->transform_->cleanChildren_) c->cleanIndex_ = -1;
    g->transform_->cleanChildren_.clear();
    g->transform_->children_.clear();
    RemoveRoot(g);
    delete g;
  }
}

void Engine::DestroyComponent(Component* c) {
  GameObject* go = c->gameObject();
  if (c->IsBehaviour()) {
    auto* b = static_cast<Behaviour*>(c);
    if (b->enabledNotified_) {
      b->enabledNotified_ = false;
      GuardedCall(b, "OnDisable", [b] { b->OnDisable(); });
    }
    b->StopAllRoutines();
  }
  c->pendingDestroy_ = true;
  if (c->awoken_) {
    c->awoken_ = false;
    GuardedCall(c, "OnDestroy", [c] { c->OnDestroy(); });
  }
  if (!c->handle()->ptr) return;
  FreeComponent(c);
  auto& list = go->components_;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == c) {
      list.erase(list.begin() + static_cast<long>(i));
      break;
    }
}

void Engine::FreeComponent(Component* c) {
  c->handle()->ptr = nullptr;
  // Checks that the slot really holds `c` before emptying it, so a hole is counted once.
  if (c->registryIndex_ < components_.size() && components_[c->registryIndex_] == c) {
    components_[c->registryIndex_] = nullptr;
    ++componentsHoles_;
  }
  if (c->IsBehaviour()) {
    auto* b = static_cast<Behaviour*>(c);
    if (b->behaviourIndex_ < behaviours_.size() && behaviours_[b->behaviourIndex_] == b) {
      behaviours_[b->behaviourIndex_] = nullptr;
      ++behaviourHoles_;
    }
    for (int k = 0; k < kFrameCalls; ++k) DropFrameCall(b, static_cast<FrameCall>(k));
    if (b->routineCount_ > 0) StopRoutinesOf(b);
    // A routine still running (it destroyed its own host) ends at its next suspension: it must not reach back.
    if (b->routineCount_ > 0)
      for (auto& r : routines_)
        if (r->host == b) r->host = nullptr;
  }
  needsCompaction_ = true;
}

namespace {
// A list closes up once its empty slots are an eighth of it: closing up writes the new place into
// every entry, which for a big scene would touch all of it after each destroy.
bool WorthClosing(size_t holes, size_t size) { return holes > 0 && holes * 8 >= size; }
}  // namespace

void Engine::Compact() {
  // Roots close up on every call, ahead of the flag test, because RemoveRoot does not set
  // needsCompaction_.
  CompactRoots();
  if (!needsCompaction_) return;
  needsCompaction_ = false;
  // With 100 slots, 12 holes are left alone (96 is below 100) and 13 close the list (104).
  if (WorthClosing(objectsHoles_, objects_.size())) CompactObjects();
  if (WorthClosing(componentsHoles_, components_.size())) CompactComponents();
  if (WorthClosing(behaviourHoles_, behaviours_.size())) {
    behaviourHoles_ = 0;
    std::erase(behaviours_, nullptr);
    for (size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->behaviourIndex_ = i;
  }
  for (int k = 0; k < kFrameCalls; ++k) {
    auto& list = frameCalls_[k];
    if (!WorthClosing(frameCallHoles_[k], list.size())) continue;
    frameCallHoles_[k] = 0;
    std::erase(list, nullptr);
    for (size_t i = 0; i < list.size(); ++i) list[i]->frameCallIndex_[k] = i;
  }
  // Holes below the threshold keep the flag set, so a later Compact looks at them again even if
  // nothing more is destroyed.
  needsCompaction_ = objectsHoles_ || componentsHoles_ || behaviourHoles_ || frameCallHoles_[0] || frameCallHoles_[1] ||
                     frameCallHoles_[2];
}

}  // namespace engine
