/*
 * Checks the ghosts that show where an item would be placed: how they are built from the item's
 * template, shared between items, and coloured by whether the spot is free. InitPreview asks for a
 * ghost and the injector keeps the built ones in its list, where GetPreview finds them. The first
 * two tests look at ghosts at rest; the last one activates a ghost and steps the world, because
 * its colour follows what it overlaps.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/TemplateRegistry.h"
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
    // Set by hand, as items reach the injector through this pointer; TearDown clears it before the
    // world goes, so it never outlives its object.
    DependencyInjector::Instance = injector;
    // New ghosts are hung under this transform, so it must be set before the first InitPreview.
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
  // The preview must point at the ghost's first child as its addon and at the ghost itself as its
  // root.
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
  // Two ids and two templates but one item kind: the yellow item builds the ghost, and the plain
  // one finds it under the name "block".
  InventoryItem* yellow = Item("block.yellow", ItemKind::block, "blocks/YellowBlockPrefab");
  InventoryItem* plain = Item("block", ItemKind::block, "blocks/block");
  yellow->InitPreview();
  plain->InitPreview();
  ASSERT_EQ(injector->previews.size(), 1u);
  EXPECT_EQ(injector->previews[0]->name(), "block");
  EXPECT_EQ(injector->GetPreview(plain), injector->GetPreview(yellow));
  // A template path that is not registered adds no entry, so the list keeps its one ghost.
  Item("ghostless", ItemKind::Engine, "blocks/nothing")->InitPreview();
  EXPECT_EQ(injector->previews.size(), 1u);
}

// The ghost is drawn see-through, half-transparent white where the spot is free and
// half-transparent red where it is not, so the block behind it stays in sight.
TEST_F(PlacementPreviews, TheGhostIsSeeThroughWhiteWhereFreeAndRedWhereNot) {
  InventoryItem* plain = Item("block", ItemKind::block, "blocks/block");
  plain->InitPreview();
  GameObject* ghost = injector->GetPreview(plain);
  ASSERT_NE(ghost, nullptr);
  // Taken out of the injector's list object so that it stands in the world by itself at the
  // position set next.
  ghost->transform()->SetParent(nullptr);
  ghost->transform()->SetPosition(Vector3(0.f, 5.5f, 0.f));
  ghost->SetActive(true);
  Step(2);
  // Collected after the ghost is active, since this call, unlike the ones above, does not ask for
  // inactive children.
  const std::vector<MeshRenderer*> looks = ghost->GetComponentsInChildren<MeshRenderer>();
  ASSERT_FALSE(looks.empty());
  // Reads the materials afresh on each call and checks the shader too, so the ghost must be
  // see-through in both states.
  auto colours = [&] {
    std::vector<Color> out;
    for (MeshRenderer* r : looks) {
      EXPECT_EQ(r->firstMaterial()->shader(), ShaderKind::Transparent) << r->gameObject()->name();
      out.push_back(r->firstMaterial()->GetColor("_BaseColor"));
    }
    return out;
  };
  for (const Color& c : colours()) EXPECT_EQ(c, Color(1.f, 1.f, 1.f, 0.5f));
  // A real block at exactly the ghost's position makes the spot taken. The steps after it let
  // physics find the overlap and the preview recolour; the alpha stays at 0.5.
  Instantiate("blocks/block", Vector3(0.f, 5.5f, 0.f), Quaternion::identity);
  Step(3);
  for (const Color& c : colours()) EXPECT_EQ(c, Color(1.f, 0.f, 0.f, 0.5f));
}

}  // namespace
