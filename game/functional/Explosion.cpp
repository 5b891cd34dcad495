/*
 * Gathers the parts, bodies and players that overlap a sphere, deletes the parts, pushes the
 * others away from the centre, then plays the sound and spawns the effect. Gathering is finished
 * before anything is deleted, because deleting one part can take other listed objects with it. The
 * lists therefore hold Refs, and each entry is tested again just before use. Pushes come after the
 * deletions, so they act on what is left of a machine.
 */
#include "game/functional/Explosion.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/construction/BuildController.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/player/PlayerController.h"
#include "game/world/AudioSourceManager.h"

namespace game {

using engine::Rigidbody;
using engine::Vector3;

namespace {

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// An object queued for destruction can still have a valid pointer, so a null test alone would let
// it through.
bool Gone(const engine::Component* c) { return !c || c->IsPendingDestroy() || c->gameObject()->IsPendingDestroy(); }

// One object may have several colliders in the sphere; without this check a body would be pushed
// once for each of them.
template <class T>
void AddOnce(std::vector<engine::Ref<T>>& list, T* item) {
  if (!item) return;
  for (auto& r : list)
    if (r.get() == item) return;
  list.emplace_back(item);
}

// Away from the centre; straight up for a body sitting on it.
Vector3 Away(const Vector3& centre, const Vector3& at) {
  // The limit is on the squared length, so an offset shorter than 0.001 counts as having no
  // direction.
  const Vector3 d = at - centre;
  return d.sqrMagnitude() < 1e-6f ? Vector3::up : d.normalized();
}

}  // namespace

float Explosion::Falloff(float force, float radius, float distance) {
  // Written as a negated test so that a NaN radius is turned away too, along with the zero that
  // would break the division.
  if (!(radius > 0.f) || !std::isfinite(force) || !std::isfinite(distance)) return 0.f;
  // With force 20 and radius 2.5, a distance of 1 gives 20 * 0.6 = 12; from 2.5 outwards the clamp
  // gives 0.
  return force * std::clamp(1.f - distance / radius, 0.f, 1.f);
}

void Explosion::DestroyPart(MultiBlock* part) {
  if (Gone(part)) return;
  if (BuildController* bc = BuildController::Local()) return bc->DestroyGameObject(part);
  // The part leaves its Root's grid whole and what it held together separates.
  if (game::Root* root = part->Root())
    root->DeleteMultiblock(part);
  else
    part->Destroy();
}

int Explosion::Blast(const Vector3& centre, const BlastSettings& settings, MultiBlock* source) {
  if (!Finite(centre) || !std::isfinite(settings.radius) || settings.radius < 0.f) {
    engine::Debug::LogWarning("[Explosion]: a blast with a centre or radius that is not a number");
    return 0;
  }
  std::vector<engine::Ref<MultiBlock>> parts;
  std::vector<engine::Ref<Rigidbody>> bodies;
  std::vector<engine::Ref<PlayerController>> players;
  // Added directly, so the source goes even when the layer mask or the trigger setting hides its
  // colliders from the query.
  if (!Gone(source)) AddOnce(parts, source);
  for (engine::Collider* c : engine::Physics::OverlapSphere(centre, settings.radius, settings.layerMask,
                                                            engine::QueryTriggerInteraction::Ignore)) {
    if (Gone(c)) continue;
    if (MultiBlock* part = BuildController::PartOf(c); !Gone(part)) AddOnce(parts, part);
    // A player is pushed through its controller alone; the continue keeps its rigidbody out of the
    // other list, which would push it twice.
    if (auto* player = c->gameObject()->GetComponentInParent<PlayerController>()) {
      AddOnce(players, player);
      continue;
    }
    if (Rigidbody* body = c->attachedRigidbody()) AddOnce(bodies, body);
  }

  int destroyed = 0;
  for (auto& ref : parts) {
    MultiBlock* part = ref.get();
    if (Gone(part)) continue;  // went with an earlier part's Root: never destroyed twice
    DestroyPart(part);
    ++destroyed;
  }

  for (auto& ref : bodies) {
    Rigidbody* body = ref.get();
    if (Gone(body)) continue;
    // Distance is taken to the centre of mass, not to the collider found, so a large body touched
    // only at its edge may get no push.
    const Vector3 at = body->worldCenterOfMass();
    const float push = Falloff(settings.force, settings.radius, Vector3::Distance(at, centre));
    if (push <= 0.f) continue;
    const Vector3 impulse = Away(centre, at) * push;
    if (auto* root = body->GetComponent<game::Root>()) {
      // The owner's copy moves the machine; a Root left empty by the blast is on its way out.
      if (root->isDestroying || root->isEmpty()) continue;
      root->AddForce(impulse, engine::ForceMode::Impulse);
    } else if (!body->isKinematic()) {
      body->AddForce(impulse, engine::ForceMode::Impulse);
    }
  }
  for (auto& ref : players) {
    PlayerController* player = ref.get();
    if (Gone(player)) continue;
    const Vector3 at = player->transform()->position();
    const float push = Falloff(settings.force, settings.radius, Vector3::Distance(at, centre));
    if (push > 0.f) player->AddForce(Away(centre, at) * push, int(engine::ForceMode::Impulse));
  }

  const float pitch = engine::Random::Range(0.7f, 1.3f);
  if (settings.clip) {
    if (AudioSourceManager* sounds = AudioSourceManager::Instance.get())
      sounds->PlayAt(settings.clip, centre, 1.f, pitch, kMinDistance, kMaxDistance, true);
    else
      engine::AudioSource::PlayClipAtPoint(settings.clip, centre);
  }
  if (!settings.effect.empty())
    if (engine::GameObject* fx = engine::Instantiate(settings.effect, centre, engine::Quaternion::identity)) {
      // The flash is a moment; the smoke drifts a little longer.
      if (auto* flash = fx->GetComponentInChildren<engine::Light>()) {
        // The delayed call keeps a Ref because the light may be destroyed before it runs.
        engine::Ref<engine::Light> light(flash);
        flash->Invoke(
            [light] {
              if (engine::Light* l = light.get()) l->SetEnabled(false);
            },
            kFlashSeconds);
      }
      engine::Object::Destroy(fx, kEffectSeconds);
    }
  return destroyed;
}

}  // namespace game
