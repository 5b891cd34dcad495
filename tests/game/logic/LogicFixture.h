/*
 * Supplies parts and helpers for tests of switching and wiring, without the behaviour of full game
 * parts. RegisterTestParts adds small templates, Make creates a named object from a template and
 * returns the wanted component, and the recording parts then note which hooks were called.
 * Switching is also written to one shared list, which shows the order across several parts.
 * Templates stay registered until UnregisterAll, so the two calls belong around each use.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkView.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/content/ConstructionContent.h"
#include "game/content/MechanismsContent.h"
#include "game/functional/TNT.h"
#include "game/logic/FunctionalPartStandIns.h"
#include "game/logic/Mechanism.h"
#include "game/shell/ShellLinks.h"

namespace logic_testing {

// What the parts of a test did, in order, across every part.
inline std::vector<std::string>& Events() {
  // One list for the whole test program, even when several files include this header. Nothing here
  // empties it, so a test that compares its content has to clear it first.
  static std::vector<std::string> events;
  return events;
}

// A driven part that notes its hooks (a motor, as far as switching goes).
class RecordingMechanism : public game::Mechanism {
  TINKER_COMPONENT(RecordingMechanism)
 public:
  int ons = 0, offs = 0, disconnects = 0;

 protected:
  void OnOnAction() override {
    ++ons;
    // The object's name goes into the entry, so a part named "A" gives "A on"; parts need
    // different names to be told apart.
    Events().push_back(gameObject()->name() + " on");
  }
  void OnOffAction() override {
    ++offs;
    Events().push_back(gameObject()->name() + " off");
  }
  // Only counted; a disconnection leaves no entry in the shared list.
  void OnDisconnected() override { ++disconnects; }
};

// A part that works its state out from its inputs, as a logic gate does.
class EvaluatingMechanism : public game::Mechanism {
  TINKER_COMPONENT(EvaluatingMechanism)
 public:
  int evaluations = 0;
  bool ReevaluateFromInput() override {
    // Answers true whatever the inputs are, so a test can see how often the part was asked but not
    // a worked-out state.
    ++evaluations;
    return true;
  }
};

// Templates of plain driven parts: a motor, the lamp, the explosive and a gate-like part.
inline void RegisterTestParts() {
  auto part = [](auto add) {
    // Captures add by value, because the returned function is kept by the registry and runs long
    // after this helper has returned.
    return [add](engine::GameObject& root) {
      root.AddComponent<engine::NetworkView>();
      // The view and the block are added before the part itself, so both are already on the object
      // when the part's component arrives.
      root.AddComponent<game::MultiBlock>()->ItemType = game::ItemKind::mechanism;
      add(root);
    };
  };
  engine::TemplateRegistry::Register("test/motor",
                                     part([](engine::GameObject& r) { r.AddComponent<RecordingMechanism>(); }));
  engine::TemplateRegistry::Register("test/lamp",
                                     part([](engine::GameObject& r) { r.AddComponent<game::FlashlightStandIn>(); }));
  engine::TemplateRegistry::Register("test/tnt", part([](engine::GameObject& r) { r.AddComponent<game::TNT>(); }));
  engine::TemplateRegistry::Register("test/gate",
                                     part([](engine::GameObject& r) { r.AddComponent<EvaluatingMechanism>(); }));
  engine::TemplateRegistry::Register("test/sign",
                                     part([](engine::GameObject& r) { r.AddComponent<game::TextSignStandIn>(); }));
}

inline void UnregisterAll() {
  for (const char* p : {"test/motor", "test/lamp", "test/tnt", "test/gate", "test/sign"})
    engine::TemplateRegistry::Unregister(p);
  // These templates are not registered by RegisterTestParts; they are removed here too, so one
  // call clears up after a fixture that registered the game's own parts.
  for (const std::string& p : game::MechanismsTemplatePaths()) engine::TemplateRegistry::Unregister(p);
  for (const std::string& p : game::ConstructionTemplatePaths()) engine::TemplateRegistry::Unregister(p);
}

// Returns null if the path gives no object. The name is set after Instantiate, so code that runs
// during creation does not see it yet.
template <class T>
T* Make(const std::string& path, const std::string& name, const engine::Vector3& at = engine::Vector3::zero) {
  engine::GameObject* go = engine::Instantiate(path, at, engine::Quaternion::identity);
  if (!go) return nullptr;
  go->SetName(name);
  return go->GetComponent<T>();
}

}  // namespace logic_testing
