/*
 * Checks the throwing tools: how long the button is held sets the charge, the charge shows on the
 * HUD's force slider, and the slider's fill decides how hard the object leaves the shot point. The
 * item and prefab tools throw when the controller handles a place request, while the snowball tool
 * throws by itself on the release of the button. Speeds are read around a physics step, because an
 * impulse or force changes the velocity just when physics runs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/ControlsKit.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/ui/Image.h"
#include "game/construction/BuildLinks.h"
#include "game/player/IKHelper.h"
#include "game/tools/SnowballThrowTool.h"
#include "game/tools/ThrowTools.h"
#include "tests/game/construction/BuildFixture.h"

using namespace engine;
using namespace game;

namespace {

class ThrowTools : public build_testing::BuildWorld {
 protected:
  void SetUp() override {
    BuildWorld::SetUp();
    // With a mass of 1 the momentum equals the velocity in number. The sphere collider is also
    // what Thrown uses to pick these bodies out.
    TemplateRegistry::Register("test/thrown", [](GameObject& root) {
      root.AddComponent<SphereCollider>()->SetRadius(0.1f);
      root.AddComponent<Rigidbody>()->SetMass(1.f);
    });
    ControlsKit::Current().Add("Action", KitControlType::Button);
    auto* sliderGo = GameObject::Create("ForceSlider");
    slider = sliderGo->AddComponent<Image>();
    // The tools read and write the charge through this HUD link, so it has to be set before one is
    // selected.
    BuildLinks::hud.forceSlider = slider;
    sliderGo->SetActive(false);
    model = GameObject::Create("ThrowModel");
    shot = GameObject::Create("Shot")->transform();
    shot->SetParent(model->transform(), false);
    shot->SetLocalPosition(Vector3(0, 0, 1));
    model->AddComponent<IKHelper>()->shotPoint = shot;
    // High above the ground and the block, looking somewhere off the axes.
    Aim(Vector3(0, 20, 0), Vector3(3, 22, 4));
    // The model takes the camera's pose, which puts the shot point one unit ahead along the view.
    model->transform()->SetPosition(camera->position());
    model->transform()->SetRotation(camera->rotation());
    model->SetActive(false);
    Inject();
  }
  void TearDown() override {
    ControlsKit::Current().Remove("Action");
    TemplateRegistry::Unregister("test/thrown");
    BuildWorld::TearDown();
  }

  // Unlike a tool taken up in play, this one is selected directly, without waiting for the
  // controller to step.
  template <class T>
  std::shared_ptr<T> Equip(InventoryItem* item) {
    auto tool = std::make_shared<T>();
    tool->toolObject = model;
    tool->cameraTransform = camera;
    build->SetupTool(item->id, tool);
    build->selectedItem = item;
    tool->Select();
    return tool;
  }
  // Holds "Action" for `seconds`, lets go, and the release's place request throws.
  void HoldAndThrow(double seconds) {
    ControlsKit::QueuePress("Action");
    StepSeconds(seconds);
    ControlsKit::QueueRelease("Action");
    Step();
    build->Place();
    Step();
  }
  // Bodies without a sphere collider, such as those of building parts, are left out of the count.
  static std::vector<Rigidbody*> Thrown() {
    std::vector<Rigidbody*> out;
    for (Rigidbody* b : FindObjectsOfType<Rigidbody>())
      if (b->GetComponent<SphereCollider>()) out.push_back(b);
    return out;
  }
  Vector3 View() const { return camera->forward(); }
  // The thrown momentum, read after the physics step that applies the impulse, without that
  // step's gravity.
  Vector3 Momentum(Rigidbody* body) {
    if (!stepped) Step();
    stepped = true;
    return (body->velocity() - Physics::gravity() * 0.02f) * body->mass();
  }
  bool stepped = false;

  Image* slider = nullptr;
  GameObject* model = nullptr;
  Transform* shot = nullptr;
};

TEST_F(ThrowTools, ACountedItemThrowsWithFullChargeSpinAndUsesItsLastOne) {
  InventoryItem* item = Item("snowman.ball", ItemKind::Nothing);
  item->countable = true;
  item->SetCount(1);
  auto tool = Equip<ItemThrowTool>(item);
  tool->item = item;
  tool->prefab = Template{"test/thrown"};
  int changes = 0;
  item->onCountChanged.Subscribe(item, [&](int) { ++changes; });

  ControlsKit::QueuePress("Action");
  // Long enough to fill the gauge, which stops at 1.
  StepSeconds(1.2);
  ControlsKit::QueueRelease("Action");
  Step();
  EXPECT_FLOAT_EQ(slider->fillAmount(), 1.f);
  // The controller's step alone, without a physics step, so the throw reads as it left the hand.
  build->Place();
  build->Update();
  std::vector<Rigidbody*> thrown = Thrown();
  ASSERT_EQ(thrown.size(), 1u);
  Rigidbody* body = thrown[0];
  EXPECT_LT((body->transform()->position() - shot->position()).magnitude(), 1e-4f);
  const Vector3 w = body->angularVelocity();
  // Full charge gives 144 x 1 x 1 / 10 = 14.4 on each axis. Just the size is checked, as the sign
  // may differ from axis to axis.
  for (float axis : {w.x, w.y, w.z}) EXPECT_NEAR(std::fabs(axis), 14.4f, 1e-3f);
  EXPECT_LT((Momentum(body) - View() * 14.4f).magnitude(), 1e-2f);
  EXPECT_EQ(item->count(), 0);
  EXPECT_EQ(changes, 1);

  // Run out: nothing more is thrown and the count stays.
  build->Place();
  build->Update();
  EXPECT_EQ(Thrown().size(), 1u);
  EXPECT_EQ(item->count(), 0);
}

TEST_F(ThrowTools, ThePrefabToolThrowsTwiceAsHardWithItsUpAxisAlongTheView) {
  auto tool = Equip<PrefabThrowTool>(Item("crate", ItemKind::Nothing));
  tool->prefab = Template{"test/thrown"};
  ControlsKit::QueuePress("Action");
  StepSeconds(1.2);
  ControlsKit::QueueRelease("Action");
  Step();
  build->Place();
  build->Update();
  std::vector<Rigidbody*> thrown = Thrown();
  ASSERT_EQ(thrown.size(), 1u);
  EXPECT_LT((thrown[0]->transform()->up() - View()).magnitude(), 1e-4f);
  // Twice the 14.4 that the item tool gives at full charge.
  EXPECT_LT((Momentum(thrown[0]) - View() * 28.8f).magnitude(), 1e-2f);
  EXPECT_LT(thrown[0]->angularVelocity().magnitude(), 1e-4f);
}

TEST_F(ThrowTools, AShortChargeBarelyThrows) {
  auto tool = Equip<ItemThrowTool>(Item("stone", ItemKind::Nothing));
  tool->prefab = Template{"test/thrown"};
  ControlsKit::QueuePress("Action");
  // A single step of holding, so the gauge has barely begun to fill.
  Step();
  ControlsKit::QueueRelease("Action");
  Step();
  const float fill = slider->fillAmount();
  build->Place();
  build->Update();
  std::vector<Rigidbody*> thrown = Thrown();
  ASSERT_EQ(thrown.size(), 1u);
  // Strength grows with the square of the fill: 0.1 would give k = 1.44 and a momentum of 0.144.
  // The bound of 1 below holds while the fill stays under about 0.26.
  const float k = 144.f * fill * fill;
  EXPECT_NEAR(Momentum(thrown[0]).magnitude(), k / 10.f, 1e-2f);
  EXPECT_LT(Momentum(thrown[0]).magnitude(), 1.f);
}

TEST_F(ThrowTools, TheSnowballToolPushesItsBallWithTheSquareOfTheCharge) {
  TemplateRegistry::Register("test/snowball", [](GameObject& root) {
    root.AddComponent<SphereCollider>()->SetRadius(0.1f);
    auto* body = root.AddComponent<Rigidbody>();
    body->SetMass(0.5f);
    // The ball starts kinematic and weightless, so the checks after Throw show that the tool
    // itself frees it.
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
  });
  auto tool = Equip<SnowballThrowTool>(Item("snowball", ItemKind::Nothing));
  tool->snowballPrefab = Template{"test/snowball"};
  tool->gauge.charging = false;
  // Full charge, held past one second: force 400 along the view, applied over one fixed step.
  tool->Charge(true, false);
  StepSeconds(1.2);
  // Sets the fill to exactly 1, so the expected force is the full 400.
  slider->SetFillAmount(1.f);
  GameObject* ball = tool->Throw();
  ASSERT_NE(ball, nullptr);
  auto* body = ball->GetComponent<Rigidbody>();
  EXPECT_FALSE(body->isKinematic());
  EXPECT_TRUE(body->useGravity());
  EXPECT_EQ(body->collisionDetectionMode(), CollisionDetectionMode::ContinuousDynamic);
  EXPECT_LT((ball->transform()->position() - shot->position()).magnitude(), 1e-4f);
  Vector3 before = body->velocity();
  Step();
  // Takes gravity's share out of the gained momentum. A force of 400 over 0.02 seconds leaves 8,
  // which for a mass of 0.5 is a speed of 16; an impulse of 400 would leave 400.
  const Vector3 gained = (body->velocity() - before) * body->mass() - Physics::gravity() * (body->mass() * 0.02f);
  EXPECT_LT((gained - View() * (400.f * 0.02f)).magnitude(), 1e-2f) << "a force, not an impulse";
  TemplateRegistry::Unregister("test/snowball");
}

TEST_F(ThrowTools, TheSnowballToolThrowsOnTheReleaseOfACharge) {
  TemplateRegistry::Register("test/snowball", [](GameObject& root) {
    root.AddComponent<SphereCollider>()->SetRadius(0.1f);
    root.AddComponent<Rigidbody>();
  });
  auto tool = Equip<SnowballThrowTool>(Item("snowball", ItemKind::Nothing));
  tool->snowballPrefab = Template{"test/snowball"};
  ControlsKit::QueueRelease("Action");
  Step(2);
  EXPECT_TRUE(Thrown().empty()) << "a release while idle throws nothing";
  ControlsKit::QueuePress("Action");
  StepSeconds(0.5);
  // The button is still down here. Putting the tool away empties the slider but not the gauge, so
  // the charge can resume when the tool is selected again.
  tool->Deselect();
  EXPECT_FLOAT_EQ(slider->fillAmount(), 0.f);
  EXPECT_TRUE(tool->gauge.charging) << "deselecting keeps the charge going";
  tool->Select();
  Step(5);
  ControlsKit::QueueRelease("Action");
  Step();
  // No place request was made in this test, so the release alone threw the ball.
  EXPECT_EQ(Thrown().size(), 1u);
  EXPECT_FALSE(tool->gauge.charging);
  TemplateRegistry::Unregister("test/snowball");
}

}  // namespace
