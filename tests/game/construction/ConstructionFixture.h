/*
 * Gives construction tests a world in which parts and Roots can be created without a room. Set-up
 * registers the part templates after the base world is up, and the helpers then instantiate from
 * those templates by path. Tear-down runs the other way round, so templates outlive the world's
 * objects and none stay registered for the next test.
 */
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/construction/Block.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/content/ConstructionContent.h"
#include "tests/support/TestWorld.h"

namespace construction_testing {

// A headless world with the construction templates registered, and helpers to build offline.
class ConstructionWorld : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    game::RegisterConstructionContent();
  }
  void TearDown() override {
    TestWorld::TearDown();
    for (const std::string& path : game::ConstructionTemplatePaths()) engine::TemplateRegistry::Unregister(path);
  }

  // Returns null when nothing could be instantiated or the object has no MultiBlock. The part
  // joins no Root here; callers do that with SetRoot.
  static game::MultiBlock* Part(const char* path, const engine::Vector3& position,
                                const engine::Quaternion& rotation = engine::Quaternion::identity) {
    engine::GameObject* go = engine::Instantiate(path, position, rotation);
    return go ? go->GetComponent<game::MultiBlock>() : nullptr;
  }
  static game::Root* FreeRoot(const engine::Vector3& position = engine::Vector3::zero) {
    return game::Root::Create(position, engine::Quaternion::identity);
  }
  // Copies the occupied cells as vectors, in whatever order the grid lists them; sort or search
  // the result rather than relying on positions in it.
  static std::vector<engine::Vector3> Keys(const game::Root& root) {
    std::vector<engine::Vector3> out;
    for (auto& p : root._matrix.Keys()) out.push_back(p.ToVector3());
    return out;
  }
};

}  // namespace construction_testing
