/*
 * Makes component callbacks throw and checks that the engine logs the exception, keeps it from the
 * calling code and goes on with the other components. Faulty and Healthy write each call into one
 * shared list, which the tests search and count after stepping the world. The static switches must
 * be set before the components are added, because some callbacks already run during AddComponent.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// Throws from the one callback it is told to, after noting that it ran.
class Faulty : public Behaviour {
  TINKER_COMPONENT(Faulty)
 public:
  // Compared with the callback's name; while it is empty, nothing throws.
  static inline std::string throwIn;
  static inline std::vector<std::string>* calls = nullptr;
  void Awake() override { Run("Awake"); }
  void OnEnable() override { Run("OnEnable"); }
  void Start() override { Run("Start"); }
  void FixedUpdate() override { Run("FixedUpdate"); }
  void Update() override { Run("Update"); }
  void LateUpdate() override { Run("LateUpdate"); }
  void OnDisable() override { Run("OnDisable"); }
  void OnDestroy() override { Run("OnDestroy"); }

 private:
  void Run(const char* what) {
    // Noted before the throw, so a callback that fails still counts as having run.
    if (calls) calls->push_back(std::string("faulty.") + what);
    if (throwIn == what) throw std::runtime_error("broken gear");
  }
};

// The component after the faulty one: it must still be called.
class Healthy : public Behaviour {
  TINKER_COMPONENT(Healthy)
 public:
  static inline std::vector<std::string>* calls = nullptr;
  void Awake() override { Run("Awake"); }
  void OnEnable() override { Run("OnEnable"); }
  void Start() override { Run("Start"); }
  void FixedUpdate() override { Run("FixedUpdate"); }
  void Update() override { Run("Update"); }
  void LateUpdate() override { Run("LateUpdate"); }
  void OnDisable() override { Run("OnDisable"); }
  void OnDestroy() override { Run("OnDestroy"); }

 private:
  void Run(const char* what) {
    if (calls) calls->push_back(std::string("healthy.") + what);
  }
};

class SelfDestruct : public Behaviour {
  TINKER_COMPONENT(SelfDestruct)
 public:
  void Update() override {
    // The object may be gone after this call, so nothing below it touches a member.
    Object::DestroyImmediate(this);
    throw std::runtime_error("gone");
  }
};

class GuardedCallbackTest : public testing_support::TestWorld {
 protected:
  // The statics outlive a test while the list they point to belongs to the fixture. They are reset
  // before the base teardown, so a callback run in there neither throws nor writes to the list.
  void TearDown() override {
    Faulty::throwIn.clear();
    Faulty::calls = Healthy::calls = nullptr;
    TestWorld::TearDown();
  }
  std::vector<std::string> calls;
};

// Each callback in turn throws; the rest of the lifecycle of both components goes on as usual.
TEST_F(GuardedCallbackTest, AThrowingCallbackIsLoggedAndTheNextComponentStillRuns) {
  const std::vector<std::string> all = {"Awake",  "OnEnable",   "Start",     "FixedUpdate",
                                        "Update", "LateUpdate", "OnDisable", "OnDestroy"};
  for (const std::string& fault : all) {
    SCOPED_TRACE(fault);
    calls.clear();
    // Emptied for each fault, or the exception logged for the previous one would satisfy the
    // checks below.
    logs.clear();
    Faulty::throwIn = fault;
    Faulty::calls = Healthy::calls = &calls;
    GameObject* go = GameObject::Create("gearbox");
    // Added before Healthy, so that the throw comes ahead of the healthy component's turn.
    go->AddComponent<Faulty>();
    go->AddComponent<Healthy>();
    Step(1);
    // Switching off and on again brings in OnDisable and a second OnEnable, which must still work
    // after the fault.
    go->SetActive(false);
    go->SetActive(true);
    Object::Destroy(go);
    // Destroy takes effect during a step, so OnDestroy needs this one to run.
    Step(1);
    for (const std::string& cb : all) {
      EXPECT_NE(std::find(calls.begin(), calls.end(), "faulty." + cb), calls.end()) << cb;
      EXPECT_NE(std::find(calls.begin(), calls.end(), "healthy." + cb), calls.end()) << cb;
    }
    // Healthy ran as often as the faulty one for every callback.
    for (const std::string& cb : all)
      EXPECT_EQ(std::count(calls.begin(), calls.end(), "healthy." + cb),
                std::count(calls.begin(), calls.end(), "faulty." + cb))
          << cb;
    // At least one, not exactly one: OnEnable, for example, runs and throws twice in this
    // sequence.
    ASSERT_GE(CountLogs(LogType::Exception), 1);
    EXPECT_TRUE(Logged("Faulty." + fault + " on \"gearbox\": broken gear"));
  }
}

TEST_F(GuardedCallbackTest, EnablingFromGameCodeDoesNotThrowIntoTheCaller) {
  Faulty::throwIn = "OnEnable";
  GameObject* go = GameObject::Create("lamp");
  auto* f = go->AddComponent<Faulty>();
  f->SetEnabled(false);
  EXPECT_NO_THROW(f->SetEnabled(true));
  // The throw must not undo the switch: the component stays enabled.
  EXPECT_TRUE(f->enabled());
  // One from AddComponent, which enables the component for the first time, and one from
  // SetEnabled(true).
  EXPECT_EQ(CountLogs(LogType::Exception), 2);
}

// A behaviour that destroys itself and then throws is reported without touching freed memory.
TEST_F(GuardedCallbackTest, CallbackThatDestroysItsOwnComponentThenThrows) {
  GameObject* go = GameObject::Create("fuse");
  go->AddComponent<SelfDestruct>();
  go->AddComponent<Healthy>();
  Healthy::calls = &calls;
  Step(2);
  // The report has to say the component is gone instead of reading its name from it.
  EXPECT_TRUE(Logged("destroyed by it: gone"));
  // One per step: the throw in the first step costs Healthy no update, and in the second the
  // broken component no longer exists.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "healthy.Update"), 2);
}

}  // namespace
