#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/physics/ConfigurableJoint.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

// Notes each physics callback with the fixed step it came in; can throw from one of them.
class StepRecorder : public Behaviour {
  TINKER_COMPONENT(StepRecorder)
 public:
  std::vector<std::string> calls;
  std::string throwIn;
  void OnTriggerEnter(Collider&) override { Note("trigger"); }
  void OnCollisionEnter(const Collision&) override { Note("collision"); }
  void OnJointBreak(float) override { Note("break"); }

 private:
  void Note(const std::string& what) {
    calls.push_back(what);
    if (what == throwIn) throw std::runtime_error("recorder fault");
  }
};

}  // namespace

class CallbackOrderTest : public PhysicsTest {
 protected:
  // A body resting in the ground, inside a trigger, held by a joint too weak for its weight:
  // its first step brings a trigger enter, a collision enter and a joint break at once.
  StepRecorder* Scene() {
    Ground();
    auto* zone = GameObject::Create("zone");
    auto* box = zone->AddComponent<BoxCollider>();
    box->SetSize({6, 6, 6});
    box->SetIsTrigger(true);
    GameObject* body = Box({0, 0.45f, 0}, Vector3::one, 1.0f, "crate");
    auto* joint = body->AddComponent<ConfigurableJoint>();
    for (int i = 0; i < 6; ++i) joint->SetMotion(i, ConfigurableJointMotion::Locked);
    joint->SetBreakForce(0.001f);
    return body->AddComponent<StepRecorder>();
  }
};

TEST_F(CallbackOrderTest, TriggersThenCollisionsThenJointBreaksInOneStep) {
  StepRecorder* rec = Scene();
  Step(1);
  EXPECT_EQ(rec->calls, (std::vector<std::string>{"trigger", "collision", "break"}));
}

TEST_F(CallbackOrderTest, AThrowingCallbackIsLoggedAndTheOthersStillCome) {
  for (const char* fault : {"trigger", "collision", "break"}) {
    SCOPED_TRACE(fault);
    logs.clear();
    StepRecorder* rec = Scene();
    rec->throwIn = fault;
    Step(1);
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"trigger", "collision", "break"}));
    EXPECT_EQ(CountLogs(LogType::Exception), 1);
    EXPECT_TRUE(Logged("StepRecorder"));
    EXPECT_TRUE(Logged("\"crate\""));
    EXPECT_TRUE(Logged("recorder fault"));
    const std::vector<GameObject*> roots = world->Roots();
    for (GameObject* root : roots) Object::DestroyImmediate(root);
  }
}
