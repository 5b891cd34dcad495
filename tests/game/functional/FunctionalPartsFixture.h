/*
 * Builds a world with the mechanism and functional templates and one live wire-rule table, then
 * lets a test spawn a part by template path and join two parts by wire. Make returns the component
 * the test asks for, End finds the connection in a part, and Wire and Unwire hand both ends to the
 * table kept in rules. SetUp creates that table, so neither can be used before it has run.
 */
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/construction/Connection.h"
#include "game/content/FunctionalContent.h"
#include "game/content/MechanismsContent.h"
#include "game/logic/ItemsConnector.h"
#include "game/persistence/PartSaveRegistry.h"
#include "tests/game/construction/ConstructionFixture.h"

namespace functional_parts_testing {

// The game's functional part templates and a wire-rule table, over the construction core.
class FunctionalPartsWorld : public construction_testing::ConstructionWorld {
 protected:
  void SetUp() override {
    ConstructionWorld::SetUp();
    game::RegisterMechanismsContent();
    game::RegisterFunctionalContent();
    rules = engine::GameObject::Create("ItemsConnector")->AddComponent<game::ItemsConnector>();
  }
  void TearDown() override {
    ConstructionWorld::TearDown();
    // Templates and save kinds sit in registries apart from the world's objects, so they are taken
    // out by name and by kind; otherwise they would still be there when the next test registers
    // them again.
    for (const std::string& p : game::FunctionalTemplatePaths()) engine::TemplateRegistry::Unregister(p);
    for (const std::string& p : game::MechanismsTemplatePaths()) engine::TemplateRegistry::Unregister(p);
    for (auto kind : {game::ItemKind::flashlight, game::ItemKind::textSign, game::ItemKind::Weapon,
                      game::ItemKind::camera, game::ItemKind::tv, game::ItemKind::mechanism, game::ItemKind::Button,
                      game::ItemKind::Switch, game::ItemKind::Sensor})
      game::PartSaveRegistry::Unregister(kind);
  }

  template <class T>
  static T* Make(const char* path, const engine::Vector3& at = engine::Vector3::zero) {
    engine::GameObject* go = engine::Instantiate(path, at, engine::Quaternion::identity);
    // Null covers both an unknown path and an object without a T, so a caller has one pointer to
    // check.
    return go ? go->GetComponent<T>() : nullptr;
  }
  // Inactive children are searched too, so a connection that is switched off is still found.
  static game::Connection* End(const engine::Component* part) {
    return part->gameObject()->GetComponentInChildren<game::Connection>(true);
  }
  // Wires two parts through the rule table, as the connector tool's second click does; false when
  // the rule refuses.
  bool Wire(const engine::Component* a, const engine::Component* b) {
    game::Connection *x = End(a), *y = End(b);
    if (!rules->CanConnect(x, y)) return false;
    // Success is read from the first end's list having grown, for example from 0 to 1, so a
    // Connect that adds nothing also counts as a failure.
    const size_t before = x->OtherConnections.size();
    rules->Connect(x, y);
    return x->OtherConnections.size() > before;
  }
  void Unwire(const engine::Component* a, const engine::Component* b) { rules->Disconnect(End(a), End(b)); }

  game::ItemsConnector* rules = nullptr;
};

}  // namespace functional_parts_testing
