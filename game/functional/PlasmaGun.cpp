/*
 * Gives a cannon a steady beam. A length set locally, sent by a peer or read from a save goes
 * through SetLenght, which stores it, redraws the line and passes it on in a room. FixedUpdate
 * uses the same length as the reach of its aim, and only the master copy destroys what it finds.
 */
#include "game/functional/PlasmaGun.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "game/construction/ConstructionNet.h"
#include "game/functional/PeerValues.h"
#include "game/persistence/SaveRecords.h"
#include "game/shell/DependencyInjector.h"

namespace game {

const bool PlasmaGun::plasmaRegistered =
    engine::RemoteCalls::Register<PlasmaGun, void(float)>("RPCSetLenght", &PlasmaGun::RPCSetLenght);

void PlasmaGun::SetLenght(float value) {
  // std::max alone would turn a NaN into 1 and let infinity through, so both are refused first; a
  // finite 0.4 is then raised to 1.
  if (!std::isfinite(value)) return void(ConstructionNet::Reject("[PlasmaGun]: ", "a length that is not a number"));
  length = std::max(kMinLength, value);
  ShowBeam();
  engine::NetworkView* view = networkView();
  if (getSync || !ConstructionNet::InRoom(view)) return;
  view->RPC("RPCSetLenght", engine::RpcTarget::OthersBufferedState, length);
}

void PlasmaGun::RPCSetLenght(float value) {
  if (!PeerValues::InRange(value, kMinLength, kMaxLength))
    return void(ConstructionNet::Reject("[PlasmaGun]: ", "a length out of range"));
  PeerValues::ApplyReceived(*this, [&] { SetLenght(value); });
}

void PlasmaGun::ShowBeam() {
  engine::LineRenderer* line = beam.get();
  if (!line) return;
  // A length set while the gun is off still updates the points, but the line stays hidden until
  // OnOnAction calls this again.
  line->gameObject()->SetActive(isOn());
  line->SetPositionCount(2);
  line->SetPosition(0, engine::Vector3::zero);
  line->SetPosition(1, engine::Vector3(0.f, 0.f, length));
}

void PlasmaGun::Start() {
  // Every beam shares the scene's plasma material, which the scene bootstrap keeps flowing.
  DependencyInjector* injector = DependencyInjector::Instance.get();
  if (injector && injector->plasmaMaterial)
    if (engine::LineRenderer* line = beam.get()) line->SetSharedMaterial(injector->plasmaMaterial);
}

void PlasmaGun::FixedUpdate() {
  if (!isOn() || !isMaster()) return;
  if (engine::Collider* hit = Aim(length)) DestroyHit(hit);
}

void PlasmaGun::SetupFromSave(const MultiblockSave& save) {
  Cannon::SetupFromSave(save);
  if (save.plasmaGun) SetLenght(save.plasmaGun->length);
}

}  // namespace game
