/*
 * Keeps a lamp's light and lens in step with its colour and its on/off state. Local switches,
 * received calls and loaded saves all end in the on and off hooks, which do the visible work.
 * Colours from peers and saves are range-checked before they are stored.
 */
#include "game/functional/Flashlight.h"

#include "game/construction/ConstructionNet.h"
#include "game/functional/PeerValues.h"
#include "game/persistence/SaveRecords.h"

namespace game {

const bool Flashlight::flashlightRegistered =
    engine::RemoteCalls::Register<Flashlight, void(float, float, float, bool)>("RPCSyncFlashlight",
                                                                               &Flashlight::RPCSyncFlashlight);

namespace {
// The lens outshines its light, so it reads as the source from afar.
constexpr float kGlow = 3.f;
}  // namespace

void Flashlight::SetColor(const engine::Color& value) {
  color = value;
  if (engine::Light* l = light.get()) l->color = value;
  if (isOn()) SetGlow(value * kGlow);
}

void Flashlight::OnOnAction() {
  lit_ = true;
  if (engine::Light* l = light.get()) {
    l->color = color;
    l->SetEnabled(true);
  }
  SetGlow(color * kGlow);
}

void Flashlight::OnOffAction() {
  lit_ = false;
  if (engine::Light* l = light.get()) l->SetEnabled(false);
  // Black emission is what darkens the lens; the renderer itself stays enabled.
  SetGlow(engine::Color::black);
}

void Flashlight::SetGlow(const engine::Color& emission) {
  if (engine::MeshRenderer* r = glow.get())
    if (auto m = r->material()) m->SetColor("_EmissionColor", engine::Color(emission.r, emission.g, emission.b, 1.f));
}

void Flashlight::Sync() {
  engine::NetworkView* view = networkView();
  if (!ConstructionNet::InRoom(view)) return;
  view->RPC("RPCSyncFlashlight", engine::RpcTarget::OthersBufferedState, color.r, color.g, color.b, isOn());
}

void Flashlight::RPCSyncFlashlight(float r, float g, float b, bool on) {
  // Checked before any field is written, so a rejected call leaves both colour and state as they
  // were.
  if (!PeerValues::IsColor(r, g, b)) return void(ConstructionNet::Reject("[Flashlight]: ", "a colour out of range"));
  // Applied as a received state: the next local switch sends nothing back.
  getSync = true;
  color = engine::Color(r, g, b, 1.f);
  _isOn = on;
  // Needed for a lamp that is off: the off hook disables the light without touching its colour.
  if (engine::Light* l = light.get()) l->color = color;
  RunHook(on);
}

void Flashlight::SetupFromSave(const MultiblockSave& save) {
  if (save.flashlight && PeerValues::IsColor(save.flashlight->color))
    SetColor(save.flashlight->color);
  else if (save.flashlight)
    ConstructionNet::Reject("[Flashlight]: ", "a saved colour out of range");
  // Runs with or without a usable saved colour, so light and lens match the current state after
  // loading.
  UpdateLight();
}

}  // namespace game
