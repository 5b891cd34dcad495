#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/construction/Preview.h"
#include "game/items/InventoryItem.h"
#include "game/shell/DependencyInjector.h"
#include "tests/game/construction/ConstructionFixture.h"

using namespace engine;
using namespace game;

namespace {

class PlacementPreviews : public construction_testing::ConstructionWorld {
 protected:
  void SetUp() override {
    ConstructionWorld::SetUp();
    // Inactive: only its lookups are wanted, not its start-up.
    GameObject* go = GameObject::Create("DependencyInjector");
    go->SetActive(false);
    injector = go->AddComponent<DependencyInjector>();
    DependencyInjector::Instance = injector;
    injector->previewsList = GameObject::Create("Previews")->transform();
  }
  void TearDown() override {
    DependencyInjector::Instance = nullptr;
    ConstructionWorld::TearDown();
  }
  InventoryItem* Item(const std::string& id, ItemKind kind, const std::string& prefab) {
    auto* item = GameObject::Create(id)->AddComponent<InventoryItem>();
    item->id = id;
    item->itemType = kind;
    item->prefab = Template{prefab};
    return item;
  }
  DependencyInjector* injector = nullptr;
};

TEST_F(PlacementPreviews, AMissingGhostIsBuiltOnceFromTheItemsTemplate) {
  InventoryItem* tube = Item("tube", ItemKind::tube, "blocks/tube");
  tube->InitPreview();
  GameObject* ghost = injector->GetPreview(tube);
  ASSERT_NE(ghost, nullptr);
  EXPECT_EQ(ghost->name(), "tube");
  EXPECT_FALSE(ghost->activeSelf()) << "hidden until the aimer shows it";
  EXPECT_EQ(ghost->transform()->parent(), injector->previewsList.get());
  Transform* addon = ghost->transform()->GetChild(0);
  EXPECT_EQ(addon->gameObject()->name(), "Cube");
  auto* preview = ghost->GetComponentInChildren<Preview>(true);
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->addonTranform.get(), addon);
  EXPECT_EQ(preview->root(), ghost->transform());
  EXPECT_FALSE(ghost->GetComponentsInChildren<MeshRenderer>(true).empty()) << "it shows the part's look";
  // One trigger per cell of the three-cell tube, out of the aim rays.
  const auto boxes = preview->GetComponents<BoxCollider>();
  ASSERT_EQ(boxes.size(), 3u);
  for (BoxCollider* box : boxes) EXPECT_TRUE(box->isTrigger());
  EXPECT_EQ(preview->gameObject()->layer(), 2);
  tube->InitPreview();
  EXPECT_EQ(injector->previews.size(), 1u) << "found again, not built again";
}

TEST_F(PlacementPreviews, TheBlockColoursShareOneGhostAndAnUnknownTemplateGivesNone) {
  InventoryItem* yellow = Item("block.yellow", ItemKind::block, "blocks/YellowBlockPrefab");
  InventoryItem* plain = Item("block", ItemKind::block, "blocks/block");
  yellow->InitPreview();
  plain->InitPreview();
  ASSERT_EQ(injector->previews.size(), 1u);
  EXPECT_EQ(injector->previews[0]->name(), "block");
  EXPECT_EQ(injector->GetPreview(plain), injector->GetPreview(yellow));
  Item("ghostless", ItemKind::Engine, "blocks/nothing")->InitPreview();
  EXPECT_EQ(injector->previews.size(), 1u);
}

}  // namespace
