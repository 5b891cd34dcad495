/*
 * Turns held keys or panel buttons into engine speed and steering for the seat being driven. Enter
 * starts a ride: Init gathers the engines wired to the seat, the seat records the local user, and
 * CamerasManager switches the view. Update then runs the controls each frame until the exit input,
 * which hands back to CamerasManager and stops the engines. OnDisable stops them too and centres
 * the steering.
 */
#include "game/propulsion/CarController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/ControlsKit.h"
#include "engine/input/Input.h"
#include "engine/net/NetworkClient.h"
#include "game/construction/Bearing.h"
#include "game/construction/Block.h"
#include "game/construction/Connection.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/player/RyCameraController.h"
#include "game/propulsion/CamerasManager.h"
#include "game/propulsion/DriverSeat.h"
#include "game/propulsion/Engine.h"
#include "game/propulsion/EngineMechanism.h"

namespace game {

using engine::Input;
using engine::KeyCode;

void CarController::Init(game::DriverSeat* seat) {
  // Must be set before EnterVehicle runs, since that reads the rig from this field.
  if (CamerasManager) CamerasManager->cameraController = engine::FindObjectOfType<RyCameraController>(true);
  DriverSeat = seat;
  // Emptied for each seat, so engines of the previous one no longer react to the keys.
  engines.clear();
  Connection* end = seat ? seat->Connection.get() : nullptr;
  if (!end) return;
  // Follows only wires that leave the seat directly, and keeps those whose far end belongs to an
  // object with an EngineMechanism.
  for (auto& wire : end->OutgoingConnections) {
    Connection* other = wire.Connection.get();
    engine::GameObject* main = other ? other->MainObject.get() : nullptr;
    if (EngineMechanism* e = main ? main->GetComponent<EngineMechanism>() : nullptr) engines.emplace_back(e);
  }
}

void CarController::Enter(game::DriverSeat* seat) {
  if (!seat) return;
  CarController* car = engine::FindObjectOfType<CarController>(true);
  if (!car) return;
  car->Init(seat);
  engine::NetworkView* view = seat->networkView();
  engine::NetworkClient* client = view ? view->client() : nullptr;
  // Without a network view or client the recorded id is the empty string.
  seat->SetPlayer(client ? client->UserId() : std::string());
  if (car->CamerasManager) car->CamerasManager->EnterVehicle(seat->transform());
}

void CarController::TakeMastership() {
  MultiBlock* part = DriverSeat ? DriverSeat->multiblock() : nullptr;
  Root* root = part ? part->Root() : nullptr;
  // Update calls this on every frame a key is held; the check keeps it from asking again once this
  // side is master.
  if (root && !root->isMaster()) root->SetMaster();
}

void CarController::Update() {
  const engine::ControlsKit& kit = engine::ControlsKit::Current();
  auto held = [&](const char* action, KeyCode key) { return kit.GetButton(action) || Input::GetKey(key); };
  _upDown = held("CarUp", KeyCode::W);
  _downDown = held("CarDown", KeyCode::S);
  _leftDown = held("CarLeft", KeyCode::A);
  _rightDown = held("CarRight", KeyCode::D);
  const float dt = engine::Time::deltaTime();

  if (_upDown || _downDown) TakeMastership();
  for (auto& ref : engines) {
    EngineMechanism* e = ref.get();
    if (!e) continue;
    const float speed = e->currentSpeed();
    if (_upDown) {
      // At kRise 8 and a frame of 0.02 s the speed grows by 0.16, so an engine with maximum 10
      // needs 1.25 s from rest. Forward wins when both directions are held.
      e->SetCurrentSpeed(std::min(speed + kRise * dt, e->maxSpeed()));
      e->SetIsOn(true);
    } else if (_downDown) {
      // Reverse is limited to half the forward maximum, so 10 forward allows -5.
      e->SetCurrentSpeed(std::max(speed - kRise * dt, -0.5f * e->maxSpeed()));
      e->SetIsOn(true);
    } else if (speed > 0.f) {
      e->SetIsOn(true);
      // Coasting loses 4 per second, and the lower bound of 0 keeps a long frame from pushing the
      // engine into reverse.
      e->SetCurrentSpeed(std::max(speed - kCoast * dt, 0.f));
    } else if (speed < 0.f) {
      // Switching off stops a reversing engine at once.
      e->SetIsOn(false);
      // The speed is read again because switching off may have changed it; the value taken before
      // the switch would bring the old speed back.
      e->SetCurrentSpeed(std::min(e->currentSpeed() + kCoast * dt, 0.f));
    }
  }

  // With neither key held the angle stays 0, which centres the wheels. Left wins over right.
  float angle = 0.f;
  if (_leftDown) {
    TakeMastership();
    angle = kSteer;
  } else if (_rightDown) {
    TakeMastership();
    angle = -kSteer;
  }
  if (DriverSeat) DriverSeat->SetWheelRotation(angle);

  if (kit.GetButtonDown("CarExit") || Input::GetKeyDown(KeyCode::Q)) {
    if (CamerasManager) CamerasManager->ExitVehicle();
    // Runs after the ramp above, so zero is the last speed written in this frame.
    for (auto& ref : engines)
      if (EngineMechanism* e = ref.get()) {
        e->SetCurrentSpeed(0.f);
        e->SetIsOn(false);
      }
  }
}

void CarController::OnDisable() {
  if (!DriverSeat) return;
  DriverSeat->SetWheelRotation(0.f);
  for (auto& ref : engines)
    if (EngineMechanism* e = ref.get()) {
      e->SetCurrentSpeed(0.f);
      e->SetIsOn(false);
    }
}

}  // namespace game
