#pragma once

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/ControlsKit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/construction/BuildLinks.h"
#include "game/player/PlayerController.h"
#include "tests/game/construction/BuildFixture.h"

namespace tools_testing {

// The build world with a local player standing for the bootstrap's (its build controller, user id
// "me"), the HUD's force slider and a tool model with a renderer.
class GrabWorld : public build_testing::BuildWorld {
 protected:
  void SetUp() override {
    BuildWorld::SetUp();
    auto* playerObject = engine::GameObject::Create("Player");
    playerObject->SetActive(false);
    player = playerObject->AddComponent<game::PlayerController>();
    player->buildController = build;
    player->userID = "me";
    game::PlayerController::Instance = player;
    slider = engine::GameObject::Create("ForceSlider")->AddComponent<engine::Image>();
    slider->SetFillAmount(0.f);
    slider->gameObject()->AddComponent<engine::CanvasGroup>()->SetAlpha(0.f);
    game::BuildLinks::hud.forceSlider = slider;
    model = engine::GameObject::Create("ToolModel");
    auto* body = engine::GameObject::Create("Body");
    body->transform()->SetParent(model->transform(), false);
    body->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::make_shared<engine::Material>());
    model->SetActive(false);
    for (const char* name : {"Action", "Delete", "controller_panel__up_button", "controller_panel__down_button",
                             "controller_panel__reset_rotate", "controller_panel__rotate_y+"})
      engine::ControlsKit::Current().Add(name, engine::KitControlType::Button);
    Inject();
  }
  void TearDown() override {
    engine::ControlsKit::Current().Clear();
    game::PlayerController::Instance = nullptr;
    BuildWorld::TearDown();
  }

  // Registers and selects a tool under a fresh item, as the bootstrap and a tool switch do.
  template <class T>
  std::shared_ptr<T> Equip(game::ItemKind kind) {
    auto tool = std::make_shared<T>();
    tool->toolObject = model;
    tool->layerMask = engine::LayerMask::GetMask({"Default", "Terrain"});
    tool->equipClip = tool->useClip = tool->secondUseClip = -1;
    game::InventoryItem* item = Item("tool.test" + std::to_string(++equipped), kind);
    build->SetupTool(item->id, tool);
    build->selectedItem = item;
    tool->Select();
    return tool;
  }
  // A free machine of one block at `at`, with the body's mass set.
  game::Root* Machine(const engine::Vector3& at, float mass = 1.f) {
    game::Root* root = FreeRoot(at);
    Part("blocks/block", at)->SetRoot(root, false);
    root->rigidbody()->SetMass(mass);
    return root;
  }
  // The place action: its release asks the build controller for a Use.
  void Tap() {
    build->Place();
    Step();
  }
  void Hold(const char* action, double seconds) {
    engine::ControlsKit::QueuePress(action);
    StepSeconds(seconds);
    engine::ControlsKit::QueueRelease(action);
    Step();
  }
  float alpha() const { return slider->GetComponent<engine::CanvasGroup>()->alpha(); }

  game::PlayerController* player = nullptr;
  engine::Image* slider = nullptr;
  engine::GameObject* model = nullptr;
  int equipped = 0;
};

}  // namespace tools_testing
