/*
 * Drives an Animator through its parameters, its IK callbacks and its footstep events, and checks
 * the resulting values and bone positions. The IK tests build a humanoid rig, add a behaviour that
 * sets goals from OnAnimatorIK, then step the world and read the bones back. Bones are read after
 * a step, since that is when the callback has run and the pose is solved.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/support/TestWorld.h"

using namespace engine;

class AnimatorTest : public testing_support::TestWorld {};

TEST_F(AnimatorTest, ParametersByNameAndId) {
  auto* an = GameObject::Create("avatar")->AddComponent<Animator>();
  an->AddParameter("Speed", AnimatorControllerParameterType::Float);
  an->AddParameter("Grounded", AnimatorControllerParameterType::Bool);
  an->AddParameter("Tool", AnimatorControllerParameterType::Int);
  an->AddParameter("Jump", AnimatorControllerParameterType::Trigger);
  const int speed = Animator::StringToHash("Speed");
  EXPECT_EQ(speed, Animator::StringToHash("Speed"));
  // Names are case-sensitive, so "speed" is a different parameter.
  EXPECT_NE(speed, Animator::StringToHash("speed"));
  an->SetFloat(speed, 2.5f);
  EXPECT_FLOAT_EQ(an->GetFloat("Speed"), 2.5f);
  an->SetBool("Grounded", true);
  EXPECT_TRUE(an->GetBool(Animator::StringToHash("Grounded")));
  an->SetInteger("Tool", 3);
  EXPECT_EQ(an->GetInteger("Tool"), 3);
  an->SetFloat("Tool", 9.f);  // wrong kind: ignored
  EXPECT_EQ(an->GetInteger("Tool"), 3);
  // Setting an undeclared name must not create the parameter.
  an->SetFloat("Missing", 1.f);
  EXPECT_FALSE(an->HasParameter(Animator::StringToHash("Missing")));
  an->SetTrigger("Jump");
  // The first call reports the trigger and clears it, so the second finds nothing.
  EXPECT_TRUE(an->ConsumeTrigger(Animator::StringToHash("Jump")));
  EXPECT_FALSE(an->ConsumeTrigger(Animator::StringToHash("Jump")));
}

namespace {
class Reacher : public Behaviour, public AnimatorIKReceiver {
  TINKER_COMPONENT(Reacher)
 public:
  // The first step needs a point within the arm's reach, as the hand is expected to land on it;
  // the test later moves it out of reach.
  Vector3 target{0.45f, 1.2f, 0.3f};
  int calls = 0;
  void OnAnimatorIK(int) override {
    auto* an = GetComponent<Animator>();
    // Compared with ikPassCount to show that one step makes exactly one IK pass.
    ++calls;
    an->SetIKPosition(AvatarIKGoal::RightHand, target);
    an->SetIKPositionWeight(AvatarIKGoal::RightHand, 1.f);
    an->SetLookAtPosition({0, 1.7f, 5});
    an->SetLookAtWeight(1.f, 0.f, 1.f, 0.f, 0.f);
  }
};
}  // namespace

TEST_F(AnimatorTest, IkGoalsReachTheIkPassAndTheHandReachesTheGoal) {
  auto* go = GameObject::Create("avatar");
  auto* an = go->AddComponent<Animator>();
  an->BuildHumanoidRig();
  auto* reacher = go->AddComponent<Reacher>();
  Step();
  EXPECT_EQ(reacher->calls, 1);
  EXPECT_EQ(an->ikPassCount(), 1);
  EXPECT_LT(Vector3::Distance(an->GetBoneTransform(HumanBodyBones::RightHand)->position(), reacher->target), 1e-3f);
  // The head turned towards the look-at point (straight ahead along +Z).
  EXPECT_GT(Vector3::Dot(an->GetBoneTransform(HumanBodyBones::Head)->forward(), Vector3::forward), 0.99f);
  // Out of reach: the arm stretches towards the goal without breaking.
  reacher->target = {3, 1.4f, 0};
  Step();
  const Vector3 hand = an->GetBoneTransform(HumanBodyBones::RightHand)->position();
  const Vector3 shoulder = an->GetBoneTransform(HumanBodyBones::RightUpperArm)->position();
  // Just the direction is checked, as the hand can't get there: a dot product above 0.99 means the
  // arm points within about 8 degrees of the goal.
  EXPECT_GT(Vector3::Dot((hand - shoulder).normalized(), (reacher->target - shoulder).normalized()), 0.99f);
}

TEST_F(AnimatorTest, LocomotionFiresFootsteps) {
  auto* go = GameObject::Create("avatar");
  auto* an = go->AddComponent<Animator>();
  an->AddParameter("Speed", AnimatorControllerParameterType::Float);
  int steps = 0;
  an->animationEvent.Subscribe([&](const std::string& name) { steps += name == "Footstep"; });
  // Speed is still 0 here, and standing still must give no footsteps.
  Step(10);
  EXPECT_EQ(steps, 0);
  an->SetFloat("Speed", 2.f);  // two cycles a second, two steps a cycle
  StepSeconds(1.0);
  // Two cycles times two steps make 4 in the second; the tolerance of 1 allows for where in the
  // cycle the walk starts.
  EXPECT_NEAR(steps, 4, 1);
}

namespace {
// Lifts the pelvis a little above the animated pose every frame, as a body IK would.
class PelvisLift : public Behaviour, public AnimatorIKReceiver {
  TINKER_COMPONENT(PelvisLift)
 public:
  void OnAnimatorIK(int) override {
    auto* an = GetComponent<Animator>();
    // Works only if bodyPosition starts from the animated pose each frame and not from the last
    // lifted one.
    an->SetBodyPosition(an->bodyPosition() + Vector3(0, 0.1f, 0));
  }
};
}  // namespace

TEST_F(AnimatorTest, BodyPositionOffsetEachFrameDoesNotDrift) {
  auto* go = GameObject::Create("avatar");
  auto* an = go->AddComponent<Animator>();
  an->BuildHumanoidRig();
  // Read before the lift is added, so it is the height without any offset.
  const float restY = an->GetBoneTransform(HumanBodyBones::Hips)->position().y;
  go->AddComponent<PelvisLift>();
  Step(5);
  // Five frames of piling up would raise the hips by 0.5 instead of 0.1.
  EXPECT_NEAR(an->GetBoneTransform(HumanBodyBones::Hips)->position().y, restY + 0.1f, 1e-4f);
  EXPECT_NEAR(an->bodyPosition().y, restY + 0.1f, 1e-4f);
}
