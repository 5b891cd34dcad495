/*
 * Pays gears the first time a link is opened and afterwards opens it without paying. Start reads
 * the stored mark into claimed; WatchVideo tests that copy and, after paying, sets both the copy
 * and the stored mark. Update lets the button be pressed only while there is a connection.
 */
#include "game/services/RewardYouTube.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/items/GearsManager.h"
#include "game/services/Analytics.h"
#include "game/services/InternetConnection.h"
#include "game/services/RewardButtonScript.h"

namespace game {

using namespace engine;

void RewardYouTube::Start() {
  ShowState();
  rewardButton = FindObjectOfType<RewardButtonScript>();
}

void RewardYouTube::ShowState() {
  claimed = PlayerPrefs::GetInt(Key(), 0) == 1 ? 1 : 0;
  if (textQuantity) textQuantity->SetText(claimed ? "0" : std::to_string(reward));
}

void RewardYouTube::Update() {
  if (buttonTutorial) buttonTutorial->SetInteractable(InternetConnection::IsConnected());
}

void RewardYouTube::WatchVideo() {
  // While the tutorial runs, a press neither pays nor opens the link.
  if (PlayerPrefs::GetInt("Tutorial", 0) == 1) return;
  if (claimed) {
    if (Analytics::instance) Analytics::instance->LogEvent("YouTube", std::to_string(linkID), "NOT REWARDED");
    Browser::OpenURL(link);
    return;
  }
  if (GearsManager::instance) {
    GearsManager::instance->AddGears(reward);
  } else {
    PlayerPrefs::SetInt("Gears", GearsManager::GetGearsQuantity() + reward);
    GearsManager::RaiseChange();
  }
  PlayerPrefs::SetInt(Key(), 1);
  // RewardButtonScript holds the label with the gears total, so it redraws it after the payment.
  if (rewardButton) rewardButton->UpdateBearingsUI();
  if (textQuantity) textQuantity->SetText("0");
  claimed = 1;
  if (Analytics::instance) Analytics::instance->LogEvent("YouTube", std::to_string(linkID), "REWARDED");
  Browser::OpenURL(link);
}

}  // namespace game
