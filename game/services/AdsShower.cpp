/*
 * Runs one endless routine that waits a randomised delay, counts down on screen when a text is
 * set, logs the event and asks AdsManager for an interstitial; in a room it only waits and checks
 * again.
 */
#include "game/services/AdsShower.h"

#include "engine/core/Random.h"
#include "engine/net/Network.h"
#include "engine/platform/Localization.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/services/AdsManager.h"
#include "game/services/Analytics.h"
#include "game/shell/Fade.h"

namespace game {

using namespace engine;

void AdsShower::Start() {
  if (PlayerPrefs::GetInt("Tutorial", 0) != 1) StartRoutine(AdsRoutine());
}

Routine AdsShower::AdsRoutine() {
  for (;;) {
    const float r = Random::Range(-_error, _error);
    if (Network::InRoom()) {
      co_await Seconds(_delay + r - 3.f);
      continue;
    }
    if (notificationText) {
      // The three seconds taken off are spent by the countdown, three steps of 0.7 + 0.3 s, so
      // both branches last _delay + r: 270 to 330 s by default.
      co_await Seconds(_delay + r - 3.f);
      for (const char* suffix : {" 3", " 2", " 1"}) {
        if (notificationText) notificationText->SetText(Localization::Get("adsnotification") + suffix);
        if (notificationFade) notificationFade->Open();
        co_await Seconds(0.7);
        if (notificationFade) notificationFade->Close();
        co_await Seconds(0.3);
      }
    } else {
      co_await Seconds(_delay + r);
    }
    if (Analytics::instance) Analytics::instance->LogEvent("ShowAds", "Delay");
    if (AdsManager::instance) AdsManager::instance->ShowInterstitial("delayed");
    ++shown;
  }
}

}  // namespace game
