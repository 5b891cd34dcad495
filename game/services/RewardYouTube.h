#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

class RewardButtonScript;

// A video-link button: opens `link` in the browser and pays `reward` gears the first time for
// its `linkID` ("YouTube" + id stores that it was paid).
class RewardYouTube : public engine::Behaviour {
  TINKER_COMPONENT(RewardYouTube)
 public:
  engine::Ref<engine::Text> textQuantity;
  engine::Ref<engine::Button> buttonTutorial;
  int32_t linkID = 0;
  std::string link;
  int32_t reward = 0;
  int32_t claimed = 0;
  engine::Ref<RewardButtonScript> rewardButton;

  void WatchVideo();

  void Start() override;
  void Update() override;

 private:
  void ShowState();
  std::string Key() const { return "YouTube" + std::to_string(linkID); }
};

}  // namespace game
