/*
 * Lets a player take over a camera part, which then copies that player's view every frame. The
 * local path checks canTransfer, follows the view at once and, in a room, sends the player's view
 * id to the others. Each receiver looks up the player by that id and picks the transform to follow
 * from its own copy.
 */
#include "game/functional/GoPro.h"

#include "engine/core/GameObject.h"
#include "game/construction/ConstructionNet.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/items/InventoryItem.h"
#include "game/items/ProductsManager.h"
#include "game/player/PlayerController.h"

namespace game {

const bool GoPro::goProRegistered =
    engine::RemoteCalls::Register<GoPro, void(int, const engine::NetMessageInfo&)>("RPCSetOwner", &GoPro::RPCSetOwner);

namespace {
// What a player sees from: its camera, else its head, else the player itself.
engine::Transform* ViewOf(PlayerController& player) {
  if (engine::Camera* c = player.camera.get()) return c->transform();
  if (engine::Transform* head = player.head.get()) return head;
  return player.transform();
}
}  // namespace

bool GoPro::canTransfer() const {
  PlayerController* player = PlayerController::Instance.get();
  if (!player) return false;
  if (ProductsManager* catalogue = ProductsManager::instance.get()) {
    MultiBlock* part = const_cast<GoPro*>(this)->multiblock();
    // A part with an empty indificator is looked up as "gopro", as is a camera that has no part.
    InventoryItem* item = part
                              ? catalogue->GetInventoryItem(part->indificator().empty() ? "gopro" : part->indificator())
                              : catalogue->GetInventoryItem("gopro");
    // Only an item that is found and unavailable refuses; without a catalogue or an entry the
    // transfer is allowed.
    if (item && !item->IsAvailable()) return false;
  }
  return followed.get() != ViewOf(*player);
}

void GoPro::SetOwner() {
  if (!canTransfer()) return;
  PlayerController* player = PlayerController::Instance.get();
  Follow(ViewOf(*player));
  engine::NetworkView* view = networkView();
  if (!ConstructionNet::InRoom(view)) return;
  view->RPC("RPCSetOwner", engine::RpcTarget::OthersBufferedState, ConstructionNet::ViewId(player->gameObject()));
}

void GoPro::RPCSetOwner(int viewId, const engine::NetMessageInfo& info) {
  engine::NetworkView* view = ConstructionNet::FindView(networkView(), viewId);
  PlayerController* player = view ? view->GetComponent<PlayerController>() : nullptr;
  if (!player) return void(ConstructionNet::Reject("[GoPro]: ", "RPCSetOwner names no player"));
  // A player hands the camera only to itself.
  if (view->ownerActorNr() != info.sender)
    return void(ConstructionNet::Reject("[GoPro]: ", "RPCSetOwner for another player's view"));
  Follow(ViewOf(*player));
}

void GoPro::Follow(engine::Transform* view) {
  followed = view;
  // Run at once so the camera already has its new pose when the screens are refreshed.
  LateUpdate();
  RefreshScreens();
}

void GoPro::LateUpdate() {
  if (engine::Transform* from = followed.get())
    if (engine::Camera* c = camera.get()) {
      // The pose is copied before the base LateUpdate, so that step works with this frame's view.
      c->transform()->SetPositionAndRotation(from->position(), from->rotation());
      // When a head or the player itself is followed, there may be no camera on it, and the field
      // of view stays as it was.
      if (engine::Camera* seen = from->GetComponent<engine::Camera>()) c->fieldOfView = seen->fieldOfView;
    }
  TVCamera::LateUpdate();
}

}  // namespace game
