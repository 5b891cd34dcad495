/*
 * Charges the shared force slider while the button is down and turns its fill into an impulse
 * along the view. UpdateControl feeds press and release into Charge, and Use later reads the fill
 * that Charge has left on the slider, so nothing may empty the slider between the two.
 */
#include "game/tools/ForcePushTool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/ControlsKit.h"
#include "engine/input/Input.h"
#include "engine/net/Network.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Canvas.h"
#include "game/construction/Block.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/MultiBlockProxy.h"
#include "game/construction/Root.h"
#include "game/player/PlayerAudio.h"
#include "game/player/PlayerController.h"
#include "game/tools/ForceSlider.h"

namespace game {

using namespace engine;

namespace {
// Tries the object as a Root, a part, a part's proxy and a part's cell, in that order. A part
// answers with its own Root even if that is null, without trying the rest.
Root* RootOf(GameObject* go) {
  if (Root* r = go->GetComponent<Root>()) return r;
  if (auto* part = go->GetComponent<MultiBlock>()) return part->Root();
  if (auto* proxy = go->GetComponent<MultiBlockProxy>(); proxy && proxy->MultiBlock) return proxy->MultiBlock->Root();
  if (auto* cell = go->GetComponent<Block>(); cell && cell->MultiBlock) return cell->MultiBlock->Root();
  return nullptr;
}
}  // namespace

void ForcePushTool::Select() {
  HandTool::Select();
  ForceSlider::Show(sliderGroup, routineHost);
}

void ForcePushTool::Deselect() {
  HandTool::Deselect();
  ForceSlider::Hide();
}

void ForcePushTool::UpdateControl() {
  HandTool::UpdateControl();
  const bool desktop = PlayerController::isntMobile();
  const ControlsKit& kit = ControlsKit::Current();
  Charge(kit.GetButtonDown("Action") || (desktop && Input::GetMouseButtonDown(0)),
         kit.GetButtonUp("Action") || (desktop && Input::GetMouseButtonUp(0)));
}

void ForcePushTool::Charge(bool pressed, bool released) {
  if (pressed) {
    FadeInSlider();
    charging = true;
    ForceSlider::SetFill(0.f);
  }
  // Outside a press nothing is added, so the fill keeps its value after the release.
  if (!charging) return;
  // Runs on the press frame too, so a press and release within one frame of 0.02 s still leave a
  // charge of 0.02.
  ForceSlider::Charge(Time::deltaTime());
  // The fill stays for the push that the same release asks for.
  if (released) {
    FadeOutSlider();
    charging = false;
  }
}

void ForcePushTool::Use() {
  // An empty gauge gives 0, half a gauge 10 and a full one 20.
  const float k = ForceSlider::Fill() * 200.f / 10.f;
  if (cameraTransform) {
    const Vector3 forward = cameraTransform->forward();
    const Vector3 impulse = forward * k;
    RaycastHit hit;
    if (Physics::Raycast(cameraTransform->position(), forward, hit, kReach)) {
      Transform* t = hit.transform();
      // The collider's object can be a single cell or proxy of a machine, while the hit's
      // transform can belong to the whole body, so the two are looked at separately.
      GameObject* struck = hit.collider ? hit.collider->gameObject() : nullptr;
      // The first match takes the whole push: a player, then a machine, then a loose body. A hit
      // on anything else, such as a bare wall, pushes nothing and does not throw the pusher back.
      if (auto* player = t ? t->gameObject()->GetComponent<PlayerController>() : nullptr) {
        player->AddForce(impulse, static_cast<int>(ForceMode::Impulse));
      } else if (Root* root = struck ? RootOf(struck) : nullptr) {
        root->AddForce(impulse, ForceMode::Impulse);
      } else if (Rigidbody* body = hit.rigidbody.get()) {
        body->AddForce(impulse, ForceMode::Impulse);
      }
    } else if (PlayerController* self = PlayerController::Instance.get()) {
      self->AddForce(-impulse, static_cast<int>(ForceMode::Impulse));
    }
  }
  HandTool::Use();
  // The clip is played directly only outside a room.
  if (!Network::InRoom() && PlayerAudio::Instance) PlayerAudio::Instance->Play(useClip);
}

void ForcePushTool::FadeInSlider() {
  ForceSlider::FadeIn(routineHost.get(), sliderGroup.get(), fadeInRoutine, fadeOutRoutine);
}

void ForcePushTool::FadeOutSlider() {
  ForceSlider::FadeOut(routineHost.get(), sliderGroup.get(), fadeInRoutine, fadeOutRoutine);
}

}  // namespace game
