#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/construction/Bearing.h"
#include "game/construction/ItemPlacementTool.h"
#include "game/content/PropulsionContent.h"
#include "game/persistence/LevelSaveService.h"
#include "game/persistence/PartSaveRegistry.h"
#include "tests/game/construction/ConstructionFixture.h"

namespace propulsion_testing {

// The construction world with the powered parts, tracks and their wheels registered.
class PropulsionWorld : public construction_testing::ConstructionWorld {
 protected:
  void SetUp() override {
    ConstructionWorld::SetUp();
    game::RegisterPropulsionContent();
  }
  void TearDown() override {
    game::LevelSaveService::Instance().isLoading = false;
    ConstructionWorld::TearDown();
    for (const std::string& path : game::PropulsionTemplatePaths()) engine::TemplateRegistry::Unregister(path);
    for (auto kind : {game::ItemKind::Engine, game::ItemKind::JetEngine, game::ItemKind::hoverengine})
      game::PartSaveRegistry::Unregister(kind);
  }

  template <class T>
  static T* Make(const char* path, const engine::Vector3& at = engine::Vector3::zero,
                 const engine::Quaternion& rotation = engine::Quaternion::identity) {
    engine::GameObject* go = engine::Instantiate(path, at, rotation);
    return go ? go->GetComponent<T>() : nullptr;
  }
  // A flat floor on the ground layer, its top at y = 0.
  static engine::GameObject* Floor(float size = 200.f) {
    engine::GameObject* floor = engine::GameObject::Create("Floor");
    floor->SetLayer(engine::LayerMask::NameToLayer("Terrain"));
    auto* box = floor->AddComponent<engine::BoxCollider>();
    box->SetSize(engine::Vector3(size, 1.f, size));
    box->SetCenter(engine::Vector3(0.f, -0.5f, 0.f));
    return floor;
  }
  // A free machine of `cells` blocks along z, its centre at `at`.
  game::Root* Machine(const engine::Vector3& at, const char* path = "blocks/tube") {
    game::Root* root = FreeRoot(at);
    game::MultiBlock* part = Part(path, at);
    EXPECT_TRUE(part->SetRoot(root, true));
    return root;
  }
  // The item placement tool's joint roots, offline.
  game::ItemPlacementTool placer;
};

}  // namespace propulsion_testing
