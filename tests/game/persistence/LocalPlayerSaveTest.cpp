/*
 * Runs the walking scene's player through the process-wide LevelSaveService and checks the records
 * it produces. One test writes a whole world to disk and parses the file again, while the other
 * builds the record of a single body in memory. Both work in a temporary data folder, and the
 * service is reset around each test so that no name, ground or player link carries over.
 */
#include <gtest/gtest.h>

#include "engine/platform/DataFolder.h"
#include "engine/render/Camera.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/content/ConstructionContent.h"
#include "game/persistence/LevelSaveService.h"
#include "game/persistence/WorldFileFormat.h"
#include "game/world/DayNightManager.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/game/player/PlayerFixture.h"

using engine::Quaternion;
using engine::Vector3;
using game::LevelSaveService;

namespace {

// The walking scene's player as the local player of a save.
class LocalPlayerSave : public player_testing::PlayerScene {
 protected:
  void SetUp() override {
    PlayerScene::SetUp();
    game::RegisterConstructionContent();
    // Must point at the temporary folder before anything saves, since the first test looks for its
    // file there.
    engine::DataFolder::Set(data.path());
    LevelSaveService::ResetForTesting();
    player = LoadWalk();
    ASSERT_NE(player, nullptr);
  }
  void TearDown() override {
    LevelSaveService::ResetForTesting();
    PlayerScene::TearDown();
    for (const char* path : {"blocks/object", "blocks/block", "blocks/cornerblock", "blocks/realcornerblock",
                             "blocks/tube", "blocks/brick"})
      engine::TemplateRegistry::Unregister(path);
    engine::DataFolder::Set("");
  }
  testing_support::TempFolder data;
  game::PlayerController* player = nullptr;
};

TEST_F(LocalPlayerSave, TheWorldKeepsThePlayersPlaceAndLook) {
  LevelSaveService& s = LevelSaveService::Instance();
  s.saveName = "Walk";
  s.groundRoot = game::Root::Create(Vector3::zero, Quaternion::identity);
  engine::GameObject::Create("DayNight")->AddComponent<game::DayNightManager>();
  // Pitch 20 and yaw 135 are set on the look component alone; the saved rotation is compared with
  // these angles, not with the rotation of the player's transform.
  player->playerLook()->angleOfSight = Vector3(20, 135, 0);
  ASSERT_EQ(s.SaveGame(), LevelSaveService::SaveOutcome::Saved);
  auto text = engine::Files::ReadText(data / "Walk_brassmoth.txt");
  ASSERT_TRUE(text);
  auto save = game::WorldFileFormat::ReadWorld(*text);
  ASSERT_TRUE(save);
  EXPECT_EQ(save->PlayerPosition, player->transform()->position());
  EXPECT_EQ(save->PlayerRotation, Quaternion::Euler(20, 135, 0));
  // The test never assigns playerTransform, so this holds only if the code it ran has linked the
  // player to the service.
  EXPECT_EQ(s.playerTransform.get(), player->transform());
}

TEST_F(LocalPlayerSave, ABlueprintBodyIsPlacedInTheSpaceOfThePlayersCamera) {
  engine::Transform* view = player->camera->transform();
  // The body is placed 3 units ahead of the camera and turned 30 degrees from it, so a record in
  // camera space must give back (0, 0, 3) and a yaw of 30 wherever the camera stands.
  game::Root* root =
      game::Root::Create(view->TransformPoint(Vector3(0, 0, 3)), view->rotation() * Quaternion::Euler(0, 30, 0));
  auto* part = engine::Instantiate("blocks/block", root->transform()->position(), root->transform()->rotation())
                   ->GetComponent<game::MultiBlock>();
  ASSERT_TRUE(part->SetRoot(root, false));
  const game::RootSave save = LevelSaveService::Instance().BuildRootSave(*root, true);
  EXPECT_NEAR(save.Position.x, 0.f, 1e-4f);
  EXPECT_NEAR(save.Position.y, 0.f, 1e-4f);
  EXPECT_NEAR(save.Position.z, 3.f, 1e-4f);
  EXPECT_EQ(save.Rotation, Quaternion::Euler(0, 30, 0));
  ASSERT_EQ(save.Multiblocks.size(), 1u);
  EXPECT_EQ(save.Multiblocks[0].Position, Vector3::zero) << "parts stay relative to their body";
}

}  // namespace
