/*
 * Moves a player or machine that enters the trigger to the partner pad's transport. OnTriggerEnter
 * finds the destination through the parent Teleporter, sorts the collider into player or machine,
 * and hands it to the matching Send. Both Sends rest the two pads before they move anything, so
 * the trigger entry caused by the arrival is ignored.
 */
#include "game/functional/TeleporterTransport.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/functional/TeleporterStandIn.h"
#include "game/player/PlayerController.h"

namespace game {

using engine::Vector3;

Teleporter* TeleporterTransport::teleporter() { return GetComponentInParent<Teleporter>(); }

TeleporterTransport* TeleporterTransport::partner() {
  Teleporter* self = teleporter();
  Teleporter* other = self ? self->targetTeleporter.get() : nullptr;
  // A pad paired with itself, or with one about to be destroyed, counts as unpaired.
  if (!other || other == self || other->gameObject()->IsPendingDestroy()) return nullptr;
  return other->GetComponentInChildren<TeleporterTransport>();
}

bool TeleporterTransport::resting() const { return engine::Time::time() < readyAt_; }

// With a cooldown of 1, a crossing at time 10 sets readyAt_ to 11: an entry at 10.5 is ignored,
// one at 11 passes.
void TeleporterTransport::Rest() { readyAt_ = engine::Time::time() + cooldown; }

void TeleporterTransport::OnTriggerEnter(engine::Collider& other) {
  if (resting()) return;
  TeleporterTransport* to = partner();
  if (!to || to == this || to->resting()) return;
  // This branch returns even when nothing is sent, so a remote or seated player is never tried as
  // a machine below.
  if (PlayerController* player = other.GetComponentInParent<PlayerController>()) {
    // Each player moves themself; a seated player rides across with the machine.
    if (player == PlayerController::Instance.get() && !player->seat && !player->transform()->parent())
      Send(*player, *to);
    return;
  }
  engine::Rigidbody* body = other.attachedRigidbody();
  Root* hit = body ? body->GetComponent<Root>() : nullptr;
  Root* machine = hit ? hit->GetRoot() : nullptr;
  if (!machine || machine->isDestroying || machine->gameObject()->IsPendingDestroy()) return;
  // The machine the pad is built on never sends itself.
  MultiBlock* pad = GetComponentInParent<MultiBlock>();
  // Null for a pad without a MultiBlock or root; machine is not null by now, so the comparison
  // then excludes nothing.
  Root* home = pad && pad->Root() ? pad->Root()->GetRoot() : nullptr;
  if (machine == home || !machine->isMaster() || machine->gameObject()->CompareTag("Terrain")) return;
  Send(*machine, *to);
}

void TeleporterTransport::Send(PlayerController& player, TeleporterTransport& to) {
  Rest();
  to.Rest();
  ++crossings;
  player.Flash();
  const Vector3 target = to.transform()->position() + Vector3::up * playerLift;
  player.transform()->SetPosition(target);
  // The body is moved along with the transform, and its velocity cleared so the player does not
  // arrive with the speed they entered at.
  if (engine::Rigidbody* rb = player.rigidbody()) {
    rb->SetPosition(target);
    rb->SetVelocity(Vector3::zero);
  }
}

void TeleporterTransport::Send(Root& machine, TeleporterTransport& to) {
  // The machine keeps its place relative to the pad: with the pads at x 0 and x 50, a machine at x
  // 2 lands at x 52. Its rotation is left as it was.
  const Vector3 offset = to.transform()->position() - transform()->position();
  // Tested before Rest, so an unusable offset costs neither a cooldown nor a crossing.
  if (!std::isfinite(offset.x) || !std::isfinite(offset.y) || !std::isfinite(offset.z)) return;
  Rest();
  to.Rest();
  ++crossings;
  // The bodies hanging on the machine travel with it, as one object.
  machine.ToWholeObject();
  const Vector3 position = machine.transform()->position() + offset;
  machine.transform()->SetPosition(position);
  if (engine::Rigidbody* rb = machine.rigidbody()) rb->SetPosition(position);
  machine.ToNormalObject();
  PlayerController* local = PlayerController::Instance.get();
  // A local player parented under the machine was carried along without a Send of their own, so
  // their flash is given here.
  if (local && local->transform()->IsChildOf(machine.transform())) local->Flash();
}

}  // namespace game
