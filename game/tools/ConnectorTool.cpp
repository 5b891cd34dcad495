/*
 * Runs the wiring tool in the player's hand: its visibility, sounds, glow and the camera's wire
 * view, while logic handles aiming and clicks. Select and Use only set flags, which the next
 * UpdateControl acts on by showing the tool and passing on the click. Deselect turns the wire view
 * off and hides the tool.
 */
#include "game/tools/ConnectorTool.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "game/construction/Connection.h"
#include "game/logic/ConnectToolLogic.h"
#include "game/multiplayer/MultiplayerConnector.h"
#include "game/player/PlayerAudio.h"
#include "game/player/PlayerController.h"
#include "game/shell/InterfaceManager.h"

namespace game {

using namespace engine;

namespace {
constexpr const char* kEmission = "_EmissionColor";

void PlaySound(int index) {
  if (PlayerAudio* audio = PlayerAudio::Instance.get()) audio->Play(index);
}

// Post-processing of the player camera is off while the tool is held and the wire view shows over
// it. Switching on waits for the end of the frame, so the frame the tool came out in still has it.
Routine Overlay(bool on, Ref<Camera> data, Ref<Camera> overlay) {
  if (on) co_await EndOfFrame();
  // Checked after the wait, since a camera may have been destroyed in the meantime; the routine
  // holds its own Refs.
  if (data) data->renderPostProcessing = !on;
  if (overlay) overlay->SetEnabled(on);
}
}  // namespace

// Searches again once the cached renderer is gone or due to be destroyed. Inactive children count
// too, as the tool may still be hidden.
RenderComponent* ConnectorTool::glowRenderer() {
  if (glowRenderer_ && !glowRenderer_->IsPendingDestroy()) return glowRenderer_.get();
  glowRenderer_ = toolObject ? toolObject->GetComponentInChildren<RenderComponent>(true) : nullptr;
  // The cached material came from the previous renderer, so it is dropped and glowMaterial fetches
  // the new one.
  glowMaterial_.reset();
  return glowRenderer_.get();
}

Material* ConnectorTool::glowMaterial() {
  RenderComponent* renderer = glowRenderer();
  if (!renderer) return nullptr;
  if (!glowMaterial_) glowMaterial_ = renderer->material();
  return glowMaterial_.get();
}

void ConnectorTool::Select() {
  HandTool::Select();
  if (logic && !logic->tool) logic->tool = this;
  pendingShow = true;
  SetOverlay(true);
  if (MultiplayerConnector* relay = MultiplayerConnector::Instance.get()) relay->UpdateLines();
}

void ConnectorTool::UpdateControl() {
  if (pendingShow) ShowTool();
  if (!logic) return;
  // The click runs before UpdateAim, so it acts on the aim left by the previous update. Several
  // Use calls between two updates make one click.
  if (useArmed) {
    useArmed = false;
    logic->Click();
  }
  logic->UpdateAim();
}

void ConnectorTool::Use() { useArmed = true; }

void ConnectorTool::Deselect() {
  SetOverlay(false);
  HandTool::Deselect();
  HideTool();
  InterfaceManager* hud = InterfaceManager::Instance.get();
  if (hud && hud->toggleRotationButton) hud->toggleRotationButton->gameObject()->SetActive(false);
}

void ConnectorTool::ShowTool() {
  if (toolObject) toolObject->SetActive(true);
  // Shared by all connections, so HideTool must clear it again.
  Connection::Active = true;
  pendingShow = false;
}

void ConnectorTool::HideTool() {
  if (toolObject) toolObject->SetActive(false);
  Connection::Active = false;
}

void ConnectorTool::PlayPickSound() { PlaySound(secondUseClip); }

void ConnectorTool::PlayLinkSound() { PlaySound(useClip); }

void ConnectorTool::UpdateGlow(bool on) {
  Material* material = glowMaterial();
  if (!material) return;
  const Color target = on ? Color(3.5f, 3.5f, 3.5f, 3.5f) : Color(0.f, 0.f, 0.f, 0.f);
  // LerpUnclamped would overshoot on a long frame, so the factor is limited here: 0.02 s gives
  // 0.2, while 0.15 s gives 1.5 and is cut to 1.
  const float t = std::clamp(Time::deltaTime() * 10.f, 0.f, 1.f);
  material->SetColor(kEmission, Color::LerpUnclamped(material->GetColor(kEmission), target, t));
}

void ConnectorTool::SetOverlay(bool on) {
  PlayerController* player = PlayerController::Instance.get();
  if (!player) return;
  // The cameras are looked up once and then kept, so the warning about a missing overlay is not
  // repeated at each selection.
  if (!cameraData && camera) {
    cameraData = camera;
    if (!camera->cameraStack.empty()) overlayCamera = camera->cameraStack.front();
    if (!overlayCamera)
      Debug::LogWarning("[ConnectorTool]: the player camera has no overlay camera in its stack; wires show without it");
  }
  player->StartRoutine(Overlay(on, cameraData, overlayCamera));
}

}  // namespace game
