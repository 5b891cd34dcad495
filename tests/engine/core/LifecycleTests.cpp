/*
 * Runs small scenes through the engine's frame loop and checks which lifecycle callbacks fire, in
 * what order and in which frame. Probe writes "id.Callback" strings through the global pointer
 * g_trace into the trace vector of the Lifecycle fixture, and the tests compare that vector with
 * an expected list. The usual path is Make, then Step, then clearing the trace, then the action
 * under test and another Step, so that earlier callbacks don't mix with the checked ones. Ref
 * handles tell whether an object still exists where a raw pointer would dangle. Small helper
 * behaviours later on destroy, spawn or add things from inside their own callbacks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/TemplateRegistry.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// Points at the running fixture's trace, and is null outside a test so that a late callback
// records nothing instead of writing into a dead vector.
std::vector<std::string>* g_trace = nullptr;

void Trace(const std::string& who, const char* what) {
  if (g_trace) g_trace->push_back(who + "." + what);
}

// Records its own callbacks under `id`. The id starts as "p", and because Awake and OnEnable run
// inside AddComponent on an active object, those two are logged as "p.Awake" and "p.OnEnable"
// before a caller can set another id.
class Probe : public Behaviour {
  TINKER_COMPONENT(Probe)
 public:
  std::string id = "p";
  bool traceUpdates = true;
  void Awake() override { Trace(id, "Awake"); }
  void OnEnable() override { Trace(id, "OnEnable"); }
  void Start() override { Trace(id, "Start"); }
  void FixedUpdate() override {
    if (traceUpdates) Trace(id, "FixedUpdate");
  }
  void Update() override {
    if (traceUpdates) Trace(id, "Update");
    // Runs after the Update entry is recorded, so whatever the hook triggers shows up in the trace
    // behind this probe's own "Update".
    if (onUpdate) onUpdate(this);
  }
  void LateUpdate() override {
    if (traceUpdates) Trace(id, "LateUpdate");
  }
  void OnDisable() override { Trace(id, "OnDisable"); }
  void OnDestroy() override { Trace(id, "OnDestroy"); }
  std::function<void(Probe*)> onUpdate;
};

class Lifecycle : public testing_support::TestWorld {
 protected:
  // The world is built first and the trace attached last, so nothing that happens during the base
  // setup is recorded.
  void SetUp() override {
    TestWorld::SetUp();
    g_trace = &trace;
  }
  // The reverse order matters: the world is torn down while the trace can still take entries, and
  // the pointer is cleared before the fixture and its vector go away.
  void TearDown() override {
    TestWorld::TearDown();
    g_trace = nullptr;
  }
  // Creates an object with one Probe. The parent is set before the component is added, so Awake
  // already runs in the final hierarchy. Entries logged under the default id are then renamed:
  // Make("a") turns "p.Awake" into "a.Awake". The prefix test includes the dot, so "parent.Awake"
  // is left alone.
  Probe* Make(const std::string& id, GameObject* parent = nullptr) {
    auto* go = GameObject::Create(id);
    if (parent) go->transform()->SetParent(parent->transform());
    auto* p = go->AddComponent<Probe>();
    // Awake and OnEnable ran before `id` was set.
    for (auto& t : trace)
      if (t.rfind("p.", 0) == 0) t = id + t.substr(1);
    p->id = id;
    return p;
  }
  std::vector<std::string> trace;
};

TEST_F(Lifecycle, FirstFramesRunCallbacksInOrder) {
  Make("a");
  EXPECT_EQ(trace, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  trace.clear();
  Step();
  // Start comes before the first FixedUpdate, not just before the first Update, and both happen in
  // the first Step after creation.
  EXPECT_EQ(trace, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

// The trace is checked straight after SetActive, without a Step in between, so a version that
// queued OnEnable or OnDisable for the next frame would fail. Reactivating gives no second Awake.
TEST_F(Lifecycle, SetActiveRunsEnableAndDisableInsideTheCall) {
  Probe* a = Make("a");
  Step();
  trace.clear();
  a->gameObject()->SetActive(false);
  EXPECT_EQ(trace, (std::vector<std::string>{"a.OnDisable"}));
  trace.clear();
  Step();
  EXPECT_TRUE(trace.empty()) << "an inactive object gets no updates";
  a->gameObject()->SetActive(true);
  EXPECT_EQ(trace, (std::vector<std::string>{"a.OnEnable"}));
}

TEST_F(Lifecycle, InactiveObjectDefersAwakeAndStartUntilActivated) {
  auto* go = GameObject::Create("late");
  // Deactivating before AddComponent holds Awake back, which also lets the id be set in time: the
  // entry reads "late.Awake" and not "p.Awake".
  go->SetActive(false);
  auto* p = go->AddComponent<Probe>();
  p->id = "late";
  EXPECT_TRUE(trace.empty());
  Step();
  EXPECT_TRUE(trace.empty());
  go->SetActive(true);
  EXPECT_EQ(trace, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
  trace.clear();
  Step();
  EXPECT_EQ(trace.front(), "late.Start");
}

// Destroy called from Update only marks the object. It stays valid until the teardown at the end
// of the same Step, when OnDisable and then OnDestroy run and the Ref turns false. After that `a`
// must not be dereferenced.
TEST_F(Lifecycle, DestroyTakesEffectAtEndOfFrame) {
  Probe* a = Make("a");
  Make("b");
  Step();
  trace.clear();
  Ref<Probe> ref(a);
  a->onUpdate = [](Probe* self) { Object::Destroy(self->gameObject()); };
  Step();
  // a destroys itself in Update; b still runs, LateUpdate skips a; teardown at step 9.
  EXPECT_EQ(trace, (std::vector<std::string>{"a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update", "b.LateUpdate",
                                             "a.OnDisable", "a.OnDestroy"}));
  EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
  Probe* a = Make("a");
  Step();
  bool added = false;
  a->onUpdate = [&](Probe* self) {
    // The hook runs again on the second Step, and without this flag it would add another probe
    // there and spoil the expected list.
    if (added) return;
    added = true;
    auto* c = self->gameObject()->AddComponent<Probe>();
    c->id = "c";
    c->traceUpdates = true;
  };
  trace.clear();
  Step();
  // The new probe gets Awake and OnEnable inside AddComponent, still under the id "p", but no
  // LateUpdate in this frame. Its Start opens the next frame, ahead of the older probe's
  // FixedUpdate.
  EXPECT_EQ(trace, (std::vector<std::string>{"a.FixedUpdate", "a.Update", "p.Awake", "p.OnEnable", "a.LateUpdate"}));
  trace.clear();
  Step();
  EXPECT_EQ(trace, (std::vector<std::string>{"c.Start", "a.FixedUpdate", "c.FixedUpdate", "a.Update", "c.Update",
                                             "a.LateUpdate", "c.LateUpdate"}));
}

// Destroying the root of a three-level chain removes the levels below it too. The grandchild's
// OnDestroy is counted to show that it runs exactly once, although the object is reached through
// two ancestors.
TEST_F(Lifecycle, DestroyingParentTakesChildrenAndClearsRefs) {
  Probe* parent = Make("parent");
  Probe* child = Make("child", parent->gameObject());
  Probe* grandchild = Make("grand", child->gameObject());
  Step();
  trace.clear();
  Ref<GameObject> childRef(child->gameObject());
  Ref<Probe> grandRef(grandchild);
  Object::Destroy(parent->gameObject());
  EXPECT_TRUE(childRef) << "destruction waits for the end of the frame";
  Step();
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(grandRef);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "grand.OnDestroy"), 1);
  EXPECT_TRUE(world->Roots().empty());
}

// A dying object may hand a child on (a ghost or a rider): what its OnDisable takes out of it lives on.
class Releaser : public Behaviour {
  TINKER_COMPONENT(Releaser)
 public:
  Ref<Transform> keep;
  void OnDisable() override {
    // The pending-destroy test separates dying from a plain deactivation, which also calls
    // OnDisable. Without it, switching the parent off would already detach the kept child.
    if (keep && gameObject()->IsPendingDestroy()) keep->SetParent(nullptr, true);
  }
};

// The parent dies with two children, and its Releaser frees one of them, `rider`, during
// OnDisable. So the set of objects to tear down can't be fixed before the OnDisable calls have
// run. The rider keeps its own child `hand`, and neither gets a disable or destroy call, while
// `stays` goes with the parent.
TEST_F(Lifecycle, AChildTakenOutByItsDyingParentsOnDisableLivesOn) {
  Probe* parent = Make("parent");
  Probe* rider = Make("rider", parent->gameObject());
  Probe* riderHand = Make("hand", rider->gameObject());
  Probe* stays = Make("stays", parent->gameObject());
  parent->gameObject()->AddComponent<Releaser>()->keep = rider->transform();
  Step();
  trace.clear();
  Ref<Probe> riderRef(rider), handRef(riderHand), staysRef(stays);
  Object::Destroy(parent->gameObject());
  Step();
  EXPECT_FALSE(staysRef);
  // ASSERT is used here because the lines below dereference the raw pointers, which is valid only
  // if both objects survived.
  ASSERT_TRUE(riderRef) << "taken out, it is not destroyed";
  ASSERT_TRUE(handRef) << "nor what it holds";
  EXPECT_FALSE(rider->gameObject()->IsPendingDestroy());
  EXPECT_EQ(rider->transform()->parent(), nullptr);
  EXPECT_EQ(riderHand->transform()->parent(), rider->transform());
  for (const char* call : {"rider.OnDisable", "rider.OnDestroy", "hand.OnDisable", "hand.OnDestroy"})
    EXPECT_EQ(std::count(trace.begin(), trace.end(), call), 0) << call;
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "stays.OnDestroy"), 1);
  trace.clear();
  Step();
  EXPECT_NE(std::find(trace.begin(), trace.end(), "rider.Update"), trace.end()) << "it goes on as before";
}

// `a` was made first and so updates first, and it removes `b` before the loop reaches it. The loop
// must cope with an entry vanishing ahead of it: b.Update may not run in that frame, and
// b.OnDestroy runs once.
TEST_F(Lifecycle, DestroyDuringIterationOfAnotherObject) {
  Probe* a = Make("a");
  Probe* b = Make("b");
  Step();
  Ref<Probe> bRef(b);
  // a destroys b immediately (engine-internal path) in the middle of the update loop.
  a->onUpdate = [&](Probe*) {
    if (bRef) Object::DestroyImmediate(bRef->gameObject());
  };
  trace.clear();
  Step();
  EXPECT_FALSE(bRef);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "b.Update"), 0);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "b.OnDestroy"), 1);
}

// Make and SetEnabled log Awake, OnEnable and OnDisable, which the clear drops. Start stays owed
// while the behaviour is disabled. After enabling, the first entry comes from the SetEnabled call
// itself and the second from the following Step.
TEST_F(Lifecycle, DisabledBehaviourSkipsUpdatesAndStart) {
  Probe* a = Make("a");
  a->SetEnabled(false);
  trace.clear();
  Step();
  EXPECT_TRUE(trace.empty());
  a->SetEnabled(true);
  Step();
  EXPECT_EQ(trace.front(), "a.OnEnable");
  EXPECT_EQ(trace[1], "a.Start");
}

// The child is switched off by itself first, so switching the parent off must not give it a second
// OnDisable. Switching the child on under an inactive parent changes just its own flag. The
// OnEnable for both follows when the parent comes back, parent first.
TEST_F(Lifecycle, DeactivatingParentDisablesChildrenOnce) {
  Probe* parent = Make("parent");
  Probe* child = Make("child", parent->gameObject());
  child->gameObject()->SetActive(false);
  trace.clear();
  parent->gameObject()->SetActive(false);
  EXPECT_EQ(trace, (std::vector<std::string>{"parent.OnDisable"}));
  child->gameObject()->SetActive(true);
  EXPECT_FALSE(child->gameObject()->activeInHierarchy());
  trace.clear();
  parent->gameObject()->SetActive(true);
  EXPECT_EQ(trace, (std::vector<std::string>{"parent.OnEnable", "child.OnEnable"}));
}

TEST_F(Lifecycle, DestroySingleComponentKeepsObject) {
  Probe* a = Make("a");
  Step();
  trace.clear();
  Ref<Probe> ref(a);
  // Taken before the Step because `a` is gone afterwards, while its object must still be there to
  // be asked.
  GameObject* go = a->gameObject();
  Object::Destroy(a);
  Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
  EXPECT_EQ(go->name(), "a");
}

TEST_F(Lifecycle, DelayedDestroyWaitsScaledSeconds) {
  Probe* a = Make("a");
  Ref<Probe> ref(a);
  Object::Destroy(a->gameObject(), 0.1f);
  // The numbers rest on the default step length of Step: four steps have to stay short of 0.1
  // seconds and six have to pass it.
  Step(4);
  EXPECT_TRUE(ref);
  Step(2);
  EXPECT_FALSE(ref);
}

// Overrides no callback, so it also serves as the behaviour that takes no frame calls. The name is
// used as a string in AddComponent("Plain"), so renaming the class means changing those strings.
class Plain : public Behaviour {
  TINKER_COMPONENT(Plain)
 public:
  int value = 0;
};
class Other : public Behaviour {
  TINKER_COMPONENT(Other)
};

// The components are added in the order p1, p2, pr, which differs from the hierarchy order.
// Lookups from an object walk the hierarchy starting with the object itself and give pr first,
// while FindObjectsOfType follows creation order and gives pr last. Components on the inactive c1
// appear only when `true` is passed, and FindWithTag skips inactive objects as well.
TEST_F(Lifecycle, LookupsFollowHierarchyAndActivity) {
  auto* root = GameObject::Create("root");
  auto* c1 = GameObject::Create("c1");
  auto* c2 = GameObject::Create("c2");
  c1->transform()->SetParent(root->transform());
  c2->transform()->SetParent(root->transform());
  auto* p1 = c1->AddComponent<Plain>();
  auto* p2 = c2->AddComponent<Plain>();
  auto* pr = root->AddComponent<Plain>();
  c1->SetActive(false);

  EXPECT_EQ(root->GetComponentInChildren<Plain>(), pr) << "self first";
  EXPECT_EQ(c2->GetComponentInParent<Plain>(), p2);
  EXPECT_EQ(root->GetComponentsInChildren<Plain>(), (std::vector<Plain*>{pr, p2}));
  EXPECT_EQ(root->GetComponentsInChildren<Plain>(true), (std::vector<Plain*>{pr, p1, p2}));
  EXPECT_EQ(FindObjectsOfType<Plain>(), (std::vector<Plain*>{p2, pr}));
  EXPECT_EQ(FindObjectsOfType<Plain>(true), (std::vector<Plain*>{p1, p2, pr}));
  EXPECT_EQ(root->CountComponents<Plain>(), 1);
  EXPECT_EQ(root->GetComponent<Other>(), nullptr);

  c2->SetTag("Player");
  EXPECT_EQ(GameObject::FindWithTag("Player"), c2);
  c2->SetActive(false);
  EXPECT_EQ(GameObject::FindWithTag("Player"), nullptr);
}

TEST_F(Lifecycle, ComponentsByNameAndMessages) {
  auto* go = GameObject::Create("x");
  Component* c = go->AddComponent("Plain");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(go->GetComponent<Plain>(), c);
  EXPECT_EQ(go->GetComponent("Plain"), c);
  // An unknown type name gives null and logs one error. The later check that the count is still 1
  // shows that a message without a listener is not an error.
  EXPECT_EQ(go->AddComponent("NoSuchThing"), nullptr);
  EXPECT_EQ(CountLogs(LogType::Error), 1);

  int got = 0;
  // The payload travels as std::any, so the cast must name the exact type that was sent. A float
  // in place of the 7 would make any_cast throw.
  c->OnMessage("SetValue", [&](const std::any& a) { got = std::any_cast<int>(a); });
  go->SendMessage("SetValue", 7);
  go->SendMessage("NobodyListens");
  EXPECT_EQ(got, 7);
  EXPECT_EQ(CountLogs(LogType::Error), 1);
}

TEST_F(Lifecycle, CloneCopiesSettingsNotIdentity) {
  auto* go = GameObject::Create("x");
  auto* p = go->AddComponent<Plain>();
  p->value = 5;
  // The clone belongs to no game object, so the test owns it and frees it through the unique_ptr.
  std::unique_ptr<Component> copy(p->CloneComponent());
  auto* cp = dynamic_cast<Plain*>(copy.get());
  ASSERT_NE(cp, nullptr);
  EXPECT_EQ(cp->value, 5);
  EXPECT_NE(cp->GetInstanceID(), p->GetInstanceID());
  EXPECT_EQ(cp->gameObject(), nullptr);
}

// Counters are global because the behaviours that raise them may be destroyed before the test
// reads them. The test resets each one before use.
int g_starts = 0, g_bombFixedUpdates = 0;

class Singleton : public Behaviour {
  TINKER_COMPONENT(Singleton)
 public:
  // Static, so it outlives a single world. The test that uses it sets it back to null when done.
  static inline Ref<Singleton> Instance;
  void Awake() override {
    if (Instance) {
      Object::Destroy(gameObject());  // a second copy removes itself
      return;
    }
    Instance = this;
  }
  void Start() override { ++g_starts; }
};

class SelfDestructInFixed : public Behaviour {
  TINKER_COMPONENT(SelfDestructInFixed)
 public:
  void FixedUpdate() override {
    ++g_bombFixedUpdates;
    Object::Destroy(gameObject());
  }
};

// The second Singleton destroys itself in Awake, inside AddComponent, and must be gone before its
// Start, so the count stays at the first one's 1. The second half gives one frame 0.1 seconds,
// enough for five fixed steps. The object destroys itself in the first of them, and the other four
// must skip it.
TEST_F(Lifecycle, ObjectDestroyedThisFrameGetsNoStartOrMoreFixedUpdates) {
  g_starts = 0;
  GameObject::Create("first")->AddComponent<Singleton>();
  Step();
  Ref<Singleton> copy(GameObject::Create("second")->AddComponent<Singleton>());
  Step();
  EXPECT_FALSE(copy);
  EXPECT_EQ(g_starts, 1) << "the copy destroyed in Awake never starts";
  Singleton::Instance = nullptr;

  g_bombFixedUpdates = 0;
  GameObject::Create("bomb")->AddComponent<SelfDestructInFixed>();
  Step(1, 0.1);  // five fixed steps owed
  EXPECT_EQ(g_bombFixedUpdates, 1);
}

// Creates a new object during teardown and hangs it under the dying one, so the teardown has to
// pick up children that did not exist when it began.
class Spawner : public Behaviour {
  TINKER_COMPONENT(Spawner)
 public:
  Ref<GameObject> spawned;
  void OnDestroy() override {
    auto* go = GameObject::Create("debris");
    go->AddComponent<Probe>()->id = "debris";
    go->transform()->SetParent(transform());
    spawned = go;
  }
};

class DestroysOnDestroy : public Behaviour {
  TINKER_COMPONENT(DestroysOnDestroy)
 public:
  Ref<GameObject> target;
  void OnDestroy() override {
    // Asks again for an object that is already being torn down, which must not lead to a second
    // OnDestroy.
    Object::Destroy(gameObject());
    Object::Destroy(target.get());
  }
};

TEST_F(Lifecycle, TeardownRequestsInsideOnDestroy) {
  // A child parented to a dying object from its OnDestroy goes with it (no orphan, no leak).
  auto* s = GameObject::Create("spawner")->AddComponent<Spawner>();
  Ref<Spawner> sRef(s);
  Object::Destroy(s->gameObject());
  Step();
  EXPECT_FALSE(sRef);
  EXPECT_TRUE(world->Roots().empty());
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "debris.OnDestroy"), 1);

  // Parent and child both destroyed in one frame; Destroy called again from inside OnDestroy.
  Probe* parent = Make("parent");
  Probe* child = Make("child", parent->gameObject());
  Probe* other = Make("other");
  Probe* sibling = parent->gameObject()->AddComponent<Probe>();
  sibling->id = "sibling";
  parent->gameObject()->AddComponent<Spawner>();
  auto* chain = parent->gameObject()->AddComponent<DestroysOnDestroy>();
  chain->target = other->gameObject();
  Ref<Probe> otherRef(other);
  Step();
  trace.clear();
  // Requests the child, then its parent, then the child again, so the child is due both by itself
  // and through its parent. While the parent goes, its Spawner adds debris and its
  // DestroysOnDestroy asks for `other`. The loop below expects one OnDestroy for each of the five
  // names.
  child->onUpdate = [](Probe* self) {
    Object::Destroy(self->gameObject());
    Object::Destroy(self->transform()->parent()->gameObject());
    Object::Destroy(self->gameObject());
  };
  Step();
  for (const char* who : {"parent", "child", "sibling", "debris", "other"})
    EXPECT_EQ(std::count(trace.begin(), trace.end(), std::string(who) + ".OnDestroy"), 1) << who;
  EXPECT_FALSE(otherRef) << "destroyed from an OnDestroy in the same frame";
  EXPECT_TRUE(world->Roots().empty());
}

// Adds a probe from its own Awake.
struct Adder : Behaviour {
  TINKER_COMPONENT(Adder)
  Probe** out = nullptr;
  // Writes through `out`, so the pointer has to be set before Awake runs. That is why the object
  // is inactive when this component is added.
  void Awake() override {
    *out = gameObject()->AddComponent<Probe>();
    (*out)->id = "added";
  }
};

TEST_F(Lifecycle, ComponentAddedInAwakeDuringActivation) {
  auto* go = GameObject::Create("go");
  go->SetActive(false);
  Probe* first = go->AddComponent<Probe>();
  first->id = "first";
  Probe* added = nullptr;
  auto* adder = go->AddComponent<Adder>();
  adder->out = &added;
  EXPECT_EQ(added, nullptr) << "Awake waits for activation";
  go->SetActive(true);
  ASSERT_NE(added, nullptr);
  // The probe added in the middle of the activation gets its Awake and OnEnable once, without a
  // repeat from the activation that is still going through the object's components.
  EXPECT_EQ(trace, (std::vector<std::string>{"first.Awake", "first.OnEnable", "p.Awake", "p.OnEnable"}));
  trace.clear();
  Step();
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "added.Start"), 1);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "first.Start"), 1);
}

// A behaviour that takes no frame call is walked once for each and then never again, however many
// there are; the ones that take them go on in the order they came, clones included.
TEST_F(Lifecycle, OnlyBehavioursTakingAFrameCallAreWalkedForIt) {
  Engine& engine = Engine::Current();
  // Counts are compared with this starting value, since the engine's list may already hold
  // behaviours that the test did not make.
  const size_t before = engine.BehavioursTaking(kUpdateCall);
  std::vector<Probe*> probes;
  Plain* quiet = nullptr;
  for (int i = 0; i < 300; ++i) {
    quiet = GameObject::Create("quiet")->AddComponent<Plain>();
    // Hits i = 0, 100 and 200, which gives p0, p1 and p2 scattered among 300 quiet objects.
    if (i % 100 == 0) probes.push_back(Make("p" + std::to_string(i / 100)));
  }
  Step();
  Step();
  for (FrameCall call : {kFixedUpdateCall, kUpdateCall, kLateUpdateCall})
    EXPECT_EQ(engine.BehavioursTaking(call), before + probes.size()) << int(call);
  GameObject* quietCopy = Instantiate(quiet->gameObject());
  GameObject* probeCopy = Instantiate(probes[1]->gameObject());
  // Gives the clone its own id, so its updates can be told from those of the original p1.
  probeCopy->GetComponent<Probe>()->id = "copy";
  EXPECT_EQ(engine.BehavioursTaking(kUpdateCall), before + probes.size() + 1);  // the quiet copy joins none
  Object::DestroyImmediate(probes[0]->gameObject());
  trace.clear();
  Step();
  std::vector<std::string> updates;
  for (const auto& t : trace)
    if (t.ends_with(".Update")) updates.push_back(t);
  EXPECT_EQ(updates, (std::vector<std::string>{"p1.Update", "p2.Update", "copy.Update"}));
  // Three probes plus one copy minus the destroyed p0 makes three again.
  EXPECT_EQ(engine.BehavioursTaking(kUpdateCall), before + probes.size());
  EXPECT_TRUE(quietCopy->GetComponent<Plain>()->isActiveAndEnabled());
}

// Emptied slots of the engine's lists wait to be closed up, but no reader ever sees one.
TEST_F(Lifecycle, DestroyedObjectsNeverShowInTheListsWhileTheirSlotsWait) {
  std::vector<GameObject*> made;
  for (int i = 0; i < 200; ++i) made.push_back(Make("m" + std::to_string(i))->gameObject());
  Step();
  for (int i : {3, 50, 199}) Object::DestroyImmediate(made[size_t(i)]);
  Object::Destroy(made[7]);
  Step();
  const auto& objects = Engine::Current().AllObjects();
  EXPECT_EQ(std::count(objects.begin(), objects.end(), nullptr), 0);
  const auto& components = Engine::Current().AllComponents();
  EXPECT_EQ(std::count(components.begin(), components.end(), nullptr), 0);
  const auto found = FindObjectsOfType<Probe>();
  // 200 objects minus three destroyed at once and one destroyed at the end of the frame. With m3
  // gone, index 3 holds m4, and with m7 gone too, index 6 holds m8. The last is m198 because m199
  // was removed.
  ASSERT_EQ(found.size(), 196u);
  // Still in the order they were made.
  EXPECT_EQ(found[3]->id, "m4");
  EXPECT_EQ(found[6]->id, "m8");
  EXPECT_EQ(found.back()->id, "m198");
}

}  // namespace
