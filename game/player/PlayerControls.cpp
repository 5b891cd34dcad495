// Keyboard, mouse and HUD buttons turned into requests to the player, its look and its builder.
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "game/construction/BuildController.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerLinks.h"
#include "game/player/PlayerLook.h"
#include "game/shell/WindowsManager.h"

namespace game {

using namespace engine;

namespace {
// Goes through the local builder instead of the `buildController` member, and does nothing while
// there is none.
void Rotate(const char* axis) {
  if (BuildController* b = BuildController::Local()) b->Rotate(axis);
}
// Calling an empty `std::function` throws, so the link is tested first.
void ClickSlot(int slot) {
  if (PlayerLinks::hudSlotClicked) PlayerLinks::hudSlotClicked(slot);
}
}  // namespace

// Polls keys for one frame and must run every frame, since `GetKeyDown` and `GetKeyUp` report a
// change just once. A window that blocks input ends the step before any key is looked at.
void PlayerController::GetInput() {
  if (WindowsManager::Instance && WindowsManager::Instance->blockInput()) return;
  const bool desktop = isntMobile();
  // These shortcuts need a player without a parent; the mass-build click and Tab further down
  // still work while it is parented.
  if (desktop && !transform()->parent()) {
    // The position in this table is the slot number: key 1 picks slot 0 and key 0, standing last,
    // picks slot 9.
    static const KeyCode digits[] = {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3, KeyCode::Alpha4,
                                     KeyCode::Alpha5, KeyCode::Alpha6, KeyCode::Alpha7, KeyCode::Alpha8,
                                     KeyCode::Alpha9, KeyCode::Alpha0};
    for (int i = 0; i < 10; ++i)
      if (Input::GetKeyDown(digits[i])) ClickSlot(i);
    if (Input::GetKeyDown(KeyCode::R)) Rotate("x");
    // T turns about the axis the HUD offers but no other key does.
    if (Input::GetKeyDown(KeyCode::T)) Rotate("z");
    if (Input::GetKeyDown(KeyCode::Y)) Rotate("y");
    if (Input::GetKeyDown(KeyCode::Space)) Jump();
    if (Input::GetKeyDown(KeyCode::C)) crouchRequested = !crouchRequested;
    // Ctrl behaves as a hold where C is a toggle: the press flips the request only when standing,
    // the release only when crouched. After crouching with C, pressing Ctrl changes nothing and
    // letting it go asks to stand.
    if (Input::GetKeyDown(KeyCode::LeftControl) && !isCrouched) crouchRequested = !crouchRequested;
    if (Input::GetKeyUp(KeyCode::LeftControl) && isCrouched) crouchRequested = !crouchRequested;
    if (Input::GetKeyDown(KeyCode::LeftShift)) StartRun();
    if (Input::GetKeyUp(KeyCode::LeftShift)) StopRun();
  }
  if (PlayerLinks::injectorExists && PlayerLinks::injectorExists() && PlayerLinks::hudMassiveButtonActive &&
      PlayerLinks::hudMassiveButtonActive() && Input::GetMouseButtonDown(2) && buildController)
    buildController->ToggleMassive();
  if (desktop && Input::GetKeyDown(KeyCode::Tab) && PlayerLinks::hudShowInventory) PlayerLinks::hudShowInventory();
}

void PlayerController::MouseStep() {
  if (Cursor::lockState() != CursorLockMode::Locked) return;
  if (PlayerLinks::hudSelectedSlot) {
    const int s = PlayerLinks::hudSelectedSlot();
    const float w = Input::GetAxis("Mouse ScrollWheel");
    if (w != 0.f) {
      // Rounds away from zero so that a small scroll still moves one slot: 0.1 gives 1, -0.1 gives
      // -1 and 1.5 gives 2.
      const int n = static_cast<int>(Mathf::Sign(w) * std::ceil(std::fabs(w)));
      // C++ keeps the sign of the dividend in `%`, hence the correction below. From slot 0 with n
      // = 1 this is -1, which becomes 9; from slot 9 with n = -1 it is 10 % 10 = 0.
      int slot = (s - n) % 10;
      if (slot < 0) slot += 10;
      ClickSlot(slot);
    }
  }
  // Holding the middle button keeps the view still.
  if (!Input::GetMouseButton(2))
    if (PlayerLook* look = playerLook()) look->Rotate(Input::GetAxis("Mouse X") * 8.f, Input::GetAxis("Mouse Y") * 8.f);
  BuildController* build = buildController.get();
  if (!build) return;
  // Mass mode is switched on before the first placement, so that `PlaceFixed` already runs in it.
  if (Input::GetMouseButtonDown(0) && build->massiveBuildingAvailable) {
    build->SetMassive(true);
    build->PlaceFixed();
  }
  // The release places as well, and mass mode ends only afterwards so that this placement still
  // belongs to it. On touch controls the mode is left on, to be changed by its own button.
  if (Input::GetMouseButtonUp(0)) {
    build->PlaceFixed();
    if (isntMobile()) build->SetMassive(false);
  }
  if (Input::GetMouseButtonDown(1)) build->Delete();
}

void PlayerController::OnRemoveButton() {
  if (buildController) buildController->Delete();
}
void PlayerController::OnMassiveButton() {
  if (buildController) buildController->ToggleMassive();
}
void PlayerController::OnRotateXButton() { Rotate("x"); }
void PlayerController::OnRotateYButton() { Rotate("y"); }
void PlayerController::OnRotateZButton() { Rotate("z"); }

}  // namespace game
