#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/ui/Sprite.h"

namespace game {

// A catalogue entry. Each entry is a component on an object of its own, so that a reference
// to it reads as empty once the object is gone and the object's name is the entry's text form.
class Item : public engine::Behaviour {
  TINKER_COMPONENT(Item)
 public:
  static constexpr int kMaxCount = 9999;
  // What an uncountable item reads as its count.
  static constexpr int kUncountedCount = 1000;

  std::string id;
  // The entry's own texts, shown when the language table has none for the id.
  std::string storedName;
  std::string storedDescription;
  std::shared_ptr<engine::Sprite> icon;
  int32_t price = 0;
  bool hidden = false;
  bool countable = false;
  // The object template; empty when there is none (an event item that is gone).
  engine::Template prefab;
  // A template loaded on demand (hats); empty when there is none.
  std::string prefabPath;

  // The localised name of the id (the object's own name() stays its text form).
  std::string displayName() const;
  std::string description() const;

  // The stored count of a countable item, else kUncountedCount.
  int count() const;
  // Countable items only: clamps to 0..kMaxCount, raises onCountChanged, and below 1 takes the
  // item off the scene's quick-access bar.
  void SetCount(int value);
  engine::Event<int> onCountChanged;

  // Owned (its preference is 1) or free.
  bool IsAvailable() const;
  bool owned() const;
  // Loads prefabPath on a later frame and calls back with the template, or with none when the
  // path names nothing; an empty path calls back at once with none.
  void GetPrefab(std::function<void(engine::Template)> done);

  // The reference is set and the object alive.
  static bool Exists(const Item* item) { return item != nullptr && !item->IsPendingDestroy(); }
};

}  // namespace game
