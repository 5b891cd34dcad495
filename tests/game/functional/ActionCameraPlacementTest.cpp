/*
 * Places a camera part with the build tool while a player exists, and checks that the new GoPro
 * already follows that player's eye and can't be transferred. The player has to be stored in
 * PlayerController::Instance before Place runs, since that is how the test makes it the one who is
 * placing.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/content/FunctionalContent.h"
#include "game/functional/GoPro.h"
#include "game/persistence/PartSaveRegistry.h"
#include "game/player/PlayerController.h"
#include "tests/game/construction/BuildFixture.h"

using namespace engine;
using namespace game;

namespace {

class ActionCameraPlacement : public build_testing::BuildWorld {
 protected:
  void SetUp() override {
    BuildWorld::SetUp();
    Inject();
    RegisterFunctionalContent();
  }
  void TearDown() override {
    // Instance is static and outlives the test, so it is cleared before the world that holds the
    // player is torn down.
    PlayerController::Instance.Reset();
    for (const std::string& p : FunctionalTemplatePaths()) TemplateRegistry::Unregister(p);
    // Save entries are kept by item kind, apart from the templates, and need their own clean-up.
    for (auto kind : {ItemKind::flashlight, ItemKind::textSign, ItemKind::Weapon, ItemKind::camera, ItemKind::tv})
      PartSaveRegistry::Unregister(kind);
    BuildWorld::TearDown();
  }
};

// The player who places an action camera holds it: its screens show what that player sees, and
// the setup button offers no second taking.
TEST_F(ActionCameraPlacement, APlacedActionCameraIsThePlacersAndCannotBeTakenAgain) {
  GameObject* player = GameObject::Create("Player");
  GameObject* eye = GameObject::Create("Eye");
  eye->transform()->SetParent(player->transform(), false);
  auto* controller = player->AddComponent<PlayerController>();
  controller->camera = eye->AddComponent<Camera>();
  PlayerController::Instance = controller;

  auto tool = PlacementTool(ItemKind::camera);
  tool->prefabPath = "blocks/gopro";
  Aim(Vector3(4, 3, 0), Vector3(4, 0, 0.1f));
  Step(2);
  build->Place();
  Step(2);
  GoPro* placed = FindObjectOfType<GoPro>();
  ASSERT_TRUE(placed);
  // The view followed is that of the object with the Camera, not the player's own transform above
  // it.
  EXPECT_EQ(placed->followed.get(), eye->transform());
  EXPECT_FALSE(placed->canTransfer()) << "already the player's";
}

}  // namespace
