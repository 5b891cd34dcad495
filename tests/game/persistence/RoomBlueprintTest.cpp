/*
 * Places a blueprint of two blocks through SaveLoadManager while the installed client is in a
 * room, then checks that the new root and both parts carry network views with ids of their own.
 * SetUp prepares the catalogue, a local player and the loader first, and only then connects and
 * creates the room. Placing may take several frames, so the test pumps the network and steps the
 * scene until lastPlaced is filled.
 */
#include <gtest/gtest.h>

#include "engine/net/Network.h"
#include "engine/net/NetworkView.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/Camera.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/content/ConstructionContent.h"
#include "game/items/Catalogue.h"
#include "game/items/ProductsManager.h"
#include "game/persistence/LevelSaveService.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/player/PlayerController.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/net/RoomFixture.h"

using namespace engine;

namespace {

// A blueprint placed by a player in a room: everything it makes is networked, so the others and
// every later joiner get it too.
class RoomBlueprint : public net_testing::RoomFixture {
 protected:
  void SetUp() override {
    RoomFixture::SetUp();
    game::RegisterConstructionContent();
    DataFolder::Set(data.path());
    game::LevelSaveService::ResetForTesting();
    auto* products = GameObject::Create("Products")->AddComponent<game::ProductsManager>();
    // Emptied so that the catalogue built below is the only source of items. Its id "block" is the
    // same text the blueprint's parts carry in indificator.
    products->inventoryItems.clear();
    game::Catalogue catalogue;
    game::CatalogueEntry block;
    block.id = block.object = "block";
    block.kind = game::ItemKind::block;
    block.prefab = "blocks/block";
    catalogue.items.push_back(block);
    products->Build(catalogue);
    GameObject* body = GameObject::Create("LocalPlayer");
    // The body is switched off before the controller is added, and Instance is then set by hand
    // instead of being left to the controller.
    body->SetActive(false);
    auto* player = body->AddComponent<game::PlayerController>();
    game::PlayerController::Instance = player;
    player->camera = GameObject::Create("View")->AddComponent<Camera>();
    saver = GameObject::Create("SaveLoadManager")->AddComponent<game::SaveLoadManager>();

    StartServer();
    NetworkClient& game = Network::Install(*world);
    game.SetClock([this] { return now; });
    game.SetNickName("builder");
    game.Connect(net->NewTransport(), "", server->port());
    ASSERT_TRUE(Frames([&] { return game.state() == ClientState::ConnectedToMaster; }));
    game.CreateRoom("Workshop");
    ASSERT_TRUE(Frames([&] { return game.InRoom(); }));
  }
  // Templates are unregistered after the base fixture has taken the world down, so objects made
  // from them are gone by then.
  void TearDown() override {
    game::PlayerController::Instance.Reset();
    game::LevelSaveService::ResetForTesting();
    RoomFixture::TearDown();
    for (const std::string& path : game::ConstructionTemplatePaths()) TemplateRegistry::Unregister(path);
    DataFolder::Set("");
  }
  // The condition is tested after each network pump and scene step, so at least one frame runs
  // even if it already holds. False means that it did not hold within the given number of frames.
  bool Frames(const std::function<bool()>& done, int most = 300) {
    for (int i = 0; i < most; ++i) {
      Pump(1);
      Step();
      if (done()) return true;
    }
    return false;
  }
  testing_support::TempFolder data;
  game::SaveLoadManager* saver = nullptr;
};

TEST_F(RoomBlueprint, EveryPlacedBodyAndPartIsANetworkedObjectOfThisPlayer) {
  game::ObjectSave save;
  save.roots.emplace_back();
  save.roots[0].Position = Vector3(0, 0, 2);
  save.roots[0].Mass = 1.f;
  for (int x = 0; x < 2; ++x) {
    game::MultiblockSave part;
    part.indificator = "block";
    part.ItemType = game::ItemKind::block;
    part.Position = Vector3(float(x), 0, 0);
    save.roots[0].Multiblocks.push_back(part);
  }
  saver->Create(save);
  ASSERT_TRUE(Frames([&] { return !saver->lastPlaced().empty(); }));
  game::Root* root = saver->lastPlaced()[0].get();
  ASSERT_NE(root, nullptr);
  ASSERT_NE(root->networkView(), nullptr);
  EXPECT_GT(root->networkView()->viewID(), 0);
  EXPECT_TRUE(root->networkView()->IsMine());
  std::vector<game::MultiBlock*> parts = root->gameObject()->GetComponentsInChildren<game::MultiBlock>();
  ASSERT_EQ(parts.size(), 2u);
  for (game::MultiBlock* part : parts) {
    auto* view = part->GetComponent<NetworkView>();
    ASSERT_NE(view, nullptr);
    EXPECT_GT(view->viewID(), 0);
    // A part sharing the root's id could not be told apart from the root by the other players.
    EXPECT_NE(view->viewID(), root->networkView()->viewID());
  }
  // isLoading belongs to loading a whole world; placing a blueprint must not leave it set.
  EXPECT_FALSE(game::LevelSaveService::Instance().isLoading);
}

}  // namespace
