// What the player holds and wears, on every copy of the player.
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkView.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/items/ProductsManager.h"
#include "game/player/IKHelper.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerLayers.h"
#include "game/player/PlayerLinks.h"

namespace game {

using namespace engine;

// Null without `tools`, for an index outside its children (-1 marks an item with no tool model)
// and for a child with no `IKHelper`.
IKHelper* PlayerController::ToolHelper(int index) const {
  if (!tools || index < 0 || index >= tools->childCount()) return nullptr;
  return tools->GetChild(index)->GetComponent<IKHelper>();
}

// Empties the hands first, on this copy and by `DiscardTool` on the others, then takes up the new
// item. A null item, a non-tool or an index out of range therefore ends with nothing held.
// `DiscardTool` has to go out before `SelectTool`: in the opposite order the others would clear
// the tool just chosen.
void PlayerController::ChangeItem(const PlayerItemInfo* item) {
  currentTool = nullptr;
  NetworkView* v = networkView();
  if (v) v->RPC("DiscardTool", RpcTarget::OthersBuffered);
  if (blocksHand) {
    // Runs backwards so that a child leaving the list does not shift those still to be visited.
    for (int i = blocksHand->childCount() - 1; i >= 0; --i) {
      GameObject* held = blocksHand->GetChild(i)->gameObject();
      // An object with a network view is removed through the client while in a room, so that its
      // removal is a network matter; anything else is destroyed locally.
      if (v && v->client() && v->client()->InRoom() && held->GetComponent<NetworkView>())
        v->client()->Destroy(held);
      else
        Object::Destroy(held);
    }
  }
  if (tools)
    for (int i = 1; i < tools->childCount(); ++i) SetActive(i, false);
  if (item && item->isTool && tools && item->toolIndex >= 0 && item->toolIndex < tools->childCount()) {
    currentTool = ToolHelper(item->toolIndex);
    // The id travels, not the index: the receiver looks it up in its own catalogue to find the
    // tool. Showing the model is a separate call, sent by `SetActive` below.
    if (v) v->RPC("SelectTool", RpcTarget::OthersBuffered, item->id);
    SetActive(item->toolIndex, true);
  }
}

// Changes just the source of the hand poses; the tool's visibility and the other copies are left
// alone. An index without a helper clears `currentTool`.
void PlayerController::SetTool(const PlayerItemInfo* item) {
  if (!item || !item->isTool) return;
  currentTool = ToolHelper(item->toolIndex);
}

// The call is sent before the local range check, so each receiver has to check the index against
// its own `tools`.
void PlayerController::SetActive(int index, bool active) {
  if (NetworkView* v = networkView()) v->RPC("SetGameObjectActive", RpcTarget::OthersBuffered, index, active);
  if (tools && index >= 0 && index < tools->childCount()) tools->GetChild(index)->gameObject()->SetActive(active);
}

void PlayerController::SetGameObjectActive(int index, bool active, const NetMessageInfo& info) {
  if (!FromController(info, "SetGameObjectActive")) return;
  if (!tools || index < 0 || index >= tools->childCount()) {
    Debug::LogWarning("[PlayerController]: SetGameObjectActive for a tool index out of range dropped");
    return;
  }
  GameObject* tool = tools->GetChild(index)->gameObject();
  tool->SetActive(active);
  // Applied on hiding as well as showing, to the tool object itself.
  tool->SetLayer(PlayerLayers::Default());
}

void PlayerController::SelectTool(std::string id, const NetMessageInfo& info) {
  if (!FromController(info, "SelectTool")) return;
  ProductsManager* products = ProductsManager::instance.get();
  ToolInventoryItem* tool = products ? products->GetToolItem(id) : nullptr;
  if (!tool) return;
  // An unknown id or a tool without a helper leaves the previous `currentTool` in place, where
  // `SetTool` would clear it.
  if (IKHelper* h = ToolHelper(tool->toolIndex)) currentTool = h;
}

void PlayerController::DiscardTool(const NetMessageInfo& info) {
  if (!FromController(info, "DiscardTool")) return;
  currentTool = nullptr;
}

Vector3 PlayerController::rightHandIKPositon() {
  if (currentTool && currentTool->rightHand && rightHand) {
    // Copies the grip's local position, so the result is measured from the parent of `rightHand`
    // and not from the tool. A grip at local (0.1, 0, 0) puts the hand 0.1 along that parent's x
    // axis, wherever the tool itself is.
    rightHand->SetLocalPosition(currentTool->rightHand->localPosition());
    return rightHand->position();
  }
  return freeRightHand ? freeRightHand->position() : transform()->position();
}

Quaternion PlayerController::rightHandIKRotation() {
  if (currentTool && currentTool->rightHand && rightHand) {
    rightHand->SetLocalRotation(currentTool->rightHand->localRotation());
    return rightHand->rotation();
  }
  return freeRightHand ? freeRightHand->rotation() : transform()->rotation();
}

Vector3 PlayerController::leftHandIKPositon() const {
  // The left hand takes the grip's world position directly, so it follows the tool as it moves.
  if (currentTool && currentTool->leftHand) return currentTool->leftHand->position();
  return freeLeftHand ? freeLeftHand->position() : transform()->position();
}

Quaternion PlayerController::leftHandIKRotation() const {
  if (currentTool && currentTool->leftHand) return currentTool->leftHand->rotation();
  return freeLeftHand ? freeLeftHand->rotation() : transform()->rotation();
}

void PlayerController::OnEnable() {
  // Before the first start the view may not know its owner yet: start-up subscribes instead.
  if (!started() || IsRemoteCopy() || hatSubscribed) return;
  // The callback holds a bare `this`, so `OnDisable` must unsubscribe before the player goes away.
  // `SetHat` is called once by hand below because a skin changed while the player was disabled
  // raised no callback here.
  skinSub_ = PlayerLinks::skinChanged().Subscribe(this, [this] { SetHat(); });
  hatSubscribed = true;
  SetHat();
}

void PlayerController::OnDisable() {
  if (hatSubscribed) PlayerLinks::skinChanged().Unsubscribe(skinSub_);
  hatSubscribed = false;
}

void PlayerController::RemoveHat() {
  if (!hat) return;
  // Detaching shortens the child list at once; going from the last index down keeps the remaining
  // indices valid.
  for (int i = hat->childCount() - 1; i >= 0; --i) {
    GameObject* worn = hat->GetChild(i)->gameObject();
    worn->transform()->SetParent(nullptr, true);  // gone from the hat at once, freed at the frame's end
    Object::Destroy(worn);
  }
}

namespace {
Customisation* Hat(const std::string& id) {
  ProductsManager* products = ProductsManager::instance.get();
  return products ? products->GetCustomisationItem(id) : nullptr;
}
}  // namespace

// Puts on the hat stored in the preferences and tells the other copies. The old hat comes off
// first, so an id the catalogue does not know leaves the head bare and sends nothing. A hat that
// is no longer available is replaced by "none", in the preferences too.
void PlayerController::SetHat() {
  if (IsPendingDestroy() || gameObject()->IsPendingDestroy()) return;
  RemoveHat();
  std::string id = PlayerPrefs::GetString("_hat", "none");
  Customisation* item = Hat(id);
  if (!item) return;
  if (!item->IsAvailable()) {
    PlayerPrefs::SetString("_hat", "none");
    id = "none";
    item = Hat(id);
  }
  // Sent before the prefab check: "none" or an item without a prefab must still reach the others,
  // or they would keep showing the old hat.
  if (NetworkView* v = networkView()) v->RPC("RPCSetHat", RpcTarget::OthersBuffered, id);
  if (!item || item->prefabPath.empty()) return;
  // The prefab may arrive after the player is destroyed; the `Ref` is tested in the callback,
  // where a bare `this` could dangle.
  Ref<PlayerController> self(this);
  item->GetPrefab([self](Template prefab) {
    if (self) self->OnSetHat(prefab.path, static_cast<bool>(prefab));
  });
}

void PlayerController::OnSetHat(const std::string& path, bool found) {
  // Cleared again because two requests can overlap: if two hats are loading, both callbacks come
  // here, and without this the models would pile up. The one that finishes last stays.
  RemoveHat();
  if (!found || !hat) return;
  GameObject* copy = Instantiate(path, hat.get(), false);
  // A disabled player's hat keeps its prefab's layers. An enabled one moves it to a layer in
  // `PlayerLayers::OwnMask`, which the player's own probes leave out.
  if (copy && enabled()) SetLayerRecursively(copy, PlayerLayers::Customisation());
}

void PlayerController::RPCSetHat(std::string id, const NetMessageInfo& info) {
  if (!FromController(info, "RPCSetHat")) return;
  // The old hat goes before the lookup, so an id unknown here, or one without a prefab, leaves the
  // head bare.
  RemoveHat();
  Customisation* item = Hat(id);
  if (!item || item->prefabPath.empty()) return;
  Ref<PlayerController> self(this);
  item->GetPrefab([self](Template prefab) {
    if (self) self->OnSetHat(prefab.path, static_cast<bool>(prefab));
  });
}

}  // namespace game
