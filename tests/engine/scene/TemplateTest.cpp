/*
 * Exercises Instantiate, which builds an object tree either from a builder function registered
 * under a path or from an object already in the world. The fixture registers the templates before
 * each test, and small components record what happens to them: Snowball notes the speed its Awake
 * saw and counts its enables, while Wiring holds references for the copy to redirect. A template's
 * tree is built first and woken afterwards; a clone likewise has its field values before it wakes.
 * References into the copied tree must end up in the copy, and those leading out of it must stay
 * as they were.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/TemplateRegistry.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// Probe for the wake-up order. speedAtAwake starts at -1, a value no test gives to speed, so -1
// means Awake has not run and another value is the speed at the moment it did.
struct Snowball : Behaviour {
  TINKER_COMPONENT(Snowball)
  float speed = 0.0f;
  float speedAtAwake = -1.0f;
  int enables = 0;
  void Awake() override { speedAtAwake = speed; }
  void OnEnable() override { ++enables; }
};

// The clone test relies on this macro variant: Instantiate leaves the component off the copy and
// logs its name, and the rest of the object is still copied.
struct Handle : Component {
  TINKER_COMPONENT_NOCOPY(Handle)
};

// Holds refs of every shape a component keeps: to its own tree and to the world outside it.
struct Wiring : Behaviour {
  TINKER_COMPONENT(Wiring)
  Ref<GameObject> self;
  Ref<GameObject> child;
  Ref<Transform> childTransform;
  Ref<Snowball> childBall;
  Ref<Wiring> itself;
  Ref<GameObject> outside;
  Ref<Component> asBase;
  std::vector<Ref<Snowball>> balls;
  Ref<GameObject> viaAssignment;

  // Has to be written out because declaring the copy constructor removes the implicit default one,
  // which AddComponent<Wiring>() needs.
  Wiring() = default;
  // Lists the fields by hand, so a Ref added to Wiring must be added here too or copies get a
  // default one. viaAssignment is filled by assignment in the body, which makes the clone test
  // cover both ways of copying a Ref.
  Wiring(const Wiring& other)
      : Behaviour(other),
        self(other.self),
        child(other.child),
        childTransform(other.childTransform),
        childBall(other.childBall),
        itself(other.itself),
        outside(other.outside),
        asBase(other.asBase),
        balls(other.balls) {
    viaAssignment = other.viaAssignment;
  }
};

class TemplateTest : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    // The registry is reached through static functions, so entries left by an earlier test are
    // cleared before these are added.
    TemplateRegistry::Clear();
    TemplateRegistry::Register("miscs/snowball", [](GameObject& root) {
      root.SetTag("Projectile");
      // speed is assigned after AddComponent returns, yet the first test expects Awake to see
      // 12.5. That holds while the tree stays asleep until the builder has finished.
      root.AddComponent<Snowball>()->speed = 12.5f;
      GameObject* trail = GameObject::Create("trail");
      trail->transform()->SetParent(root.transform());
      trail->transform()->SetLocalPosition({0, 0, -1});
      trail->AddComponent<Snowball>()->speed = 1.0f;
    });
    // The final false leaves the instantiated root inactive, so its Snowball gets no Awake.
    TemplateRegistry::Register(
        "inhands/hidden", [](GameObject& root) { root.AddComponent<Snowball>(); }, false);
  }
};

TEST_F(TemplateTest, InstantiateBuildsTreeThenWakesItWithEditorValues) {
  // A yaw of 90 degrees turns the trail's local (0, 0, -1) into (-1, 0, 0), so with the root at
  // (1, 2, 3) the child is expected at (0, 2, 3).
  GameObject* go = Instantiate("miscs/snowball", Vector3(1, 2, 3), Quaternion::Euler({0, 90, 0}));
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->name(), "snowball(Clone)");
  EXPECT_EQ(go->tag(), "Projectile");
  EXPECT_TRUE(go->activeInHierarchy());
  EXPECT_TRUE(go->transform()->position() == Vector3(1, 2, 3));
  auto* ball = go->GetComponent<Snowball>();
  EXPECT_FLOAT_EQ(ball->speedAtAwake, 12.5f);
  // One enable, not two: the component must not be enabled while the tree is being built and again
  // when it wakes.
  EXPECT_EQ(ball->enables, 1);
  ASSERT_EQ(go->ChildCount(), 1);
  EXPECT_FLOAT_EQ(go->ChildAt(0)->GetComponent<Snowball>()->speedAtAwake, 1.0f);
  // The child's local offset turns with the root.
  EXPECT_TRUE(go->ChildAt(0)->transform()->position() == Vector3(0, 2, 3));
}

TEST_F(TemplateTest, InstantiateUnderParentAndInactiveTemplates) {
  GameObject* parent = GameObject::Create("hand");
  parent->transform()->SetPosition({5, 0, 0});
  GameObject* held = Instantiate("miscs/snowball", parent->transform());
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->ParentObject(), parent);
  // No position was passed, so the copy sits at its parent's origin.
  EXPECT_TRUE(held->transform()->position() == Vector3(5, 0, 0));

  GameObject* hidden = Instantiate(Template{"inhands/hidden"});
  ASSERT_NE(hidden, nullptr);
  EXPECT_FALSE(hidden->activeSelf());
  EXPECT_FLOAT_EQ(hidden->GetComponent<Snowball>()->speedAtAwake, -1.0f);
}

TEST_F(TemplateTest, UnknownTemplateGivesNullAndLog) {
  EXPECT_EQ(Instantiate("blocks/nothing"), nullptr);
  EXPECT_TRUE(Logged("blocks/nothing"));
}

TEST_F(TemplateTest, CloneCopiesValuesChildrenAndSkipsUncloneableComponents) {
  GameObject* original = GameObject::Create("block");
  original->SetLayer(9);
  original->transform()->SetPosition({0, 4, 0});
  original->transform()->SetLocalScale({2, 2, 2});
  auto* s = original->AddComponent<Snowball>();
  s->speed = 3.0f;
  s->SetEnabled(false);
  original->AddComponent<Handle>();
  GameObject* child = GameObject::Create("off");
  child->transform()->SetParent(original->transform());
  child->SetActive(false);

  GameObject* copy = Instantiate(original);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "block(Clone)");
  EXPECT_EQ(copy->layer(), 9);
  EXPECT_TRUE(copy->transform()->position() == Vector3(0, 4, 0));
  EXPECT_TRUE(copy->transform()->localScale() == Vector3(2, 2, 2));
  auto* cs = copy->GetComponent<Snowball>();
  ASSERT_NE(cs, nullptr);
  EXPECT_NE(cs, s);
  // A disabled component still gets its Awake. The source's speed was set after AddComponent, so 3
  // comes from an Awake on the copy that ran once the fields were copied.
  EXPECT_FLOAT_EQ(cs->speedAtAwake, 3.0f);
  EXPECT_FALSE(cs->enabled());
  // The counter is copied like the other fields, so the copy starts from the source's count and an
  // OnEnable of its own would put it one ahead.
  EXPECT_EQ(cs->enables, s->enables);  // disabled: no OnEnable of its own
  EXPECT_EQ(copy->GetComponent<Handle>(), nullptr);
  EXPECT_TRUE(Logged("Handle"));
  ASSERT_EQ(copy->ChildCount(), 1);
  EXPECT_FALSE(copy->ChildAt(0)->activeSelf());

  // Cloning by component returns the copy's matching component, placed where asked.
  Snowball* again = Instantiate(s, Vector3(7, 0, 0), Quaternion::identity);
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, s);
  EXPECT_TRUE(again->transform()->position() == Vector3(7, 0, 0));
}

TEST_F(TemplateTest, CloneRefsIntoItsOwnTreePointAtTheCopyAndOutsideRefsStay) {
  GameObject* outside = GameObject::Create("world");
  GameObject* original = GameObject::Create("machine");
  GameObject* child = GameObject::Create("wheel");
  child->transform()->SetParent(original->transform());
  GameObject* grandchild = GameObject::Create("hub");
  grandchild->transform()->SetParent(child->transform());
  auto* childBall = child->AddComponent<Snowball>();
  auto* hubBall = grandchild->AddComponent<Snowball>();
  auto* w = original->AddComponent<Wiring>();
  w->self = original;
  w->child = child;
  w->childTransform = child->transform();
  w->childBall = childBall;
  w->itself = w;
  w->outside = outside;
  // Held as a Component although the target is a Snowball two levels down: redirecting has to go
  // by the object pointed at, not by the declared type.
  w->asBase = hubBall;
  // The null entry must stay null and keep its slot, so the copied vector still has three
  // elements.
  w->balls = {childBall, hubBall, nullptr};
  w->viaAssignment = grandchild;

  GameObject* copy = Instantiate(original);
  ASSERT_NE(copy, nullptr);
  auto* cw = copy->GetComponent<Wiring>();
  ASSERT_NE(cw, nullptr);
  GameObject* copyChild = copy->ChildAt(0);
  GameObject* copyHub = copyChild->ChildAt(0);
  EXPECT_EQ(cw->self.get(), copy);
  EXPECT_EQ(cw->child.get(), copyChild);
  EXPECT_EQ(cw->childTransform.get(), copyChild->transform());
  EXPECT_EQ(cw->childBall.get(), copyChild->GetComponent<Snowball>());
  EXPECT_EQ(cw->itself.get(), cw);
  EXPECT_EQ(cw->asBase.get(), copyHub->GetComponent<Snowball>());
  ASSERT_EQ(cw->balls.size(), 3u);
  EXPECT_EQ(cw->balls[0].get(), copyChild->GetComponent<Snowball>());
  EXPECT_EQ(cw->balls[1].get(), copyHub->GetComponent<Snowball>());
  EXPECT_EQ(cw->balls[2].get(), nullptr);
  EXPECT_EQ(cw->viaAssignment.get(), copyHub);
  EXPECT_EQ(cw->outside.get(), outside);

  // The original keeps its own wiring.
  EXPECT_EQ(w->child.get(), child);
  EXPECT_EQ(w->balls[1].get(), hubBall);

  // Cloning a subtree: refs above the copied part point outside it and stay.
  auto* up = grandchild->AddComponent<Wiring>();
  up->self = original;
  up->itself = up;
  // When the whole machine was cloned, a ref to original was redirected; here it is not. What
  // counts as inside depends on the root passed to Instantiate.
  GameObject* hubCopy = Instantiate(grandchild);
  EXPECT_EQ(hubCopy->GetComponent<Wiring>()->self.get(), original);
  EXPECT_EQ(hubCopy->GetComponent<Wiring>()->itself.get(), hubCopy->GetComponent<Wiring>());
}

}  // namespace
