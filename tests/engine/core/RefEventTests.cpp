/*
 * Tests for object references, events, logging and layers, run against a live engine world. Most
 * cases use a fixture and call its Step to let a requested destruction take effect before checking
 * what references and events do. The last case builds its own Engine instead, because it needs a
 * log line written before the engine exists.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

class Listener : public Behaviour {
  TINKER_COMPONENT(Listener)
 public:
  int heard = 0;
  // Set in Awake, which has already run when AddComponent returns: the first test reads it without
  // a Step in between.
  static inline Ref<Listener> Instance;
  void Awake() override { Instance = this; }
};

class RefsAndEvents : public testing_support::TestWorld {};

TEST_F(RefsAndEvents, RefEmptiesWhenObjectDies) {
  auto* go = GameObject::Create("a");
  auto* l = go->AddComponent<Listener>();
  Ref<Listener> ref(l);
  // Built from the derived Ref, so the test also covers conversion to a base type and comparison
  // across the two types.
  Ref<Behaviour> base(ref);
  Ref<GameObject> goRef(go);
  EXPECT_TRUE(Listener::Instance);
  EXPECT_EQ(ref, base);
  Object::Destroy(go);
  Step();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(base);
  EXPECT_FALSE(goRef);
  EXPECT_FALSE(Listener::Instance) << "static singletons are refs too";
  EXPECT_EQ(ref.get(), nullptr);
  EXPECT_TRUE(ref == nullptr);
}

TEST_F(RefsAndEvents, SubscriptionDiesWithSubscriber) {
  Event<int> changed;
  auto* a = GameObject::Create("a")->AddComponent<Listener>();
  auto* b = GameObject::Create("b")->AddComponent<Listener>();
  Ref<Listener> bRef(b);
  changed.Subscribe(a, [a](int v) { a->heard += v; });
  changed.Subscribe(b, [b](int v) { b->heard += v; });
  int staticHeard = 0;
  // No owner is passed here, so this subscription ends only through the returned id.
  int id = changed.Subscribe([&](int v) { staticHeard += v; });
  changed.Invoke(1);
  Object::Destroy(b->gameObject());
  Step();
  ASSERT_FALSE(bRef);
  changed.Invoke(2);  // must not call into the freed listener
  EXPECT_EQ(a->heard, 3);
  EXPECT_EQ(staticHeard, 3);
  // Three handlers were added; the one owned by b is gone, leaving a's and the ownerless one. Both
  // totals are 1 + 2 = 3.
  EXPECT_EQ(changed.Count(), 2);
  changed.Unsubscribe(id);
  changed.Invoke(4);
  EXPECT_EQ(staticHeard, 3);
}

TEST_F(RefsAndEvents, ChangesDuringRaiseAreSafe) {
  Event<> e;
  int calls = 0;
  int second = 0;
  int first = 0;
  // The handler captures first by reference because the id is assigned only after Subscribe
  // returns; by the time Invoke runs it holds the real value.
  first = e.Subscribe([&] {
    ++calls;
    e.Unsubscribe(first);
    e.Subscribe([&] { ++second; });
  });
  e.Invoke();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(second, 0) << "a handler added during a raise waits for the next";
  e.Invoke();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(second, 1);
}

TEST_F(RefsAndEvents, LogSubscribersGetTextStackAndLevel) {
  std::string text, stack;
  LogType type = LogType::Log;
  int id = Debug::logMessageReceived().Subscribe([&](const std::string& t, const std::string& s, LogType l) {
    text = t;
    stack = s;
    type = l;
  });
  Debug::LogWarning("[Root]: careful");
  EXPECT_EQ(text, "[Root]: careful");
  EXPECT_EQ(type, LogType::Warning);
  Debug::LogError("broken");
  EXPECT_EQ(type, LogType::Error);
  EXPECT_FALSE(stack.empty());
  // A passing assert raises no message, so type still holds Error from the line before.
  Debug::Assert(true);
  EXPECT_EQ(type, LogType::Error);
  Debug::Assert(false, "bad");
  EXPECT_EQ(type, LogType::Assert);
  // The handler writes to locals of this test, so it must be removed before they go out of scope.
  Debug::logMessageReceived().Unsubscribe(id);
}

TEST_F(RefsAndEvents, LayerNamesAndMasks) {
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
  LayerMask::SetLayerName(8, "Player");
  LayerMask::SetLayerName(9, "Terrain");
  // An unknown name adds no bit: 256 | 512 = 768.
  EXPECT_EQ(LayerMask::GetMask({"Player", "Terrain", "Nope"}), (1 << 8) | (1 << 9));
  EXPECT_EQ(LayerMask::LayerToName(9), "Terrain");
  EXPECT_TRUE(LayerMask(LayerMask::GetMask({"Player"})).Contains(8));
}

}  // namespace

namespace {

// A worker that logs before the engine exists must not make the engine's own lines wait in the queue.
TEST(LogThreads, WorkerLinesWaitForTheEngineThreadAndEngineLinesDoNot) {
  // Joining guarantees the line is logged before Engine is constructed.
  std::thread([] { Debug::Log("worker first"); }).join();
  Engine engine;
  std::vector<std::string> heard;
  int id = Debug::logMessageReceived().Subscribe(
      [&](const std::string& text, const std::string&, LogType) { heard.push_back(text); });
  Debug::Log("main line");
  EXPECT_EQ(heard, (std::vector<std::string>{"main line"})) << "the engine thread's line arrives at once";
  std::thread([] { Debug::Log("worker line"); }).join();
  EXPECT_EQ(heard.size(), 1u) << "a worker's line waits for the next frame";
  engine.Frame(0.02);
  // Only the last entry is checked, so the test does not depend on whether "worker first" is
  // delivered in this frame too.
  EXPECT_EQ(heard.back(), "worker line");
  Debug::logMessageReceived().Unsubscribe(id);
}

}  // namespace
