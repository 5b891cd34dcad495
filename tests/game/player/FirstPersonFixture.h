/*
 * Gives the first-person tests a common world, helpers that queue input, and pointers to the
 * player in use. A typical test places a floor and a player, queues keys or mouse motion, steps
 * the world and reads fp or input.
 */
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/content/FirstPersonContent.h"
#include "game/player/BriskInputManager.h"
#include "game/player/FirstPersonController.h"
#include "game/player/FirstPersonLinks.h"
#include "game/player/PlayerLinks.h"
#include "game/settings/GameSettings.h"
#include "tests/support/TestWorld.h"

namespace fp_testing {

// A fresh engine with the first-person content registered, a floor whose top is at y = 0 and,
// on request, the first-person player standing on it.
class FirstPersonWorld : public testing_support::TestWorld {
 protected:
  // The base world comes first; links and settings are replaced before the content is registered,
  // so nothing left in them by an earlier test is in force when a player is made.
  void SetUp() override {
    TestWorld::SetUp();
    game::PlayerLinks::Reset();
    game::FirstPersonLinks::Reset();
    game::GameSettings::SetInstance(std::make_unique<game::GameSettings>());
    game::FirstPersonContent::Register();
  }
  void TearDown() override {
    game::FirstPersonContent::Unregister();
    // Drops link lambdas that captured the fixture or a test's locals, which would dangle in the
    // next test.
    game::FirstPersonLinks::Reset();
    game::PlayerLinks::Reset();
    TestWorld::TearDown();
  }

  engine::GameObject* Floor(engine::Vector3 center = {0.f, -0.5f, 0.f}, engine::Vector3 size = {80.f, 1.f, 80.f}) {
    engine::GameObject* go = engine::GameObject::Create("Floor");
    go->transform()->SetPosition(center);
    go->AddComponent<engine::BoxCollider>()->SetSize(size);
    return go;
  }

  // The player template at `at`, settled for half a second.
  game::BriskFPController::FirstPersonController* Player(engine::Vector3 at = {0.f, 0.05f, 0.f}) {
    // Points fp and input at the newest player; an earlier one stays in the world until the test
    // destroys it. On null both keep their old values.
    engine::GameObject* go = engine::Instantiate(game::FirstPersonContent::kPlayer, at);
    if (!go) return nullptr;
    fp = go->GetComponent<game::BriskFPController::FirstPersonController>();
    input = go->GetComponent<game::BriskFPController::BriskInputManager>();
    StepSeconds(0.5);
    return fp;
  }

  void Key(engine::KeyCode k, bool down) {
    engine::InputEvent e;
    e.type = down ? engine::InputEvent::Type::KeyDown : engine::InputEvent::Type::KeyUp;
    e.key = k;
    engine::InputSystem::Current().Queue(e);
  }
  // Takes two steps, so press and release fall in different frames.
  void Tap(engine::KeyCode k) {
    Key(k, true);
    Step();
    Key(k, false);
    Step();
  }
  void MouseMotion(engine::Vector2 delta) {
    engine::InputEvent e;
    e.type = engine::InputEvent::Type::MouseMotion;
    e.delta = delta;
    engine::InputSystem::Current().Queue(e);
  }

  float HorizontalSpeed() const {
    const engine::Vector3 v = fp->velocity();
    return engine::Vector2(v.x, v.z).magnitude();
  }

  // Not owned, and dangling once the player object is destroyed.
  game::BriskFPController::FirstPersonController* fp = nullptr;
  game::BriskFPController::BriskInputManager* input = nullptr;
};

}  // namespace fp_testing
