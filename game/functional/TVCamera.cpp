/*
 * Feeds one camera's picture to the screens wired to it. SetTV starts a routine that waits for
 * loading to end, adds the screen and turns it on; the screen then asks for the picture, which
 * creates the texture. LateUpdate compares the wanted state with the camera each frame and enables
 * it only while it is on, has a texture and has a screen left.
 */
#include "game/functional/TVCamera.h"

#include <algorithm>

#include "engine/render/Texture.h"
#include "game/construction/ConstructionNet.h"
#include "game/functional/PeerValues.h"
#include "game/functional/TV.h"
#include "game/persistence/LevelSaveService.h"
#include "game/persistence/SaveRecords.h"

namespace game {

const bool TVCamera::cameraRegistered =
    engine::RemoteCalls::Register<TVCamera, void(float)>("RPCSetFOV", &TVCamera::RPCSetFOV);

void TVCamera::SetFOV(float value) {
  if (!PeerValues::InRange(value, kMinFov, kMaxFov))
    return void(ConstructionNet::Reject("[TVCamera]: ", "a field of view out of range"));
  if (engine::Camera* c = camera.get()) c->fieldOfView = value;
  engine::NetworkView* view = networkView();
  if (getSync || !ConstructionNet::InRoom(view)) return;
  view->RPC("RPCSetFOV", engine::RpcTarget::OthersBufferedState, value);
}

void TVCamera::RPCSetFOV(float value) {
  PeerValues::ApplyReceived(*this, [&] { SetFOV(value); });
}

void TVCamera::SetTV(TV* screen) {
  if (!screen) return;
  StartRoutine(AttachTV(screen));
}

engine::Routine TVCamera::AttachTV(engine::Ref<TV> screen) {
  // A world being rebuilt wires its parts before they are all in place.
  while (LevelSaveService::Instance().isLoading) co_await engine::NextFrame();
  // The screen may have been destroyed during the wait, so the Ref is read only now.
  TV* tv = screen.get();
  if (!tv) co_return;
  std::erase_if(connectedTVs, [](const engine::Ref<TV>& t) { return !t; });
  if (std::none_of(connectedTVs.begin(), connectedTVs.end(), [&](const engine::Ref<TV>& t) { return t.get() == tv; }))
    connectedTVs.emplace_back(tv);
  // Turn comes first: its redraw can create the texture that rendering() requires, so LateUpdate
  // can start the camera at once.
  tv->Turn(true, this);
  LateUpdate();
}

void TVCamera::DisconnectTV(TV* screen) {
  if (!screen) return;
  // Entries whose screen is already gone are removed along the way.
  std::erase_if(connectedTVs, [&](const engine::Ref<TV>& t) { return !t || t.get() == screen; });
  screen->Turn(false);
}

engine::RenderTexture* TVCamera::picture() {
  if (!picture_) picture_ = std::make_shared<engine::RenderTexture>(pictureSize, pictureSize);
  return picture_.get();
}

bool TVCamera::rendering() const {
  // pictureCamera is a non-const virtual, so the cast lets this const query still reach an
  // override.
  engine::Camera* c = const_cast<TVCamera*>(this)->pictureCamera();
  if (!c || !picture_) return false;
  if (!live()) return false;
  return std::any_of(connectedTVs.begin(), connectedTVs.end(), [](const engine::Ref<TV>& t) { return bool(t); });
}

void TVCamera::LateUpdate() {
  engine::Camera* c = pictureCamera();
  if (!c) return;
  const bool draw = rendering();
  // A camera that shows on no screen costs nothing: it stays off.
  if (draw && c->targetTexture() != picture_) c->SetTargetTexture(picture_);
  if (c->enabled() != draw) c->SetEnabled(draw);
}

void TVCamera::RefreshScreens() {
  // The camera state is settled first, then each screen redraws, since live() may have changed
  // with the switch.
  LateUpdate();
  for (auto& t : connectedTVs)
    if (TV* tv = t.get()) tv->Refresh();
}

void TVCamera::OnDestroy() {
  // Tells the screens directly, so they go black now instead of at their own LateUpdate check.
  for (auto& t : connectedTVs)
    if (TV* tv = t.get()) tv->Turn(false);
  connectedTVs.clear();
}

void TVCamera::SetupFromSave(const MultiblockSave& save) {
  if (save.camera) SetFOV(save.camera->fov);
}

}  // namespace game
