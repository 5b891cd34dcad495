/*
 * Lets the player trade a watched advert for gears, then counts down to the next one. A repeating
 * routine calls Refresh, which combines the network state with the clock held by TimeManager into
 * isAllow, and that decides whether the button can be pressed. Separately, advert callbacks write
 * only to the shared Pending record, and Update drains it each frame, reporting to Analytics and
 * paying the reward. Paying also moves the clock's lastTime forward, which the next Refresh reads.
 * A replacement advert is requested as soon as one is shown.
 */
#include "game/services/RewardButtonScript.h"

#include <charconv>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/items/GearsManager.h"
#include "game/services/AdsManager.h"
#include "game/services/Analytics.h"
#include "game/services/InternetConnection.h"
#include "game/services/TimeManager.h"

namespace game {

using namespace engine;

namespace {
// The values index kResults, so both lists must keep the same order: kSucces is 1 and picks
// "succes".
enum Result { kInitialized, kSucces, kNotAvailable, kStart, kCancel, kCanceled, kWatched };

// The shortest decimal text of a float: 5, 7.5.
std::string Shortest(float v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::to_string(v);
}

GameObject* CreateTimeManager() {
  GameObject* go = GameObject::Create("time_manager");
  go->AddComponent<TimeManager>();
  return go;
}
}  // namespace

// The result is stored before its flag is raised, because DispatchAdEvents takes a raised flag to
// mean that the result is ready. The other handlers keep the same order.
void RewardButtonScript::HandleRewardedAdLoaded(Pending& p) {
  p.availableResult = kSucces;
  p.availablePending = true;
}
void RewardButtonScript::HandleRewardedAdFailedToLoad(Pending& p) {
  p.availableResult = kNotAvailable;
  p.availablePending = true;
}
void RewardButtonScript::HandleRewardedAdOpening(Pending& p) {
  p.startedResult = kStart;
  p.startedPending = true;
}
void RewardButtonScript::HandleRewardedAdFailedToShow(Pending& p) {
  p.startedResult = kCancel;
  p.startedPending = true;
}
void RewardButtonScript::HandleRewardedAdClosed(Pending& p) {
  p.watchResult = kCanceled;
  p.watchPending = true;
}
void RewardButtonScript::HandleUserEarnedReward(Pending& p, double amount, const std::string& type) {
  p.rewardPending = true;
  p.watchResult = kWatched;
  p.watchPending = true;
  // The log is safe from any thread; the amount is not used, the button pays its own.
  Debug::Log(Str("HandleRewardedAdRewarded event received for ", amount, " ", type));
}

void RewardButtonScript::Start() {
  buttonLabel = GetComponentInChildren<Text>(true);
  button = GetComponent<Button>();
  if (GearsManager::instance) textBearings = GearsManager::instance->text;
  FindClock();
  SetButtonState(false);
  StartRoutine(RefreshRoutine());
  UpdateBearingsUI();
  ShowTimer(0.f);
  RequestRewardedAd();
}

void RewardButtonScript::FindClock() {
  if (timeManager) return;
  if (auto* found = FindObjectOfType<TimeManager>()) {
    timeManager = found;
    return;
  }
  timeManager = CreateTimeManager()->GetComponent<TimeManager>();
}

Routine RewardButtonScript::RefreshRoutine() {
  for (;;) {
    Refresh();
    co_await Seconds(updateTime);
  }
}

void RewardButtonScript::Refresh() {
  CheckConnection();
  UpdateAvailability();
  SetButtonState(isAllow);
}

void RewardButtonScript::CheckConnection() {
  connected = InternetConnection::IsConnected();
  if (!connected) {
    // The attempt may finish after this component is gone, so the callback tests its reference
    // before writing.
    Ref<RewardButtonScript> self(this);
    InternetConnection::Connect([self] {
      if (self) self->connected = true;
    });
  }
}

void RewardButtonScript::UpdateAvailability() {
  TimeManager* clock = TimeManager::instance.get();
  if (!clock) {
    isAllow = false;
    return;
  }
  const DateTime now = clock->currentDateTime();
  if (clock->lastTime.IsMin()) {
    isAllow = connected;
    ShowTimer(0.f);
  } else if (clock->lastTimeDate.Date() != now.Date()) {
    // Kept as the game always did: the cooldown counts only on the date it ends.
    isAllow = connected;
  } else if (now >= clock->lastTime) {
    isAllow = connected;
  } else {
    isAllow = false;
    // The cooldown's end date matches today here, so the times of day can be subtracted: 12:10:00
    // minus 12:05:30 gives 270 seconds, shown as 4:30. The cap keeps the display from exceeding
    // one full cooldown.
    const double remaining = clock->lastTime.TimeOfDaySeconds() - now.TimeOfDaySeconds();
    ShowTimer(float(std::min<double>(remaining, timeToActive)));
  }
}

void RewardButtonScript::ShowTimer(float seconds) {
  if (!timerText) return;
  if (seconds <= 0.f) {
    timerText->SetText("");
    return;
  }
  // Seconds are padded to two digits: 65 splits into 1 and 5 and reads 1:05. A fraction survives,
  // so 67.5 reads 1:07.5.
  const int minutes = int(std::floor(seconds / 60.f));
  const float rest = seconds - float(minutes) * 60.f;
  timerText->SetText(std::to_string(minutes) + ":" + (rest < 10.f ? "0" : "") + Shortest(rest));
}

// Switching on also clears the countdown; switching off leaves the timer text as it was.
void RewardButtonScript::SetButtonState(bool on) {
  if (buttonLabel) buttonLabel->gameObject()->SetActive(on);
  if (button) button->SetInteractable(on);
  if (on) ShowTimer(0.f);
}

void RewardButtonScript::RequestRewardedAd() {
  AdService& service = AdService::Current();
  // The advert on screen keeps reporting to these handlers until it closes.
  if (rewardedAd) service.Release(rewardedAd);
  const std::string unit = AdsManager::instance ? AdsManager::instance->RewardedKey() : std::string();
  rewardedAd = service.Create(AdFormat::Rewarded, unit);
  // The listener holds the record weakly, so events that arrive after the record is gone are
  // dropped, while locking it keeps it alive for as long as one event is handled. The listener is
  // attached before Load so that no early event is missed.
  std::weak_ptr<Pending> weak = pending_;
  rewardedAd->SetListener([weak](const AdEvent& e) {
    auto p = weak.lock();
    if (!p) return;
    switch (e.kind) {
      case AdEventKind::Loaded:
        HandleRewardedAdLoaded(*p);
        break;
      case AdEventKind::FailedToLoad:
        HandleRewardedAdFailedToLoad(*p);
        break;
      case AdEventKind::Opening:
        HandleRewardedAdOpening(*p);
        break;
      case AdEventKind::FailedToShow:
        HandleRewardedAdFailedToShow(*p);
        break;
      case AdEventKind::Closed:
        HandleRewardedAdClosed(*p);
        break;
      case AdEventKind::EarnedReward:
        HandleUserEarnedReward(*p, e.amount, e.type);
        break;
      default:
        break;
    }
  });
  service.Load(rewardedAd);
}

void RewardButtonScript::ShowBearingsRewardedVideo(const std::string& placementName) {
  if (!rewardedAd || !rewardedAd->IsLoaded()) {
    RequestRewardedAd();
    return;
  }
  placement = placementName;
  AdService::Current().Show(rewardedAd);
  RequestRewardedAd();
  Debug::Log("reward");
}

void RewardButtonScript::Update() { DispatchAdEvents(); }

void RewardButtonScript::DispatchAdEvents() {
  Pending& p = *pending_;
  Analytics* analytics = Analytics::instance.get();
  // exchange reads and clears the flag in one step, so an event raised just afterwards is kept for
  // the next frame. It comes before the analytics test, so flags are cleared even without
  // Analytics. Repeats of one kind between two frames merge into one report.
  if (p.availablePending.exchange(false) && analytics)
    analytics->VideoAdsAvailable("rewarded", placement, kResults[p.availableResult.load()],
                                 InternetConnection::IsConnected());
  if (p.startedPending.exchange(false) && analytics)
    analytics->VideoAdsStarted("rewarded", placement, kResults[p.startedResult.load()],
                               InternetConnection::IsConnected());
  if (p.watchPending.exchange(false) && analytics)
    analytics->VideoAdsWatch("rewarded", placement, kResults[p.watchResult.load()], InternetConnection::IsConnected());
  if (p.rewardPending.exchange(false)) GrantReward();
}

void RewardButtonScript::GrantReward() {
  if (GearsManager::instance) {
    GearsManager::instance->AddGears(rewardAmount);
  } else {
    // No gears service in this scene: the reward is still kept.
    PlayerPrefs::SetInt("Gears", GearsManager::GetGearsQuantity() + rewardAmount);
    GearsManager::RaiseChange();
  }
  UpdateBearingsUI();
  // The cooldown runs from the clock's time at payment, not from when the advert opened.
  if (TimeManager::instance) TimeManager::instance->UpdateLastTime(timeToActive);
  SetButtonState(isAllow);
  Debug::Log("Get Reward");
}

void RewardButtonScript::UpdateBearingsUI() {
  if (textBearings) textBearings->SetText(std::to_string(GearsManager::GetGearsQuantity()));
}

// MinValue is the mark UpdateAvailability reads as no cooldown, so the next Refresh depends on the
// connection alone.
void RewardButtonScript::Clear() {
  if (TimeManager::instance) TimeManager::instance->lastTime = DateTime::MinValue();
  SetButtonState(isAllow);
}

void RewardButtonScript::OnDestroy() {
  if (rewardedAd) AdService::Current().Release(rewardedAd);
}

}  // namespace game
