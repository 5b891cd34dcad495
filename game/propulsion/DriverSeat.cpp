/*
 * Keeps one steering angle and one occupant id for the seat and replicates both to the other
 * copies in the room. The angle comes from SetWheelRotation, a save, a remote call or the view's
 * stream, and FixedUpdate puts the current value on the wired bearings, whichever way it came. An
 * occupant change is stored locally first, then sent, and each receiver decides for itself whether
 * to accept it.
 */
#include "game/propulsion/DriverSeat.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkClient.h"
#include "game/construction/Bearing.h"
#include "game/construction/Block.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/logic/PushButton.h"
#include "game/logic/Switcher.h"
#include "game/persistence/SaveRecords.h"
#include "game/player/PlayerController.h"
#include "game/propulsion/CamerasManager.h"
#include "game/propulsion/CarController.h"

namespace game {

// The strings must match the names passed to view->RPC below. The calls are chained with &&, so a
// later one is registered only if the earlier ones succeeded.
const bool DriverSeat::rpcRegistered =
    engine::RemoteCalls::Register<DriverSeat, void(const std::string&, const engine::NetMessageInfo&)>(
        "RPCSetPlayer", &DriverSeat::RPCSetPlayer) &&
    engine::RemoteCalls::Register<DriverSeat, void(float)>("RPCSync", &DriverSeat::RPCSync) &&
    engine::RemoteCalls::Register<DriverSeat, void()>("RPCEject", &DriverSeat::RPCEject);

// Looked up on first use and then kept; a lookup that finds nothing is repeated on the next call.
MultiBlock* DriverSeat::multiblock() {
  if (!_multiblock) _multiblock = GetComponent<MultiBlock>();
  return _multiblock.get();
}

engine::NetworkView* DriverSeat::networkView() {
  if (!_view) _view = GetComponent<engine::NetworkView>();
  return _view.get();
}

bool DriverSeat::occupied() const { return static_cast<bool>(player) || !playerInside_.empty(); }

// The limit is inclusive in both directions: -360 and 360 pass, 360.5 and NaN do not.
bool DriverSeat::ValidAngle(float angle) { return std::isfinite(angle) && std::fabs(angle) <= 360.f; }

void DriverSeat::SetPlayer(const std::string& userId) {
  playerInside_ = userId;
  // The call goes to the others only, which is why the id is stored here first. As buffered state
  // it also reaches players who join later.
  if (engine::NetworkView* view = networkView())
    view->RPC("RPCSetPlayer", engine::RpcTarget::OthersBufferedState, userId);
}

void DriverSeat::RPCSetPlayer(const std::string& userId, const engine::NetMessageInfo& info) {
  engine::NetworkView* view = networkView();
  engine::NetworkClient* client = view ? view->client() : nullptr;
  if (!client) return;
  const engine::CurrentRoom* room = client->room();
  const engine::NetPlayer* from = room ? room->Player(info.sender) : nullptr;
  // A sender who is not in the room's player list becomes an empty id, which can never equal the
  // non-empty id needed to take the seat.
  const std::string sender = from ? from->userId : std::string();
  bool accepted = false;
  if (!userId.empty()) {
    // If A sits here, a claim by B for B is dropped because the seat is not empty, and a claim by
    // B for C fails because the ids differ.
    accepted = userId == sender && playerInside_.empty();
  } else {
    // Stays false without a room, so the seat can then be freed by whoever asks.
    bool occupantPresent = false;
    if (room)
      for (const engine::NetPlayer& p : room->players)
        if (!playerInside_.empty() && p.userId == playerInside_) occupantPresent = true;
    accepted = playerInside_.empty() || sender == playerInside_ || !occupantPresent;
  }
  if (!accepted) {
    engine::Debug::Log("[DriverSeat]: dropped a seat change from " + sender + " for \"" + userId + "\"");
    return;
  }
  playerInside_ = userId;
}

void DriverSeat::LeaveLocally() {
  CarController* car = engine::FindObjectOfType<CarController>(true);
  if (car && car->CamerasManager) car->CamerasManager->ExitVehicle();
}

void DriverSeat::Eject() {
  // The player reference is set only on the occupant's device, so elsewhere the request is sent
  // out and RPCEject ignores it on copies without a local player in the seat.
  if (player) return LeaveLocally();
  if (engine::NetworkView* view = networkView()) view->RPC("RPCEject", engine::RpcTarget::Others);
}

void DriverSeat::RPCEject() {
  if (!player) return;
  // The player is detached from the machine before the vehicle exit runs.
  player->transform()->SetParent(nullptr, true);
  LeaveLocally();
}

void DriverSeat::SetWheelRotation(float angle) {
  engine::NetworkView* view = networkView();
  // The flag keeps steering input from sending a request on each call while one is pending. The
  // angle below is stored without waiting for control, so the local bearings respond at once.
  if (view && view->client() && view->client()->InRoom() && !view->IsMine() && !ownershipRequested) {
    ownershipRequested = true;
    view->RequestOwnership();
  }
  WheelRotation = angle;
}

void DriverSeat::Sync() {
  if (engine::NetworkView* view = networkView())
    view->RPC("RPCSync", engine::RpcTarget::OthersBufferedState, WheelRotation);
}

void DriverSeat::RPCSync(float angle) {
  if (!ValidAngle(angle)) return void(engine::Debug::Log("[DriverSeat]: dropped a steering angle out of range"));
  WheelRotation = angle;
}

void DriverSeat::OnSerializeNetworkView(engine::NetStream& stream, const engine::NetMessageInfo&) {
  if (stream.isWriting()) {
    stream.SendNext(WheelRotation);
    return;
  }
  float angle = 0.f;
  // The angle is read into a local first, so a short or invalid message leaves the current
  // steering untouched.
  if (!stream.TryReceiveNext(angle)) return;
  if (!ValidAngle(angle)) return void(engine::Debug::Log("[DriverSeat]: dropped a streamed angle out of range"));
  WheelRotation = angle;
}

namespace {
int ButtonIndex(const engine::Ref<engine::GameObject>& entry) {
  // Entries that are gone, or are neither a push button nor a switch, count as 0.
  if (!entry) return 0;
  if (auto* push = entry->GetComponent<PushButton>()) return push->index();
  if (auto* sw = entry->GetComponent<Switcher>()) return sw->index();
  return 0;
}
}  // namespace

void DriverSeat::SetupFromSave(const MultiblockSave& save) {
  // A missing record or an out-of-range angle keeps the present value.
  if (save.DriverSeat && ValidAngle(save.DriverSeat->WheelRotation)) WheelRotation = save.DriverSeat->WheelRotation;
  // The sort is stable, so entries with equal indices keep their wiring order: indices 3, 0, 1, 0
  // become 0, 0, 1, 3 with the two zeros in their old sequence.
  std::stable_sort(Buttons.begin(), Buttons.end(),
                   [](const auto& a, const auto& b) { return ButtonIndex(a) < ButtonIndex(b); });
  Sync();
}

void DriverSeat::Start() {
  engine::NetworkView* view = networkView();
  if (!view) return;
  // An empty list already streams every observed component, so adding the seat there would narrow
  // the stream to the seat alone. The search prevents a double entry.
  if (!view->observedComponents.empty() &&
      std::none_of(view->observedComponents.begin(), view->observedComponents.end(),
                   [this](const engine::Ref<engine::Component>& c) { return c.get() == this; })) {
    view->observedComponents.emplace_back(this);
    view->synchronization = engine::ViewSynchronization::UnreliableOnChange;
  }
}

void DriverSeat::OnEnable() {
  if (engine::NetworkView* view = networkView())
    controllerSub_ = view->onControllerChanged.Subscribe(this, [this](int controller, int) {
      engine::NetworkView* v = networkView();
      // Only control arriving at this player clears the flag; a change in favour of someone else
      // leaves it set.
      if (v && v->client() && controller == v->client()->LocalPlayer().actorNumber) ownershipRequested = false;
    });
}

void DriverSeat::OnDisable() {
  if (engine::NetworkView* view = networkView()) view->onControllerChanged.Unsubscribe(controllerSub_);
  controllerSub_ = 0;
}

void DriverSeat::FixedUpdate() {
  for (auto& ref : Bearings) {
    Bearing* bearing = ref.get();
    if (!bearing) continue;
    // Every bearing gets the same angle, applied on the side of its parent block that it occupies.
    if (Block* block = bearing->ParentBlock.get()) block->SetBearingRotation(bearing->Side, WheelRotation);
  }
}

}  // namespace game
