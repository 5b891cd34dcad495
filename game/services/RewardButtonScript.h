#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/platform/AdService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

class TimeManager;

// The rewarded-video button: shows a rewarded advert, pays `rewardAmount` gears when the player
// earned it, then stays off for `timeToActive` seconds on the trusted clock. Available only while
// the internet answers. The advert's events arrive on the advertising service's thread and are
// only recorded there; DispatchAdEvents acts on them each frame.
class RewardButtonScript : public engine::Behaviour {
  TINKER_COMPONENT(RewardButtonScript)
 public:
  engine::Ref<engine::Text> buttonLabel;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Text> timerText;
  engine::Ref<engine::Text> textBearings;
  float updateTime = 1.f;
  int32_t timeToActive = 600;
  int32_t rewardAmount = 1;
  bool isAllow = false;
  bool connected = false;
  std::shared_ptr<engine::AdUnit> rewardedAd;
  std::string placement = "app_start";
  engine::Ref<TimeManager> timeManager;

  // What the advert's handlers recorded since the last frame; results index kResults.
  struct Pending {
    std::atomic<bool> rewardPending{false};
    std::atomic<bool> availablePending{false}, startedPending{false}, watchPending{false};
    std::atomic<int> availableResult{0}, startedResult{0}, watchResult{0};
  };
  static constexpr const char* kResults[] = {"initialized", "succes",   "not_available", "start",
                                             "cancel",      "canceled", "watched"};
  const std::shared_ptr<Pending>& pending() const { return pending_; }

  void GetReward(const std::string& placementName) { ShowBearingsRewardedVideo(placementName); }
  void ShowBearingsRewardedVideo(const std::string& placementName);
  void RequestRewardedAd();
  void UpdateBearingsUI();
  // Forgets the cooldown (testing).
  void Clear();
  // One pass of the refresh: reachability, availability, the button's look.
  void Refresh();
  void ShowTimer(float seconds);
  void SetButtonState(bool on);

  // The advert's six events; safe on any thread (they touch nothing but `pending`).
  static void HandleRewardedAdLoaded(Pending& p);
  static void HandleRewardedAdFailedToLoad(Pending& p);
  static void HandleRewardedAdOpening(Pending& p);
  static void HandleRewardedAdFailedToShow(Pending& p);
  static void HandleRewardedAdClosed(Pending& p);
  static void HandleUserEarnedReward(Pending& p, double amount, const std::string& type);

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void FindClock();
  void CheckConnection();
  void UpdateAvailability();
  void DispatchAdEvents();
  void GrantReward();
  engine::Routine RefreshRoutine();

  std::shared_ptr<Pending> pending_ = std::make_shared<Pending>();
};

}  // namespace game
