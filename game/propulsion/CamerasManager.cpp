/*
 * Moves the local player between walking and driving by switching panels, cameras, input object
 * and seat state together. CarController calls EnterVehicle after its own Init has found the
 * camera rig, and calls ExitVehicle when the exit input is pressed. The seat is remembered in
 * between, so leaving needs no argument. Most objects are optional, and a missing one skips just
 * its own step.
 */
#include "game/propulsion/CamerasManager.h"

#include "engine/net/Network.h"
#include "engine/net/NetworkClient.h"
#include "game/construction/BuildController.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/multiplayer/ChatInterface.h"
#include "game/player/CameraController.h"
#include "game/player/PlayerController.h"
#include "game/player/RyCameraController.h"
#include "game/propulsion/CarUI.h"
#include "game/propulsion/DriverSeat.h"

namespace game {

namespace {
void SetActive(engine::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

// Any link from seat to part to root may be absent, and the result is then null, which both
// callers check.
Root* TopRootOf(DriverSeat* seat) {
  MultiBlock* part = seat ? seat->multiblock() : nullptr;
  Root* root = part ? part->Root() : nullptr;
  return root ? root->GetRoot() : nullptr;
}
}  // namespace

void CamerasManager::EnterVehicle(engine::Transform* seatTransform) {
  DriverSeat* seat = seatTransform ? seatTransform->GetComponent<DriverSeat>() : nullptr;
  // Nothing has been changed yet at this point, so a transform without a DriverSeat leaves the
  // player walking.
  if (!seat) return;
  driverSeat = seat;
  if (ChatInterface* chat = ChatInterface::Instance.get()) chat->SetCarUI(true);
  RyCameraController* rig = cameraController.get();
  if (rig && rig->cameraController) rig->cameraController->SetTarget(seat);
  if (rig && rig->FPCamera) rig->FPCamera->SetLocalPosition(seat->FPCAmeraPos);
  if (engine::Transform* target = carCameraTarget.get()) {
    // Parenting comes first because the local position and rotation set next are measured from the
    // parent.
    target->SetParent(seatTransform, true);
    target->SetLocalPosition(seat->center);
    target->SetLocalRotation(engine::Quaternion::identity);
  }
  if (rig) {
    rig->driverSeat = seat;
    // These are world angles, so the first-person view starts out facing the way the seat does,
    // whatever its own parent's rotation.
    if (rig->FPCamera) rig->FPCamera->SetEulerAngles(seatTransform->eulerAngles());
  }
  SetActive(carUI.get(), true);
  if (CarUI* panel = carUI ? carUI->GetComponent<CarUI>() : nullptr) panel->Init(seat);
  SetActive(carCamera.get(), true);
  SetActive(carControllerObject.get(), true);
  SetActive(characterUI.get(), false);
  if (Root* top = TopRootOf(seat)) top->SetControlledBy("");
  if (PlayerController* player = PlayerController::Instance.get()) player->Sitdown(seat);
  // Comes last, once the seat, the follow target and the camera object are all in place.
  if (rig) rig->SetCameraTo(0);
}

void CamerasManager::ExitVehicle() {
  if (ChatInterface* chat = ChatInterface::Instance.get()) chat->SetCarUI(false);
  RyCameraController* rig = cameraController.get();
  // The ride ends where it began, in the follow camera, before the player's own view comes back.
  if (rig) rig->SetCameraTo(0);
  if (PlayerController* player = PlayerController::Instance.get()) player->Sitdown(nullptr);
  // Detached so that the target no longer moves with the seat that was left.
  if (engine::Transform* target = carCameraTarget.get()) target->SetParent(nullptr, true);
  SetActive(carUI.get(), false);
  SetActive(carCamera.get(), false);
  SetActive(carControllerObject.get(), false);
  SetActive(characterUI.get(), true);
  if (rig && rig->cameraController) rig->cameraController->gameObject()->SetActive(false);
  // Clears the occupant that CarController::Enter recorded on the seat.
  if (DriverSeat* seat = driverSeat.get()) {
    seat->player.Reset();
    if (Root* top = TopRootOf(seat)) top->SetControlledBy("");
    seat->SetPlayer("");
  }
  // Passes the tool already selected back to Change, so the build controller takes it up again
  // after the ride.
  if (PlayerController* player = PlayerController::Instance.get())
    if (BuildController* build = player->buildController.get()) build->Change(build->SelectedTool());
}

}  // namespace game
