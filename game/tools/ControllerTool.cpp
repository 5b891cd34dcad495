/*
 * Use switches between picking up and dropping: the aimed UpdateTarget hands a free machine to
 * PickUp and a part of a bodiless structure to Separate, while Drop undoes the hold. The state
 * "holding" is nothing but a set heldTransform, so clearing that reference ends the hold for each
 * method that asks. While a machine is held, most input changes only targetPosition and
 * targetEuler, and the body then follows these with smoothing. UpdateControl runs MoveHeld before
 * RotateHeld, so a turn entered this frame is already in targetEuler when the body is rotated.
 */
#include "game/tools/ControllerTool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/ControlsKit.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "game/construction/BuildController.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/MultiBlockProxy.h"
#include "game/construction/Root.h"
#include "game/player/PlayerAudio.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerLook.h"
#include "game/services/Tutorial.h"
#include "game/shell/InterfaceManager.h"
#include "game/tools/ForceSlider.h"
#include "game/tools/GrabTarget.h"
#include "game/tools/VFX_magneticgun_script.h"

namespace game {

using namespace engine;

namespace {
// Length of the aim ray in world units; a machine further off than this cannot be picked up by
// aiming.
constexpr float kReach = 8.f;
// ShowPanel switches these names on and off, and MoveHeld scans them to report a panel press to
// the tutorial. What each button does is written out separately in MoveHeld, so a new button needs
// an entry in both places.
constexpr const char* kPanelActions[] = {
    "controller_panel__down_button", "controller_panel__left_button", "controller_panel__right_button",
    "controller_panel__up_button",   "controller_panel__rotate_x+",   "controller_panel__rotate_x-",
    "controller_panel__rotate_y+",   "controller_panel__rotate_y-",   "controller_panel__reset_rotate"};

void Play(int index) {
  if (PlayerAudio::Instance) PlayerAudio::Instance->Play(index);
}
void TutorialAction(const char* name) {
  if (Tutorial* t = Tutorial::Instance.get()) t->Action(name);
}
// Held is true on each frame the button is down and drives the continuous moves; Pressed is true
// only on the frame it goes down.
bool Held(const char* action) { return ControlsKit::Current().GetButton(action); }
bool Pressed(const char* action) { return ControlsKit::Current().GetButtonDown(action); }
}  // namespace

ControllerTool::ControllerTool() : targetEuler(Vector3::zero), targetPosition(Vector3::zero) {}

Color ControllerTool::glow() { return glow_.emissionColor(toolObject.get()); }

void ControllerTool::ShowPanel(bool show) {
  if (directionPanel) directionPanel->SetActive(show);
  // The panel's on-screen buttons come and go with it.
  for (const char* name : kPanelActions) ControlsKit::Current().SetEnabled(name, show);
}

void ControllerTool::Select() {
  if (!blueprintButton.empty()) ControlsKit::Current().SetEnabled(blueprintButton, true);
  // Taken only once, while baseSpeed is still 0. A later Select may find moveSpeed still raised by
  // a move that was cut short, say 5 instead of 2, and must not make that the new base.
  if (baseSpeed == 0.f) baseSpeed = moveSpeed;
  HandTool::Select();
  if (toolObject) toolObject->SetActive(true);
  // A machine can still be in hand from before the last Deselect, and then its panel has to come
  // back.
  if (holding()) ShowPanel(true);
  ForceSlider::Show(sliderGroup, sliderHost);
}

void ControllerTool::Deselect() {
  if (!blueprintButton.empty()) ControlsKit::Current().SetEnabled(blueprintButton, false);
  HandTool::Deselect();
  if (toolObject) toolObject->SetActive(false);
  ShowPanel(false);
  // The machine stays held and reserved: it waits, frozen, until the tool is taken again.
  if (controllerVFX) controllerVFX->Disable();
}

void ControllerTool::Use() {
  if (holding()) {
    Drop();
    Play(secondUseClip);
    return;
  }
  UpdateTarget();
  // UpdateTarget returns nothing, so holding() tells whether the pick-up took place. The sound
  // stays out when the ray missed or when the machine is still to be split.
  if (holding()) Play(useClip);
}

void ControllerTool::UpdateTarget() {
  if (!toolObject || !toolObject->activeInHierarchy()) return;
  waitForSeparate = false;
  if (!lookTransform) return;
  RaycastHit hit;
  if (!Physics::Raycast(lookTransform->position(), lookTransform->forward(), hit, kReach, layerMask)) return;
  Transform* t = hit.transform();
  // Resolve takes t by reference and may move it from the object the ray hit to the part that
  // stands for it. Separate below needs that moved t.
  Root* root = GrabTarget::Resolve(t);
  if (!root) return;
  targetRoot = root;
  // A machine somebody holds or drives is theirs until they let go.
  if (!root->controlledByUser.empty()) return;
  if (GrabTarget::InRoom(root)) root->SetMaster();
  // A Root with a body is a machine that can move as it is. One without a body is a fixed
  // structure, from which the aimed part must be split before there is anything to hold.
  if (root->rigidbody()) {
    PickUp();
  } else {
    waitForSeparate = true;
    Separate(t);
  }
  if (holding() && controllerVFX) controllerVFX->Enable();
}

void ControllerTool::UpdateTarget(Root* root) {
  if (!toolObject || !toolObject->activeInHierarchy()) return;
  targetRoot = root;
  waitForSeparate = false;
  // A null Root, or one without a body, ends here: targetRoot is replaced but nothing is picked
  // up.
  if (!root || !root->rigidbody()) return;
  PickUp();
}

// Needs a targetRoot with a rigidbody; both callers check this first. heldTransform, heldBody and
// the attached list must be filled before SetAttachedPhysics, which hangs the listed bodies under
// the first and skips the second.
void ControllerTool::PickUp() {
  Root* root = targetRoot.get();
  heldTransform = root->transform();
  heldBody = root->rigidbody();
  UpdateAttachedObjects();
  root->CorrectIfNeed(false);
  heldBody->SetIsKinematic(true);
  // Both targets start from the machine's present pose, here the position and below the angles.
  // With values left from an earlier hold, it would glide off to the old place as soon as MoveHeld
  // and RotateHeld run.
  targetPosition = heldTransform->position();
  SetAttachedPhysics(false);
  routineHost = heldTransform->gameObject()->GetComponent<Behaviour>();
  targetEuler = heldTransform->eulerAngles();
  root->SetControlledBy(GrabTarget::LocalUserId(root));
  ShowPanel(true);
  TutorialAction("ControllerPick");
}

// Rebuilds the list from the Root at each pick-up. The held body may be in it too, so the loops
// over the list compare with heldBody and skip it.
void ControllerTool::UpdateAttachedObjects() {
  attachedBodies.clear();
  if (!targetRoot) return;
  for (auto& ref : targetRoot->GetRigidbodiesList())
    if (ref) attachedBodies.push_back(ref);
}

void ControllerTool::SetAttachedPhysics(bool active) {
  for (auto& ref : attachedBodies) {
    Rigidbody* body = ref.get();
    if (!body || body == heldBody.get()) continue;
    body->SetIsKinematic(!active);
    body->SetUseGravity(true);
    if (active) {
      body->transform()->SetParent(nullptr, true);
      body->transform()->SetAsLastSibling();
    } else if (heldTransform) {
      // Passing true keeps the world pose, so nothing jumps. As kinematic children the bodies then
      // follow the held transform instead of being simulated apart from it.
      body->transform()->SetParent(heldTransform.get(), true);
    }
  }
}

void ControllerTool::Separate(Transform* t) {
  waitForSeparate = true;
  MultiBlock* part = t ? t->gameObject()->GetComponent<MultiBlock>() : nullptr;
  Root* root = part ? part->Root() : nullptr;
  // An object without a part of its own, or whose part has no Root, is looked up through its
  // parent's children instead.
  if (!root && t && t->parent()) root = t->parent()->gameObject()->GetComponentInChildren<Root>();
  if (!root) {
    Debug::Log("Root not found");
    return;
  }
  // Control of the structure is requested before the split, which changes it.
  root->SetMaster();
  // The split calls back UpdateTarget once the part stands in a Root of its own.
  if (part) root->TrySeparate(part);
}

void ControllerTool::Drop() {
  if (controllerVFX) controllerVFX->Disable();
  Root* root = targetRoot.get();
  if (root) root->SetControlledBy("");
  ShowPanel(false);
  // holding() is false from here on. heldBody stays set, because the rest of the method still
  // releases it and compares the attached bodies with it.
  heldTransform = nullptr;
  // If the Root reports itself kinematic, neither the held body nor the attached ones go back to
  // gravity; the attached ones are only taken out of the hierarchy.
  const bool keepStatic = root && root->isKinematic();
  if (!keepStatic && heldBody) {
    heldBody->SetUseGravity(true);
    heldBody->SetIsKinematic(false);
  }
  for (auto& ref : attachedBodies) {
    Rigidbody* body = ref.get();
    if (!body || body == heldBody.get()) continue;
    // A body with a Root of its own gets its connected anchor recalculated before it is unparented
    // and starts to move again.
    if (Root* hanging = body->gameObject()->GetComponent<Root>(); hanging && !keepStatic)
      hanging->RecalculateConnectedAnchor(false);
    body->transform()->SetParent(nullptr, true);
    body->transform()->SetAsLastSibling();
    if (!keepStatic) {
      body->SetIsKinematic(false);
      body->SetUseGravity(true);
    }
  }
  TutorialAction("ControllerDrop");
}

void ControllerTool::UpdateControl() {
  HandTool::UpdateControl();
  MoveHeld();
  RotateHeld();
  UpdateGlow();
  const ControlsKit& kit = ControlsKit::Current();
  if (kit.GetButtonDown("Blueprint")) {
    if (auto* hud = Brassmoth::Interface::InterfaceManager::Instance.get()) {
      if (holding())
        hud->CallSave();
      else
        hud->CallLoad();
    }
  }
  const bool desktop = PlayerController::isntMobile();
  if (kit.GetButtonDown("Delete") || (desktop && Input::GetMouseButtonDown(1))) {
    // Without a machine in hand the press is an ordinary delete: no gauge, no charge.
    if (holding()) {
      FadeInSlider();
      deleteCharging = true;
    }
    // Emptied on every press, with or without a machine in hand, since the release below compares
    // the fill with 1 and must not see an old charge.
    ForceSlider::SetFill(0.f);
  }
  if (kit.GetButtonUp("Delete") || (desktop && Input::GetMouseButtonUp(1))) {
    FadeOutSlider();
    deleteCharging = false;
    // A release before the gauge is full counts as the ordinary delete. A stored "currentStep" of
    // 3 blocks it; a missing entry reads as 0 and lets it through.
    if (ForceSlider::Fill() < 1.f && PlayerPrefs::GetInt("currentStep", 0) != 3)
      if (BuildController* build = BuildController::Local()) build->DestroyForward();
    ForceSlider::SetFill(0.f);
  }
  if (deleteCharging) {
    // The fill grows by the frame time, so holding for about one second, for example 50 frames of
    // 0.02 s, reaches 1 and deletes the held machine.
    ForceSlider::Charge(Time::deltaTime());
    if (ForceSlider::Fill() >= 1.f) DeleteHeld();
  }
}

// The rotate buttons are left out on purpose of the speed: only moving makes MoveHeld raise
// moveSpeed. On desktop the axes count only together with F.
bool ControllerTool::IsMoveInput() const {
  if (Held("controller_panel__up_button") || Held("controller_panel__down_button") ||
      Held("controller_panel__left_button") || Held("controller_panel__right_button"))
    return true;
  return PlayerController::isntMobile() && Input::GetKey(KeyCode::F) &&
         (Input::GetAxis("Horizontal") != 0.f || Input::GetAxis("Vertical") != 0.f);
}

void ControllerTool::MoveHeld() {
  const float dt = Time::deltaTime();
  // Repeated each frame, so that the machine stays kinematic even if something else has released
  // its body meanwhile.
  if (holding() && heldBody && !heldBody->isKinematic()) heldBody->SetIsKinematic(true);
  // The held object can disappear during the hold, for example when it is destroyed. A beam that
  // is still active then shows that the pick-up has not been cleaned up yet.
  if (!holding() || !heldBody) {
    if (controllerVFX && controllerVFX->isActive) {
      controllerVFX->Disable();
      ShowPanel(false);
      heldTransform = nullptr;
    }
    return;
  }
  // The speed climbs by 2 per second while a move is held and falls back at once when it ends:
  // from a base of 2, a move held for 1.5 s reaches 5 units per second.
  moveSpeed = IsMoveInput() ? moveSpeed + 2.f * dt : baseSpeed;
  const bool desktop = PlayerController::isntMobile();
  const bool desktopMove = desktop && Input::GetKey(KeyCode::F) &&
                           (Input::GetAxis("Horizontal") != 0.f || Input::GetAxis("Vertical") != 0.f);
  bool panelPressed = desktopMove;
  for (const char* name : kPanelActions) panelPressed = panelPressed || Pressed(name);
  if (panelPressed) TutorialAction("ControllerButton");

  if (desktop && lookTransform) {
    // The axes are taken in the view's own space with no depth part, so F moves the machine
    // sideways and up or down as seen, not nearer or further.
    if (Input::GetKey(KeyCode::F))
      targetPosition +=
          lookTransform->TransformDirection(Vector3(Input::GetAxis("Horizontal"), Input::GetAxis("Vertical"), 0.f)) *
          (moveSpeed * dt);
    if (Input::GetKeyDown(KeyCode::R)) targetEuler = Vector3::zero;
    if (Input::GetMouseButton(2)) {
      PlayerController* player = PlayerController::Instance.get();
      PlayerLook* look = player ? player->playerLook() : nullptr;
      const float sensitivity = look ? look->sensetivity : 1.f;
      const Vector3 turn =
          lookTransform->TransformDirection(Vector3(Input::GetAxis("Mouse Y"), -Input::GetAxis("Mouse X"), 0.f));
      heldTransform->Rotate(turn * (moveSpeed * 90.f * sensitivity * dt), Space::World);
      // The mouse turns the transform directly, so the result is read back. Otherwise RotateHeld
      // would pull the machine back to the angles from before the turn.
      targetEuler = heldTransform->eulerAngles();
    }
  }
  // Left and right follow the view, or the world's axis when there is no view transform; up and
  // down always follow the world's.
  const Vector3 right = lookTransform ? lookTransform->right() : Vector3::right;
  if (Held("controller_panel__down_button")) targetPosition -= Vector3::up * (moveSpeed * dt);
  if (Held("controller_panel__left_button")) targetPosition -= right * (moveSpeed * dt);
  if (Held("controller_panel__right_button")) targetPosition += right * (moveSpeed * dt);
  if (Held("controller_panel__up_button")) targetPosition += Vector3::up * (moveSpeed * dt);

  // The machine never goes through the ground: a move into it is refused for this frame.
  const Vector3 from = heldTransform->position();
  const Vector3 way = targetPosition - from;
  const float distance = way.magnitude();
  RaycastHit hit;
  // The ray covers the whole way to the target, not just this frame's step, and a zero distance is
  // excluded because it would divide by zero. A free way is closed by a fraction: at 0.02 s a
  // frame, a gap of 1 shrinks by 0.2, then by 0.16.
  if (distance > 0.f && Physics::Raycast(from, way / distance, hit, distance, LayerMask::GetMask({"Terrain"}),
                                         QueryTriggerInteraction::Ignore))
    targetPosition = from;
  else
    heldBody->MovePosition(Vector3::Lerp(from, targetPosition, 10.f * dt));

  // At a moveSpeed of 2 this is 180 degrees per second; a move held at the same time speeds the
  // turn up as well.
  const float turn = moveSpeed * 90.f * dt;
  if (Held("controller_panel__rotate_x+")) targetEuler.x += turn;
  if (Held("controller_panel__rotate_x-")) targetEuler.x -= turn;
  if (Held("controller_panel__rotate_y+")) targetEuler.y += turn;
  if (Held("controller_panel__rotate_y-")) targetEuler.y -= turn;
  if (Pressed("controller_panel__reset_rotate") && routineHost) {
    // A second press restarts the reset, so that two routines do not turn the same body.
    if (resetRoutine) routineHost->StopRoutine(resetRoutine);
    resetRoutine = routineHost->StartRoutine(ResetRotation());
  }
}

void ControllerTool::RotateHeld() {
  if (!holding() || !heldBody) return;
  Root* root = targetRoot.get();
  // Asked again on each frame until this client is the master, as control may not have arrived at
  // the pick-up or may have been lost since.
  if (root && GrabTarget::InRoom(root) && !root->isMaster()) root->SetMaster();
  // While resetRoutine is set, that routine turns the body; turning it here too would pull it back
  // towards targetEuler.
  if (!resetRoutine)
    heldBody->MoveRotation(
        Quaternion::Lerp(heldTransform->rotation(), Quaternion::Euler(targetEuler), 10.f * Time::deltaTime()));
  if (controllerVFX) controllerVFX->transform()->SetPosition(heldTransform->position());
}

// Runs on the held object, so it ends with it; half a second towards the world axes.
Routine ControllerTool::ResetRotation() {
  float elapsed = 0.f;
  for (;;) {
    const float dt = Time::deltaTime();
    elapsed += dt;
    if (!holding() || !heldBody) co_return;
    heldBody->MoveRotation(Quaternion::Lerp(heldTransform->rotation(), Quaternion::identity, 10.f * dt));
    co_await NextFrame();
    if (elapsed >= 0.5f) {
      // The steps only approach the world axes: at 0.02 s a frame, about 25 of them each close a
      // fifth of what is left. With the target at zero, RotateHeld finishes the rest and does not
      // return to the old angles.
      targetEuler = Vector3::zero;
      co_return;
    }
  }
}

void ControllerTool::UpdateGlow() {
  // The glow moves from its current value towards white at 3.5 times strength while holding, and
  // fades to nothing otherwise. The current value is read back from the material, so no separate
  // fade state is kept.
  const Color goal = holding() ? Color(1.f, 1.f, 1.f, 1.f) * 3.5f : Color(0.f, 0.f, 0.f, 0.f);
  glow_.SetEmissionColor(toolObject.get(),
                         Color::Lerp(glow_.emissionColor(toolObject.get()), goal, 10.f * Time::deltaTime()));
}

void ControllerTool::FadeInSlider() {
  ForceSlider::FadeIn(sliderHost.get(), sliderGroup.get(), fadeInRoutine, fadeOutRoutine);
}

void ControllerTool::FadeOutSlider() {
  ForceSlider::FadeOut(sliderHost.get(), sliderGroup.get(), fadeInRoutine, fadeOutRoutine);
}

void ControllerTool::DeleteHeld() {
  if (controllerVFX) controllerVFX->Disable();
  ShowPanel(false);
  // The hold ends before the destroy, so later frames no longer steer the machine, however long
  // its removal takes. targetRoot still names what to destroy.
  heldTransform = nullptr;
  // The same destroy as any delete: the owner carries it out for the room.
  if (Root* root = targetRoot.get()) root->Destroy();
  FadeOutSlider();
  // The button is usually still down at this point; without this the next frame would go on
  // charging.
  deleteCharging = false;
  ForceSlider::SetFill(0.f);
  TutorialAction("ControllerDelete");
}

}  // namespace game
