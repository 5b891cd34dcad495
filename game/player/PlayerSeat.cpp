// Taking and leaving a driver seat, and coming back after a fall.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/construction/BuildController.h"
#include "game/items/ProductsManager.h"
#include "game/multiplayer/MultiplayerAnimator.h"
#include "game/multiplayer/MultiplayerGameManager.h"
#include "game/player/HandsIK.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerLinks.h"
#include "game/player/PlayerLook.h"
#include "game/propulsion/DriverSeat.h"

namespace game {

using namespace engine;

namespace {
// Added to the seat's center in the seat's own space, before TransformPoint, so the offset turns
// with the seat.
const Vector3 kSeatOffset(0.f, 0.5f, 0.4f);
const Vector3 kFallback(5029.f, 40.51f, -847.f);
}  // namespace

// A null seat means standing up. Remote copies return at once; they learn of the new parent and
// the collider state through the calls that SetParent and SetColliderActive send.
void PlayerController::Sitdown(DriverSeat* newSeat) {
  if (IsRemoteCopy()) return;
  seat = newSeat;
  if (buildController) buildController->Vehicle(newSeat != nullptr);
  PlayerLook* look = playerLook();
  if (newSeat) {
    newSeat->player = this;
    Transform* st = newSeat->transform();
    sitPosition = st->TransformPoint(newSeat->center + kSeatOffset);
    transform()->SetPosition(sitPosition);
    SetParent(transform(), st);
    // Seated, the player leans with the seat, so standing up lifts it along the seat's up axis.
    transform()->SetRotation(st->rotation());
    if (body) body->SetEulerAngles(st->eulerAngles());
    if (look && look->camera && body) look->camera->SetEulerAngles(body->eulerAngles());
    // The seated player holds a block: the hands hold no tool.
    ProductsManager* products = ProductsManager::instance.get();
    PlayerItemInfo block;
    InventoryItem* held = products ? products->GetInventoryItem("block.yellow") : nullptr;
    // Without a products manager or the block's entry, ChangeItem gets null. `block` is a local,
    // so the pointer passed below is good only until this branch ends.
    if (held) block.id = held->id;
    ChangeItem(held ? &block : nullptr);
    if (handsIK) handsIK->SetEnabled(false);
    if (look) look->SetCameraActive(false);
  } else {
    SetParent(transform(), nullptr);
    if (handsIK) handsIK->SetEnabled(true);
    // The lift must come before the levelling on the next line, while up() still leans with the
    // seat. Levelling then keeps only the yaw: angles of (20, 130, 5) become (0, 130, 0).
    transform()->SetPosition(transform()->position() + transform()->up() * 2.f);
    transform()->SetRotation(Quaternion::Euler(0.f, transform()->eulerAngles().y, 0.f));
    if (PlayerLinks::hudUpdateSelection) PlayerLinks::hudUpdateSelection();
    if (look) look->SetCameraActive(true);
  }
  SetColliderActive(newSeat == nullptr);
  if (look) look->SetEnabled(newSeat == nullptr);
  if (MultiplayerAnimator* a = multiplayerAnimator()) a->SetBool("OnDriverSeat", newSeat != nullptr);
}

// Looks the point up only while none is cached. An inactive object is not cached, so a later call
// searches again; the result is null when nothing was found.
Transform* PlayerController::FindSpawnPoint() {
  if (!spawnPoint) {
    GameObject* found = GameObject::FindWithTag("SpawnPoint");
    if (found && found->activeSelf()) spawnPoint = found->transform();
  }
  return spawnPoint.get();
}

// Leaves any parent and seat first, so the move below starts from a standing player with its
// colliders on. With a network view the room manager does the rest and nothing after that branch
// runs.
void PlayerController::Respawn() {
  SetParent(transform(), nullptr);
  if (seat) Sitdown(nullptr);
  if (networkView()) {
    if (MultiplayerGameManager* room = MultiplayerGameManager::Instance.get()) room->RespawnPlayer();
    return;
  }
  Flash();
  Transform* sp = FindSpawnPoint();
  // The cached point may have been switched off since it was found, so its state is tested again
  // here before its position is used.
  const Vector3 target = sp && sp->gameObject()->activeInHierarchy() ? sp->position() : kFallback;
  transform()->SetPosition(target);
  if (PlayerLook* look = playerLook()) look->angleOfSight = Vector3(0.f, 90.f, 0.f);
  if (Rigidbody* rb = rigidbody()) {
    // Body and transform get the same target, and the velocity is cleared so that the speed of the
    // fall does not carry on after the move.
    rb->SetPosition(target);
    rb->SetVelocity(Vector3::zero);
  }
}

// Follows the same order as the overload above, but goes to the given position without a spawn
// point and also drops a pending crouch.
void PlayerController::Respawn(const Vector3& position) {
  SetParent(transform(), nullptr);
  crouchRequested = false;
  if (seat) Sitdown(nullptr);
  if (networkView()) {
    if (MultiplayerGameManager* room = MultiplayerGameManager::Instance.get()) room->RespawnPlayer(position);
    return;
  }
  Flash();
  transform()->SetPosition(position);
  if (PlayerLook* look = playerLook()) look->angleOfSight = Vector3(0.f, 90.f, 0.f);
  if (Rigidbody* rb = rigidbody()) {
    rb->SetPosition(position);
    rb->SetVelocity(Vector3::zero);
  }
}

void PlayerController::Flash() {
  if (PlayerLinks::hudFlash) PlayerLinks::hudFlash();
}

}  // namespace game
