/*
 * Runs a tool that toggles between taking an aimed machine and letting it go. Use either drops
 * what is held or casts forward; a Root with a rigidbody goes straight to Grab, one without is
 * split first and comes back through the other UpdateTarget. Grab freezes the bodies and places
 * the hold point, a child of the camera, and UpdateControl then moves the machine after it. Drop
 * undoes the grab and takes the throw from ForceSlider, which the delete press shares.
 * UpdateTarget has to set targetRoot and heldBody before Grab, which uses both unchecked.
 */
#include "game/tools/GravityGunTool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/ControlsKit.h"
#include "engine/input/Input.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/ui/Canvas.h"
#include "game/construction/BuildController.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/MultiBlockProxy.h"
#include "game/construction/Root.h"
#include "game/logic/InputActivator.h"
#include "game/logic/Mechanism.h"
#include "game/logic/PushButton.h"
#include "game/logic/Switcher.h"
#include "game/player/PlayerAudio.h"
#include "game/player/PlayerController.h"
#include "game/propulsion/Suspension.h"
#include "game/services/Tutorial.h"
#include "game/tools/ForceSlider.h"
#include "game/tools/GrabTarget.h"

namespace game {

using namespace engine;

namespace {
void Play(int index) {
  if (PlayerAudio::Instance) PlayerAudio::Instance->Play(index);
}
void TutorialAction(const char* name) {
  if (Tutorial* t = Tutorial::Instance.get()) t->Action(name);
}
void RecalculateSuspensions(GameObject* go) {
  for (Suspension* s : go->GetComponentsInChildren<Suspension>(true)) s->RecalculateConnectedAnchor(false);
}
}  // namespace

GravityGunTool::GravityGunTool() : grabOffset(Vector3::zero), followVelocity(Vector3::zero) {}

// The reference alone is not enough: an object already marked for destruction can still be reached
// through it.
bool GravityGunTool::holding() const { return heldTransform && !heldTransform->gameObject()->IsPendingDestroy(); }

Color GravityGunTool::glow() { return glow_.emissionColor(toolObject.get()); }

void GravityGunTool::Log(const std::string& message) const {
  if (debug) Debug::Log(message);
}

void GravityGunTool::Select() {
  HandTool::Select();
  // Made once and kept for later selections. Without a camera there is no hold point, and
  // UpdateControl then leaves a held machine where it is.
  if (!holdPoint && cameraTransform) {
    GameObject* helper = GameObject::Create("gravityDestroy_helper");
    helper->transform()->SetParent(cameraTransform.get(), true);
    holdPoint = helper->transform();
  }
  ForceSlider::Show(sliderGroup, routineHost);
}

void GravityGunTool::Deselect() {
  HandTool::Deselect();
  ForceSlider::SetFill(0.f);
  // With an empty gauge the machine falls free, without a throw.
  if (holding()) Drop();
  ForceSlider::Hide();
}

void GravityGunTool::Use() {
  HandTool::Use();
  if (ParticleSystem* fx = useEffect()) fx->Play();
  if (holding()) {
    Drop();
    Play(useClip);
  } else {
    UpdateTarget();
    Play(secondUseClip);
  }
}

// Casts a sphere of radius 0.5 instead of a thin ray, so a near miss still catches a machine.
// Nothing is taken while the tool model is missing or inactive.
void GravityGunTool::UpdateTarget() {
  Log("[Controller Tool]: Update Target");
  if (!toolObject || !toolObject->activeInHierarchy()) return;
  waitForSeparate = false;
  if (!cameraTransform) return;
  RaycastHit hit;
  if (!Physics::SphereCast(cameraTransform->position(), 0.5f, cameraTransform->forward(), hit, kReach, layerMask))
    return;
  Transform* t = hit.transform();
  if (t && t->gameObject()->GetComponent<ConfigurableJoint>()) Log("[Controller Tool]: with Configurable Joint");
  Root* root = GrabTarget::Resolve(t);
  if (!root) return;
  targetRoot = root;
  // A machine somebody holds or drives is theirs until they let go.
  if (!root->controlledByUser.empty()) return;
  if (GrabTarget::InRoom(root)) {
    root->SetMaster();
    Log("[ControllerTool]: Set Master");
  }
  // A Root without a body cannot be carried yet. The split has to finish first, so the grab
  // happens in the overload below and not here.
  if (!root->rigidbody()) {
    waitForSeparate = true;
    Separate(t);
    return;
  }
  heldTransform = root->transform();
  heldBody = root->rigidbody();
  Grab(&hit.point);
}

// Takes a known Root without aiming. As Deselect turns the model off, a split that ends after the
// tool was put away grabs nothing. No hit point is passed on, so there is no hit effect and the
// machine's origin itself goes to the hold distance.
void GravityGunTool::UpdateTarget(Root* root) {
  if (!toolObject || !toolObject->activeInHierarchy()) return;
  targetRoot = root;
  waitForSeparate = false;
  if (!root || !root->rigidbody()) return;
  heldTransform = root->transform();
  heldBody = root->rigidbody();
  Grab(nullptr);
}

void GravityGunTool::Grab(const Vector3* hitPoint) {
  Root* root = targetRoot.get();
  // Fills the list that SetAttachedPhysics walks, so it has to run first. The held body is frozen
  // on its own below because that walk skips it.
  UpdateAttachedObjects();
  root->CorrectIfNeed(false);
  heldBody->SetIsKinematic(true);
  SetAttachedPhysics(false);
  // The controller tool lets go of what this tool takes.
  if (BuildController* build = BuildController::Local()) build->TargetUpdate(heldTransform.get());
  TutorialAction("GravityPick");
  if (routineHost) {
    // An older delay is stopped so that a quick second grab gets its own full wait.
    if (grabDelayRoutine) routineHost->StopRoutine(grabDelayRoutine);
    if (routineHost->gameObject()->activeInHierarchy()) grabDelayRoutine = routineHost->StartRoutine(GrabDelay());
  }
  // SmoothDamp carries this speed from call to call; a rest from the last machine would jerk the
  // new one.
  followVelocity = Vector3::zero;
  // The hold point takes over the machine's rotation, so the machine keeps its pose at the grab
  // and afterwards turns with the view.
  if (holdPoint) holdPoint->SetRotation(heldTransform->rotation());
  if (hitPoint) SpawnHitFX(*hitPoint);
  // Keeps the gripped point, not the origin, in front of the view. With the camera at (0,0,0)
  // looking along z, a hit at (0,0,10) and the origin at (0,1,12), the offset is (0,1,2); the hold
  // point becomes (0,1,7), which puts the gripped point at (0,0,5).
  grabOffset = hitPoint ? heldTransform->position() - *hitPoint : Vector3::zero;
  if (holdPoint && cameraTransform)
    holdPoint->SetPosition(cameraTransform->position() + cameraTransform->forward() * kHoldDistance + grabOffset);
  // Marks the machine as taken: the aimed UpdateTarget refuses a Root whose user is not empty.
  // Drop clears the mark.
  root->SetControlledBy(GrabTarget::LocalUserId(root));
}

// Its handle reads as empty once it ends, which starts the follow; it touches nothing of the tool,
// so a HUD that outlives the tool never resumes into it.
Routine GravityGunTool::GrabDelay() { co_await Seconds(kGrabDelay); }

void GravityGunTool::UpdateAttachedObjects() {
  Log("[ControllerTool]: Update Attached Objects");
  // Emptied before the target check, so without a target no bodies of the previous machine remain.
  attachedBodies.clear();
  if (!targetRoot) return;
  for (auto& ref : targetRoot->GetRigidbodiesList())
    if (ref) attachedBodies.push_back(ref);
}

void GravityGunTool::SetAttachedPhysics(bool active) {
  if (heldTransform)
    Log("[ControllerTool]: Set Attached to " + heldTransform->gameObject()->name() + " physics to " +
        (active ? "True" : "False"));
  for (auto& ref : attachedBodies) {
    Rigidbody* body = ref.get();
    // The held body is in the Root's list too, and parenting it here would hang it under its own
    // transform.
    if (!body || body == heldBody.get()) continue;
    body->SetIsKinematic(!active);
    body->SetUseGravity(true);
    if (active) {
      body->transform()->SetParent(nullptr, true);
      body->transform()->SetAsLastSibling();
    } else if (heldTransform) {
      body->transform()->SetParent(heldTransform.get(), true);
    }
  }
}

// Looks for the part on the hit object, then through its proxy, and takes the Root from the part.
// If that gives none, the parent's subtree is searched. A Root found without a part is not split.
void GravityGunTool::Separate(Transform* t) {
  Log("[ControllerTool]: Separate " + (t ? t->gameObject()->name() : std::string()));
  waitForSeparate = true;
  MultiBlock* part = t ? t->gameObject()->GetComponent<MultiBlock>() : nullptr;
  if (!part && t)
    if (auto* proxy = t->gameObject()->GetComponent<MultiBlockProxy>()) part = proxy->MultiBlock.get();
  Root* root = part ? part->Root() : nullptr;
  if (!root && t && t->parent()) root = t->parent()->gameObject()->GetComponentInChildren<Root>();
  if (!root) {
    Debug::Log("Root not found");
    return;
  }
  root->SetMaster();
  // The split calls back UpdateTarget once the part stands in a Root of its own.
  if (part)
    root->TrySeparate(part);
  else
    Log("Block not found");
}

void GravityGunTool::SpawnHitFX(const Vector3& point) {
  if (hitFX) engine::Instantiate(hitFX.get(), point, Quaternion::identity);
}

void GravityGunTool::UpdateControl() {
  HandTool::UpdateControl();
  const float dt = Time::deltaTime();
  Root* root = targetRoot.get();
  // Mastership can pass to another player during the carry, so it is checked again on every update
  // and taken back.
  if (holding() && root && GrabTarget::InRoom(root) && !root->isMaster()) {
    Log("[ControllerTool]: Set Master (update)");
    root->SetMaster();
  }
  // Runs before the early return so that the glow also fades out when nothing is held.
  UpdateGlow();
  if (!holding()) return;
  if (heldBody && !grabDelayRoutine && holdPoint) {
    // The machine is placed through its transform, so the body is made kinematic again if
    // something released it meanwhile.
    if (!heldBody->isKinematic()) heldBody->SetIsKinematic(true);
    heldTransform->SetRotation(holdPoint->rotation());
    const Vector3 from = heldTransform->position();
    const Vector3 to = holdPoint->position();
    const Vector3 way = to - from;
    // A distance of zero skips the ray, since the direction is found by dividing by it. The mask
    // holds just "Terrain", so other objects do not stop the machine.
    const float distance = way.magnitude();
    RaycastHit hit;
    // Never through the ground: the machine waits until the way is free.
    const bool blocked =
        distance > 0.f && Physics::Raycast(from, way / distance, hit, distance, LayerMask::GetMask({"Terrain"}),
                                           QueryTriggerInteraction::Ignore);
    if (!blocked) heldTransform->SetPosition(Vector3::SmoothDamp(from, to, followVelocity, 0.1f, dt));
  }
  const ControlsKit& kit = ControlsKit::Current();
  const bool desktop = PlayerController::isntMobile();
  // The press only starts the charge from zero. It goes on filling until Drop, called from Use or
  // Deselect, ends it.
  if (kit.GetButtonDown("Action") || (desktop && Input::GetMouseButtonDown(0))) {
    FadeInSlider();
    charging = true;
    ForceSlider::SetFill(0.f);
  }
  if (charging) ForceSlider::Charge(dt);
  if (kit.GetButtonDown("Delete") || (desktop && Input::GetMouseButtonDown(1))) {
    FadeInSlider();
    deleteCharging = true;
    ForceSlider::SetFill(0.f);
  }
  if (kit.GetButtonUp("Delete") || (desktop && Input::GetMouseButtonUp(1))) {
    FadeOutSlider();
    deleteCharging = false;
    // A release before the gauge is full counts as a short press and goes to the build controller.
    // The fill has to be read before it is reset below.
    if (ForceSlider::Fill() < 1.f)
      if (BuildController* build = BuildController::Local()) build->DestroyForward();
    ForceSlider::SetFill(0.f);
  }
  if (deleteCharging) {
    ForceSlider::Charge(dt);
    // DeleteHeld clears deleteCharging, so one long press asks for one destroy.
    if (ForceSlider::Fill() >= 1.f) DeleteHeld();
  }
}

void GravityGunTool::UpdateGlow() {
  const Color goal = holding() ? Color(1.f, 1.f, 1.f, 1.f) * 3.5f : Color(0.f, 0.f, 0.f, 0.f);
  // Moves a share of the remaining gap per frame: at 0.02 s the share is 0.2, so a channel going
  // from 0 to 3.5 reaches 0.7 after the first frame.
  glow_.SetEmissionColor(toolObject.get(),
                         Color::Lerp(glow_.emissionColor(toolObject.get()), goal, 10.f * Time::deltaTime()));
}

void GravityGunTool::Drop() {
  if (!holding()) return;
  Log("[ControllerTool]: Drop");
  Root* root = targetRoot.get();
  // A Root that reports itself kinematic stays fixed: neither its own body nor the attached ones
  // are set free, though the attached ones are still unparented.
  const bool keepStatic = root && root->isKinematic();
  if (!keepStatic && heldBody) {
    heldBody->SetUseGravity(true);
    heldBody->SetIsKinematic(false);
  }
  for (auto& ref : attachedBodies) {
    Rigidbody* body = ref.get();
    if (!body || body == heldBody.get()) continue;
    RecalculateSuspensions(body->gameObject());
    if (Root* hanging = body->gameObject()->GetComponent<Root>(); hanging && !keepStatic)
      hanging->RecalculateConnectedAnchor(false);
    body->transform()->SetParent(nullptr, true);
    if (!keepStatic) {
      body->SetIsKinematic(false);
      body->SetUseGravity(true);
    }
  }
  // The attached bodies have left the hierarchy by now, so this covers the suspensions that remain
  // under the held machine.
  for (Suspension* s : heldTransform->gameObject()->GetComponentsInChildren<Suspension>(true)) {
    Log(s->gameObject()->name());
    s->RecalculateConnectedAnchor(false);
  }
  if (root) root->SetControlledBy("");
  if (heldBody && cameraTransform) {
    // The impulse grows with the square of the fill, and the mass factor gives light and heavy
    // machines the same change of speed: 25 units per second at half charge, 100 at full, none at
    // zero.
    const float k = 10.f * ForceSlider::Fill();
    heldBody->AddForce(cameraTransform->forward() * (heldBody->mass() * k * k), ForceMode::Impulse);
  }
  TutorialAction("GravityShot");
  FadeOutSlider();
  // Makes holding() false. It comes late because the suspension loop above still needs the
  // transform.
  heldTransform = nullptr;
  charging = false;
}

void GravityGunTool::DeleteHeld() {
  // The same destroy as any delete: the owner carries it out for the room.
  if (Root* root = targetRoot.get()) root->Destroy();
  FadeOutSlider();
  deleteCharging = false;
  ForceSlider::SetFill(0.f);
}

void GravityGunTool::FadeInSlider() {
  ForceSlider::FadeIn(routineHost.get(), sliderGroup.get(), fadeInRoutine, fadeOutRoutine);
}

void GravityGunTool::FadeOutSlider() {
  ForceSlider::FadeOut(routineHost.get(), sliderGroup.get(), fadeInRoutine, fadeOutRoutine);
}

}  // namespace game
