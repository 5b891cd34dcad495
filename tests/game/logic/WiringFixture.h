/*
 * Builds a world in which wiring tests can make parts and join them: the content templates are
 * registered and a scene object holding the wire table is ready in `table`. Make builds a part
 * from one of the registered templates, Part assembles a single-object one by hand, and End finds
 * the wire end on either. Shell links, the active connection flag and the template registry are
 * shared statics, so SetUp and TearDown bracket each test to stop one test's state reaching the
 * next.
 */
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/construction/Connection.h"
#include "game/construction/MultiBlock.h"
#include "game/content/ConstructionContent.h"
#include "game/content/LogicContent.h"
#include "game/content/MechanismsContent.h"
#include "game/content/WiringContent.h"
#include "game/logic/ItemsConnector.h"
#include "game/shell/ShellLinks.h"
#include "tests/game/logic/LogicFixture.h"
#include "tests/support/TestWorld.h"

namespace wiring_testing {

// The game's part templates, the wire template and a scene wire table.
class WiringWorld : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    game::ShellLinks::Reset();
    game::RegisterConstructionContent();
    game::RegisterMechanismsContent();
    game::RegisterLogicContent();
    game::RegisterWiringContent();
    logic_testing::Events().clear();
    table = engine::GameObject::Create("ItemsConnector")->AddComponent<game::ItemsConnector>();
    // Wires drawn by the table come from this template path, which TearDown takes out of the
    // registry by name.
    table->linePrefab = engine::Template{"miscs/wire"};
  }
  void TearDown() override {
    game::Connection::Active = false;
    game::ShellLinks::Reset();
    TestWorld::TearDown();
    engine::TemplateRegistry::Unregister("miscs/wire");
    for (const std::string& p : game::LogicTemplatePaths()) engine::TemplateRegistry::Unregister(p);
    logic_testing::UnregisterAll();
  }

  // A part of one of the game's templates, at `at`.
  template <class T>
  T* Make(const std::string& path, const std::string& name, const engine::Vector3& at = engine::Vector3::zero) {
    return logic_testing::Make<T>(path, name, at);
  }

  // A one-object part of a kind whose own template is not built here: its component and a wire end.
  template <class T>
  T* Part(game::ItemKind kind, const std::string& name, const engine::Vector3& at = engine::Vector3::zero,
          const engine::Color& glow = engine::Color(0.9f, 0.8f, 0.1f, 1.f)) {
    engine::GameObject* part = engine::GameObject::Create(name);
    // The part is switched off while it is put together, so it is activated only once its kind,
    // component and wire end are all in place.
    part->SetActive(false);
    part->AddComponent<game::MultiBlock>()->ItemType = kind;
    T* component = part->AddComponent<T>();
    game::AddWireEnd(*part, part, engine::Vector3(0.f, 0.6f, 0.f), glow);
    part->SetActive(true);
    part->transform()->SetPosition(at);
    return component;
  }

  // Gives null both for a null part and for a part with no connection under it, so a test can
  // check the result directly.
  static game::Connection* End(engine::Component* part) {
    return part ? part->gameObject()->GetComponentInChildren<game::Connection>(true) : nullptr;
  }

  game::ItemsConnector* table = nullptr;
};

}  // namespace wiring_testing
