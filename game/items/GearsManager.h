#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace game {

// The player's gears, stored under "Gears". A persistent service: the first instance lives on.
class GearsManager : public engine::Behaviour {
  TINKER_COMPONENT(GearsManager)
 public:
  static inline engine::Ref<GearsManager> instance;

  // The label the balance is written into (a reward button may point it at its own).
  engine::Ref<engine::Text> text;

  static int GetGearsQuantity();
  // The balance grows by `amount` (saturating), is stored, shown and announced.
  void AddGears(int amount);
  // The balance shrinks by `amount`, never below 0.
  void DecreaseGears(int amount);

  // The new balance as decimal text.
  static inline engine::Event<std::string> OnGearsChange;
  // Shows the stored balance and announces it (after someone else changed "Gears").
  static void RaiseChange();

  void Awake() override;
  void Start() override;

 private:
  void SetBalance(long long value);
  void Refresh();
};

}  // namespace game
