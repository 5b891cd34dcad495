/*
 * Covers what happens to things attached to a machine when that machine disappears, in the full
 * game scene. One test marks the root for destruction while a player drives it, which goes through
 * a respawn first. The other destroys the root's object outright, with the build tool's ghost and
 * the player parented under it, and expects both to be detached and alive.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneManager.h"
#include "game/construction/BuildController.h"
#include "game/construction/ItemPlacementTool.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Preview.h"
#include "game/construction/Root.h"
#include "game/items/ProductsManager.h"
#include "game/player/PlayerController.h"
#include "game/player/RyCameraController.h"
#include "game/propulsion/CarController.h"
#include "game/propulsion/DriverSeat.h"
#include "game/shell/DependencyInjector.h"
#include "tests/game/shell/GameSceneFixture.h"

using engine::Vector3;

namespace {

class VehicleRootGone : public shell_test::GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    engine::SceneManager::LoadScene("level1");
    StepSeconds(2.0);
    // An ASSERT in SetUp stops the test body from running, so the tests can use these singletons
    // without checking again.
    ASSERT_TRUE(game::PlayerController::Instance && game::DependencyInjector::Instance);
  }
  // A one-seat machine standing still at `at`.
  game::DriverSeat* Car(const Vector3& at) {
    game::Root* root = game::Root::Create(at, engine::Quaternion::identity);
    root->rigidbody()->SetIsKinematic(true);
    engine::GameObject* seat = engine::Instantiate("blocks/driverseat", at);
    // EXPECT rather than ASSERT, because a gtest ASSERT cannot be used in a function that returns
    // a value.
    EXPECT_TRUE(seat->GetComponent<game::MultiBlock>()->SetRoot(root, true));
    return seat->GetComponent<game::DriverSeat>();
  }
};

TEST_F(VehicleRootGone, AMachineMarkedWhileDrivenFirstRespawnsTheDriverThenGoes) {
  game::PlayerController* player = game::PlayerController::Instance.get();
  game::DriverSeat* seat = Car({6.f, 1.f, 6.f});
  game::Root* root = seat->multiblock()->Root();
  player->buildController->OpenPopup(seat->multiblock());
  Step(2);
  ASSERT_EQ(seat->player.get(), player);
  // Proves that the camera rig really rides on the machine, so the later check that it has left
  // means something.
  ASSERT_TRUE(game::RyCameraController::Instance->transform()->IsChildOf(root->transform()));

  // Sets a mark instead of destroying the object, which leaves the game time to get the driver
  // out. Three steps later the destruction must not have begun.
  root->destroy = true;
  Step(3);
  EXPECT_FALSE(root->isDestroying) << "the driver is taken out first";
  // The machine may be gone altogether by the time the respawn is done.
  engine::Ref<game::DriverSeat> seatRef = seat;
  engine::Ref<game::Root> rootRef = root;
  engine::Ref<engine::Transform> rootTransform = root->transform();
  StepSeconds(2.0);
  EXPECT_TRUE(!seatRef || !seatRef->player.get()) << "the respawn took the player out of the seat";
  EXPECT_FALSE(rootTransform && game::RyCameraController::Instance->transform()->IsChildOf(rootTransform.get()));
  EXPECT_TRUE(!rootRef || rootRef->isDestroying) << "and the machine went after";
  ASSERT_TRUE(game::PlayerController::Instance);
  EXPECT_TRUE(player->gameObject()->activeInHierarchy());
}

TEST_F(VehicleRootGone, TheGhostAndAPlayerInsideAMachineOutliveItsObject) {
  game::BuildController* bc = game::BuildController::Local();
  ASSERT_NE(bc, nullptr);
  game::InventoryItem* yellow = game::ProductsManager::instance->GetInventoryItem("block.yellow");
  ASSERT_NE(yellow, nullptr);
  // Without a placement tool and its preview there would be no ghost to lose, so the test stops
  // here instead of passing emptily.
  auto* tool = dynamic_cast<game::ItemPlacementTool*>(bc->ToolsControls[yellow->id].get());
  ASSERT_TRUE(tool && tool->preview);
  bc->Change(yellow);
  StepSeconds(0.5);
  ASSERT_EQ(bc->GetSelectedToolControl(), tool);

  game::DriverSeat* seat = Car({-6.f, 1.f, 6.f});
  game::Root* root = seat->multiblock()->Root();
  // Held as a Ref of its own, so its survival can be checked apart from the tool that uses it.
  engine::Ref<engine::Transform> ghost(tool->preview->root());
  ASSERT_TRUE(ghost);
  // The ghost stands on the machine, and the player stands inside it.
  ghost->SetParent(root->transform(), true);
  game::PlayerController* player = game::PlayerController::Instance.get();
  player->transform()->SetParent(root->transform(), true);

  // Gone at once, as when its owner in a room destroys it.
  engine::Object::Destroy(root->gameObject());
  Step(2);
  ASSERT_TRUE(ghost) << "the ghost survives the machine";
  EXPECT_EQ(ghost->parent(), nullptr);
  ASSERT_TRUE(game::PlayerController::Instance) << "and so does the player";
  EXPECT_EQ(player->transform()->parent(), nullptr);
  // Lets the selected tool run for a while on its detached ghost, to show that it still works with
  // it.
  StepSeconds(0.5);
  EXPECT_TRUE(tool->preview) << "the tool keeps its ghost";
  EXPECT_EQ(bc->GetSelectedToolControl(), tool);
}

}  // namespace
