/*
 * Turns the camera's aim and the player's presses into wires between connection ends. UpdateAim
 * casts a ray each frame and stores the end it finds in hovered; Click and ToggleRotation act on
 * that stored end and cast no ray themselves. The picked end and isSelecting carry the first press
 * over to the second. The making and breaking of wires is left to ItemsConnector.
 */
#include "game/logic/ConnectToolLogic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Button.h"
#include "game/construction/Bearing.h"
#include "game/construction/Block.h"
#include "game/construction/Connection.h"
#include "game/logic/ItemsConnector.h"
#include "game/player/PlayerController.h"
#include "game/propulsion/TankTrackScript.h"
#include "game/shell/InterfaceManager.h"
#include "game/tools/ConnectorTool.h"

namespace game {

using namespace engine;

namespace {
void ShowToggleButton(bool on) {
  InterfaceManager* hud = InterfaceManager::Instance.get();
  if (hud && hud->toggleRotationButton) hud->toggleRotationButton->gameObject()->SetActive(on);
}

// An object waiting to be destroyed counts as gone already, although its reference may still be
// set.
bool Gone(const Ref<Transform>& t) { return !t || t->gameObject()->IsPendingDestroy(); }
}  // namespace

void ConnectToolLogic::ShowPreview(bool on) {
  if (previewLine) previewLine->gameObject()->SetActive(on);
}

void ConnectToolLogic::SetHovered(Connection* end) {
  // Hover is called only on a change, with the old end switched off before the new one is switched
  // on.
  if (hovered.get() == end) return;
  if (hovered) hovered->Hover(false);
  hovered = end;
  if (end) end->Hover(true);
}

void ConnectToolLogic::UpdateAim() {
  // The key is handled before this frame's ray, so it acts on the end hovered since the previous
  // update.
  if (PlayerController::isntMobile() && Input::GetKeyDown(KeyCode::E)) ToggleRotation();

  Transform* camera = cameraTransform.get();
  // If the picked end disappears between the two presses, the selection is cancelled before
  // anything reads its position.
  if (isSelecting && Gone(pickedEnd)) {
    isSelecting = false;
    ShowPreview(false);
    if (tool) tool->UpdateGlow(false);
  } else if (isSelecting) {
    if (tool) tool->UpdateGlow(true);
    if (LineRenderer* line = previewLine.get()) {
      // The line needs two points before they can be set: the picked end, and either the hovered
      // end or a point just ahead of the camera.
      if (line->positionCount() < 2) line->SetPositionCount(2);
      line->SetPosition(0, pickedEnd->position());
      if (hovered)
        line->SetPosition(1, hovered->transform()->position());
      else if (camera)
        line->SetPosition(1, camera->position() + camera->forward());
    }
  } else if (tool) {
    tool->UpdateGlow(false);
  }

  // Hidden on every update and shown again below only while the aimed end's parent holds a
  // bearing, so it cannot linger once the aim moves off.
  ShowToggleButton(false);
  // A wire already drawn from an end runs out of its middle: the ray looks past wire lines for the
  // nearest end, or a second wire could never be started where the first one leaves.
  Connection* end = nullptr;
  // Hits without a Connection are passed over, and the first one with it ends the search. If none
  // has one, end stays null and the hover is cleared.
  if (camera)
    for (const RaycastHit& hit : Physics::RaycastAll(camera->position(), camera->forward(), kAimDistance, layerMask))
      if (hit.collider && (end = hit.collider->gameObject()->GetComponent<Connection>())) break;
  if (!end) return SetHovered(nullptr);
  if (Transform* parent = end->transform()->parent())
    if (auto* bearing = parent->gameObject()->GetComponentInChildren<Bearing>(true)) {
      bearing->UpdateRotationIcon();
      ShowToggleButton(true);
    }
  SetHovered(end);
}

void ConnectToolLogic::Click() {
  // The second press ends the selection whatever it hits: empty space, the same end or a pair the
  // rules refuse all just cancel the preview.
  if (isSelecting) {
    Connection* end = hovered.get();
    if (end && end->transform() != pickedEnd.get() && !Gone(pickedEnd)) {
      Connection* first = pickedEnd->gameObject()->GetComponent<Connection>();
      // A connector assigned to this tool takes precedence over the shared instance.
      ItemsConnector* rules = itemsConnector ? itemsConnector.get() : ItemsConnector::Instance.get();
      if (first && rules && rules->CanConnect(first, end)) {
        // The end pressed first becomes the source where the rule allows both directions.
        if (ItemsConnector::Wired(first, end))
          rules->DisconnectSynced(first, end);
        else
          rules->ConnectSynced(first, end);
      }
      // Played for a press on another live end, even when the rules refused the pair.
      if (tool) tool->PlayLinkSound();
    }
    isSelecting = false;
    ShowPreview(false);
    return;
  }
  if (!hovered) return;
  // The Transform is kept, not the Connection, so the preview can read its position directly; the
  // second press fetches the component again.
  pickedEnd = hovered->transform();
  isSelecting = true;
  ShowPreview(true);
  if (tool) tool->PlayPickSound();
}

void ConnectToolLogic::ToggleRotation() {
  Connection* end = hovered.get();
  if (!end) return;
  GameObject* part = end->MainObject.get();
  // A bearing's direction is stored on its parent block under the bearing's side, while a track
  // reverses itself. Other kinds are just logged.
  switch (end->Type) {
    case ItemKind::bearing:
      if (auto* bearing = part ? part->GetComponent<Bearing>() : nullptr)
        if (Block* block = bearing->ParentBlock.get()) block->ToggleMultiplier(bearing->Side);
      break;
    case ItemKind::tank_track:
      if (auto* track = part ? part->GetComponentInChildren<TankTrackScript>(true) : nullptr) track->Inverse();
      break;
    default:
      Debug::Log(std::string(ItemKindName(end->Type)));
  }
}

}  // namespace game
