/*
 * Sets off a charge beside the player and checks that the blast throws the player away from it.
 * The templates for the charge are registered on top of the player scene and removed again after
 * that scene is torn down.
 */
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/content/ConstructionContent.h"
#include "game/content/DestructiveContent.h"
#include "game/functional/Explosive.h"
#include "tests/game/player/PlayerFixture.h"

using namespace engine;
using namespace game;

namespace {

class BlastPlayer : public player_testing::PlayerScene {
 protected:
  void SetUp() override {
    PlayerScene::SetUp();
    RegisterConstructionContent();
    RegisterDestructiveContent();
  }
  void TearDown() override {
    PlayerScene::TearDown();
    for (const std::string& p : DestructiveTemplatePaths()) TemplateRegistry::Unregister(p);
    for (const std::string& p : ConstructionTemplatePaths()) TemplateRegistry::Unregister(p);
  }
};

TEST_F(BlastPlayer, AChargeBesideThePlayerPushesThemAway) {
  PlayerController* player = LoadWalk();
  ASSERT_TRUE(player);
  Put(player, Vector3(0, 1, 4));
  const Vector3 at = player->transform()->position();
  // Placed relative to the position read back after Put, so the gap is 1.5 wherever the player
  // stands.
  GameObject* charge = Instantiate("blocks/tnt", at + Vector3(1.5f, 0, 0), Quaternion::identity);
  ASSERT_TRUE(charge);
  charge->GetComponent<Explosive>()->Explode();
  // The charge is on the +x side, so away from it means a negative x. No step runs in between: the
  // push must show in the velocity as soon as Explode returns.
  EXPECT_LT(player->rigidbody()->velocity().x, -1.f);
}

}  // namespace
