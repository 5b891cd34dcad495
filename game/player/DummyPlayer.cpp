/*
 * Dresses a preview avatar. While enabled it listens for previewed items; each one clears the old
 * hat, asks for the new template and shows it when the load reports back.
 */
#include "game/player/DummyPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/items/Customisation.h"
#include "game/player/PlayerLayers.h"

namespace game {

using namespace engine;

void DummyPlayer::Awake() {
  // The showcase clears the avatar by message before each preview.
  OnMessage("DestroyHat", [this](const std::any&) { DestroyHat(); });
}

void DummyPlayer::OnEnable() {
  subscription_ = Customisation::OnSkinPreview.Subscribe(this, [this](Item* item) { SetHat(item); });
}

void DummyPlayer::OnDisable() {
  Customisation::OnSkinPreview.Unsubscribe(subscription_);
  subscription_ = 0;
}

void DummyPlayer::SetActive(bool active) { gameObject()->SetActive(active); }

void DummyPlayer::SetActive(Item* item) {
  gameObject()->SetActive(true);
  SetHat(item);
}

void DummyPlayer::DestroyHat() {
  // Raised before the anchor check, so a pending load is cancelled even when there is no hat to
  // remove.
  ++request_;
  if (!hat) return;
  // Runs backwards so that the remaining indexes hold if a child leaves the list at once.
  for (int i = hat->childCount() - 1; i >= 0; --i) Object::Destroy(hat->GetChild(i)->gameObject());
}

void DummyPlayer::SetHat(Item* item) {
  DestroyHat();
  if (!Item::Exists(item) || item->prefabPath.empty()) return;
  // Read after DestroyHat has raised it; an earlier copy would be one behind and the load would be
  // dropped.
  const unsigned request = request_;
  Ref<DummyPlayer> self(this);
  item->GetPrefab([self, request](Template prefab) {
    if (self && self->request_ == request) self->OnSetHat(prefab);
  });
}

void DummyPlayer::OnSetHat(const Template& prefab) {
  if (!prefab || !hat) return;
  if (GameObject* shown = Instantiate(prefab.path, hat.get(), false))
    SetLayerRecursively(shown, PlayerLayers::Customisation());
}

}  // namespace game
