#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// A hint on the loading screen: a localisation key (with the English text for when there is
// no language table) and an optional icon.
struct Hint {
  std::string key;
  std::string text;
  std::shared_ptr<engine::Sprite> icon;
};

// Shows one random hint on the loading screen, never the last one shown while there are others.
class Hints : public engine::Behaviour {
  TINKER_COMPONENT(Hints)
 public:
  std::vector<Hint> hints;
  engine::Ref<engine::Text> label;
  engine::Ref<engine::Image> image;
  int shownIndex = -1;

  void ShowHint();
  void OnEnable() override;
  // The list in assets/ui/hints.json; empty (and a log line) when it cannot be read.
  static std::vector<Hint> LoadDefault();
};

}  // namespace game
