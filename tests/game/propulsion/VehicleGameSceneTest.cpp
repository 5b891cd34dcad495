/*
 * Loads the real "level1" and checks that its start-up provides everything driving needs, then
 * takes one ride in it. The first half looks at the resting state: panels present, driving input
 * and follow camera inactive. The second half builds a seat on a body, enters it through the
 * seat's popup and leaves through the CamerasManager, checking that the panels, the camera and the
 * player's parent change over.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneManager.h"
#include "game/construction/BuildController.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/player/CameraController.h"
#include "game/player/PlayerController.h"
#include "game/player/RyCameraController.h"
#include "game/propulsion/CarController.h"
#include "game/propulsion/CarUI.h"
#include "game/propulsion/DriverSeat.h"
#include "game/propulsion/SuspensionSetupPopup.h"
#include "game/shell/DependencyInjector.h"
#include "game/shell/InterfaceManager.h"
#include "tests/game/shell/GameSceneFixture.h"

using engine::Vector3;

namespace {

class VehicleGameScene : public shell_test::GameSceneTest {};

TEST_F(VehicleGameScene, TheGameSceneCarriesTheDrivingSetUpAndASeatCanBeEntered) {
  engine::SceneManager::LoadScene("level1");
  // Two seconds for the scene's singletons to come up; the next lines read them through Instance.
  StepSeconds(2.0);
  game::PlayerController* player = game::PlayerController::Instance.get();
  game::InterfaceManager* hud = game::InterfaceManager::Instance.get();
  game::DependencyInjector* injector = game::DependencyInjector::Instance.get();
  ASSERT_TRUE(player && hud && injector);
  ASSERT_TRUE(hud->CarUI);
  EXPECT_NE(hud->CarUI->GetComponent<game::CarUI>(), nullptr);
  EXPECT_NE(hud->suspensionSetupPopup.get(), nullptr);
  // The argument includes inactive objects. Without it the search would come back empty, since the
  // driving input is off until the first ride.
  auto* driving = engine::FindObjectOfType<game::CarController>(true);
  ASSERT_NE(driving, nullptr);
  ASSERT_TRUE(driving->CamerasManager) << "the bootstrap hands the manager to the driving input";
  EXPECT_FALSE(driving->gameObject()->activeSelf()) << "inactive until the first ride";
  ASSERT_NE(game::RyCameraController::Instance.get(), nullptr);
  ASSERT_NE(game::CameraController::Instance.get(), nullptr);
  EXPECT_FALSE(game::CameraController::Instance->gameObject()->activeSelf());

  game::Root* root = game::Root::Create({6.f, 1.f, 6.f}, engine::Quaternion::identity);
  // Kinematic, so the seat does not fall or tip while the player gets in.
  root->rigidbody()->SetIsKinematic(true);
  engine::GameObject* seatObject = engine::Instantiate("blocks/driverseat", {6.f, 1.f, 6.f});
  auto* part = seatObject->GetComponent<game::MultiBlock>();
  ASSERT_TRUE(part->SetRoot(root, true));
  // For a driver seat, opening the popup is what sits the player down; there is no separate enter
  // call.
  player->buildController->OpenPopup(part);
  Step(2);
  auto* seat = seatObject->GetComponent<game::DriverSeat>();
  EXPECT_EQ(seat->player.get(), player);
  EXPECT_TRUE(driving->gameObject()->activeSelf());
  EXPECT_TRUE(hud->CarUI->activeSelf());
  EXPECT_FALSE(hud->CharacterUI->activeSelf());
  EXPECT_TRUE(game::CameraController::Instance->gameObject()->activeSelf());
  driving->CamerasManager->ExitVehicle();
  Step();
  EXPECT_TRUE(hud->CharacterUI->activeSelf());
  // The player must no longer hang under the vehicle, or it would move and disappear together with
  // it.
  EXPECT_EQ(player->transform()->parent(), nullptr);
}

}  // namespace
