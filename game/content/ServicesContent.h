#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace game {

class AdsManager;
class AdsShower;
class Analytics;
class FacebookManager;
class GDPR;
class RewardButtonScript;
class RewardYouTube;
class TimeManager;

// What the title scene gets from the services.
struct ServicesTitleObjects {
  engine::Ref<TimeManager> clock;
  engine::Ref<AdsManager> ads;
  engine::Ref<Analytics> analytics;
  engine::Ref<FacebookManager> social;
  // Starts hidden: the title menu calls GDPR::ShowIfNotAnswered once it has started.
  engine::Ref<GDPR> consent;
  engine::Ref<RewardButtonScript> rewardButton;
  engine::Ref<RewardYouTube> videoLink;
};

// The title scene's services, the consent popup over `mainMenu` and the two reward buttons on
// `canvas` (a canvas of their own when null).
ServicesTitleObjects BuildServicesTitleObjects(engine::Transform* canvas = nullptr,
                                               engine::GameObject* mainMenu = nullptr);
// A game scene's periodic advert with its countdown text.
AdsShower* BuildServicesGameObjects(engine::Transform* canvas = nullptr);
// Settings, hooks of earlier parts, and the "services_title" and "services_cooldown" scenes (title
// stand-ins for pictures).
void RegisterServicesContent();

}  // namespace game
