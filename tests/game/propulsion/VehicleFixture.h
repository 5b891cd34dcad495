/*
 * Builds a walking scene with a complete driving set-up, so that vehicle tests can seat a player
 * and drive without loading the full game scene. LoadDriving creates the panels, the follow
 * camera, the camera rig and the driving input, and ties them together through one CamerasManager
 * that the fixture and the CarController share. The static helpers then make parts and join seats,
 * engines and bearings by setting their links and flags directly, not through the connect tool. A
 * test calls LoadDriving before it uses the scene members, as they are empty until then.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/construction/Bearing.h"
#include "game/construction/Block.h"
#include "game/construction/Connection.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/content/ConstructionContent.h"
#include "game/content/VehicleContent.h"
#include "game/logic/ItemsConnector.h"
#include "game/player/CameraController.h"
#include "game/player/RyCameraController.h"
#include "game/propulsion/CamerasManager.h"
#include "game/propulsion/CarController.h"
#include "game/propulsion/CarUI.h"
#include "game/propulsion/DriverSeat.h"
#include "game/propulsion/Engine.h"
#include "game/propulsion/EngineMechanism.h"
#include "tests/game/construction/Hanging.h"
#include "tests/game/player/PlayerFixture.h"

namespace vehicle_testing {

// The walking test scene with the parts registered and the driving set-up a game scene has: the
// two panels, the driving input with its camera manager, the camera rig and its follow camera.
class VehicleScene : public player_testing::PlayerScene {
 protected:
  void SetUp() override {
    PlayerScene::SetUp();
    game::RegisterConstructionContent();
    game::VehicleContent::Register();
  }
  // The scene goes first and the templates after it, so objects still being torn down never
  // outlive the registration of their paths. Unregistering keeps these parts from leaking into
  // later tests in the same binary.
  void TearDown() override {
    PlayerScene::TearDown();
    for (const std::string& path : game::ConstructionTemplatePaths()) engine::TemplateRegistry::Unregister(path);
    for (const std::string& path : game::VehicleContent::TemplatePaths()) engine::TemplateRegistry::Unregister(path);
  }

  // Loads the scene and adds the driving set-up; returns the local player.
  game::PlayerController* LoadDriving() {
    // The walking scene has to exist first, because the objects created below are added to it and
    // its player is what the caller gets back.
    game::PlayerController* p = LoadWalk();
    using engine::GameObject;
    walking = GameObject::Create("CharacterUI");
    GameObject* panel = GameObject::Create("CarUI");
    carUI = panel->AddComponent<game::CarUI>();
    // The loop runs over the addresses of the four fields, so that every arrow gets an object of
    // its own and none is left null.
    for (auto* arrow : {&carUI->leftArrow, &carUI->rightArrow, &carUI->forwardArrow, &carUI->backwardArrow})
      *arrow = GameObject::Create("Arrow");
    GameObject* row = GameObject::Create("Buttons");
    row->transform()->SetParent(panel->transform(), false);
    carUI->ButtonsRoot = row->transform();
    carUI->SwitcherButtonPrefab = engine::Template{"ui/CarSwitcherButton"};
    carUI->ButtonButtonPrefab = engine::Template{"ui/CarPushButton"};
    // The driving panel starts hidden, as the player begins on foot.
    panel->SetActive(false);

    GameObject* follow = GameObject::Create("Follow");
    // Kept inactive while its children, camera component and zoom are put in place, so that it is
    // switched on as a finished whole. Activating it earlier would let it start with parts of its
    // hierarchy absent.
    follow->SetActive(false);
    GameObject* holder = GameObject::Create("Holder");
    holder->transform()->SetParent(follow->transform(), false);
    holder->AddComponent<engine::Camera>();
    GameObject::Create("Raw")->transform()->SetParent(follow->transform(), false);
    GameObject::Create("CollisionTarget")->transform()->SetParent(follow->transform(), false);
    followCamera = follow->AddComponent<game::CameraController>();
    followCamera->zoom = 6.f;
    follow->SetActive(true);

    GameObject* rigObject = GameObject::Create("CarCameraTarget");
    GameObject* fp = GameObject::Create("FPCamera");
    fp->transform()->SetParent(rigObject->transform(), false);
    // Same order as for the follow camera: the rig is off until its camera controller,
    // first-person transform and camera list are set.
    rigObject->SetActive(false);
    rig = rigObject->AddComponent<game::RyCameraController>();
    rig->cameraController = followCamera;
    rig->FPCamera = fp->transform();
    // The first entry is the camera on the follow object's holder, the same object the manager
    // gets as carCamera; the second sits on the rig's own child. Tests that pick a camera by index
    // depend on this order.
    rig->cameras = {{holder->GetComponent<engine::Camera>(), game::RyCameraController::RotationType::LookAtThePlayer},
                    {fp->AddComponent<engine::Camera>(), game::RyCameraController::RotationType::FirstPerson}};
    rigObject->SetActive(true);

    GameObject* drivingObject = GameObject::Create("CarController");
    // Unlike the two camera objects, this one is left inactive at the end. The manager holds it as
    // carControllerObject.
    drivingObject->SetActive(false);
    driving = drivingObject->AddComponent<game::CarController>();
    manager = std::make_shared<game::CamerasManager>();
    manager->characterUI = walking;
    manager->carUI = panel;
    manager->carCamera = holder;
    manager->carCameraTarget = rigObject->transform();
    manager->carControllerObject = drivingObject;
    driving->CamerasManager = manager;
    GameObject::Create("ItemsConnector")->AddComponent<game::ItemsConnector>();
    return p;
  }

  static game::MultiBlock* Part(const char* path, const engine::Vector3& at,
                                const engine::Quaternion& turn = engine::Quaternion::identity) {
    engine::GameObject* go = engine::Instantiate(path, at, turn);
    // Null when the template could not be instantiated or carries no MultiBlock; EnginePart uses
    // the result without a check, so "blocks/block" must be registered.
    return go ? go->GetComponent<game::MultiBlock>() : nullptr;
  }

  // An engine part: a block with the engine component and a wire end of the engine kind.
  static game::Engine* EnginePart(game::Root& root, const engine::Vector3& at, float maxSpeed) {
    game::MultiBlock* m = Part("blocks/block", at);
    m->ItemType = game::ItemKind::Engine;
    m->SetRoot(&root, true);
    auto* e = m->gameObject()->AddComponent<game::Engine>();
    e->SetMaxSpeed(maxSpeed);
    game::AddWireEnd(*m->gameObject(), m->gameObject(), {0.35f, 0.6f, 0.35f}, engine::Color::red);
    return e;
  }

  // What the wire rules do for these pairs.
  static void WireSeatToEngine(game::DriverSeat& seat, game::Engine& engine) {
    // Inactive children are searched too. The engine needs a wire end by now, which EnginePart
    // adds last.
    auto* end = engine.gameObject()->GetComponentInChildren<game::Connection>(true);
    game::ItemsConnector::Instance->CreateLine(seat.Connection.get(), end, engine::Color::white);
    seat.mechanisms.emplace_back(&engine);
    engine.SetInputConnected(true);
    // Set after the input is connected, so the engine starts from zero whatever connecting did to
    // its speed.
    engine.SetCurrentSpeed(0.f);
  }
  // Draws no line between wire ends: it fills the engine's list and the bearing's flags, which is
  // enough for driving but not for tests that look at connections. A bearing must stop being
  // neutral when something controls it.
  static void WireEngineToBearing(game::Engine& engine, game::Bearing& bearing) {
    engine.Bearings.emplace_back(&bearing);
    bearing.IsNeutral = false;
    bearing.IsControlledByEngine = true;
  }
  static void WireSeatToBearing(game::DriverSeat& seat, game::Bearing& bearing) {
    seat.Bearings.emplace_back(&bearing);
    bearing.IsNeutral = false;
    bearing.IsControlledBySeat = true;
  }

  void Key(engine::KeyCode k, bool down) { PlayerScene::Key(k, down); }
  // The extra step after the release lets the key-up be processed before the test reads any state.
  void Hold(engine::KeyCode k, double seconds) {
    Key(k, true);
    StepSeconds(seconds);
    Key(k, false);
    Step();
  }

  // Refs test false once their object is destroyed, so they can be checked even after a scene has
  // lost it.
  engine::Ref<engine::GameObject> walking;
  engine::Ref<game::CarUI> carUI;
  engine::Ref<game::CameraController> followCamera;
  engine::Ref<game::RyCameraController> rig;
  engine::Ref<game::CarController> driving;
  std::shared_ptr<game::CamerasManager> manager;
};

}  // namespace vehicle_testing
