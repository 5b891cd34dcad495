#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/content/ConstructionContent.h"
#include "game/content/DestructiveContent.h"
#include "game/content/MechanismsContent.h"
#include "game/persistence/LevelSaveService.h"
#include "tests/game/logic/LogicFixture.h"
#include "tests/support/TestWorld.h"

namespace functional_testing {

// Templates of the construction core, the inputs and the destructive parts, and helpers that
// build machines offline.
class FunctionalWorld : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    game::LevelSaveService::ResetForTesting();
    game::RegisterConstructionContent();
    game::RegisterMechanismsContent();
    game::RegisterDestructiveContent();
    logic_testing::RegisterTestParts();
  }
  void TearDown() override {
    TestWorld::TearDown();
    logic_testing::UnregisterAll();
    for (const std::string& p : game::DestructiveTemplatePaths()) engine::TemplateRegistry::Unregister(p);
    game::LevelSaveService::ResetForTesting();
  }

  static game::MultiBlock* Part(const char* path, const engine::Vector3& at) {
    engine::GameObject* go = engine::Instantiate(path, at, engine::Quaternion::identity);
    return go ? go->GetComponent<game::MultiBlock>() : nullptr;
  }
  // A part joined to a Root at a world position on its grid.
  static game::MultiBlock* On(game::Root* root, const char* path, const engine::Vector3& at) {
    game::MultiBlock* m = Part(path, at);
    EXPECT_TRUE(m && m->SetRoot(root, true)) << path;
    return m;
  }
  // A free Root that stays where it is put.
  static game::Root* Still(const engine::Vector3& at) {
    game::Root* r = game::Root::Create(at, engine::Quaternion::identity);
    r->rigidbody()->SetIsKinematic(true);
    return r;
  }
  // A loose crate, not a part: only pushed.
  static engine::Rigidbody* Crate(const engine::Vector3& at) {
    engine::GameObject* go = engine::GameObject::Create("Crate");
    go->transform()->SetPosition(at);
    go->AddComponent<engine::BoxCollider>()->SetSize(engine::Vector3(0.5f, 0.5f, 0.5f));
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    return body;
  }
  static game::Root* Ground() {
    for (game::Root* r : engine::FindObjectsOfType<game::Root>(true))
      if (r->gameObject()->CompareTag("Terrain")) return r;
    return nullptr;
  }
  static bool Alive(const engine::Ref<game::MultiBlock>& m) { return m && !m->gameObject()->IsPendingDestroy(); }
};

}  // namespace functional_testing
