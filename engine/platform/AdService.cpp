/*
 * Delivers advert events to the listeners of ad units through one of two services: a desktop one
 * that plays out loads and shows on a timer thread, and a scripted one that logs calls and leaves
 * the events to its caller. A process-wide slot holds the service in use. Both hand events to
 * AdUnit::Emit, which decides under the unit's mutex whether the listener still hears them. The
 * desktop worker runs its timed tasks with the service mutex released.
 */
#include "engine/platform/AdService.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

namespace {
std::unique_ptr<AdService>& Slot() {
  static std::unique_ptr<AdService> service;
  return service;
}
const char* FormatName(AdFormat f) {
  switch (f) {
    case AdFormat::Banner:
      return "banner";
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::Rewarded:
      return "rewarded";
  }
  return "advert";
}
}  // namespace

void AdUnit::SetListener(std::function<void(const AdEvent&)> listener) {
  std::lock_guard lock(mutex_);
  if (!released_) listener_ = std::move(listener);
}

// The listener runs with the mutex held, so it must not call SetListener or Emit on the same unit:
// std::mutex is not recursive. The showing flag is cleared after the call, so a unit released on
// screen still delivers Closed and then falls silent.
void AdUnit::Emit(const AdEvent& event) {
  std::lock_guard lock(mutex_);
  if (listener_ && (!released_ || showing_)) listener_(event);
  if (event.kind == AdEventKind::Closed || event.kind == AdEventKind::FailedToShow) showing_ = false;
}

// Leaves the showing flag alone, since Emit relies on it to let a released advert report its
// close.
void AdUnit::MarkReleased() {
  std::lock_guard lock(mutex_);
  released_ = true;
  loaded_ = false;
  visible_ = false;
}

const char* AdService::TestUnit(AdFormat format) {
  switch (format) {
    case AdFormat::Banner:
      return "test-banner-unit";
    case AdFormat::Interstitial:
      return "test-interstitial-unit";
    case AdFormat::Rewarded:
      return "test-rewarded-unit";
  }
  return "";
}

AdService& AdService::Current() {
  auto& s = Slot();
  if (!s) s = std::make_unique<DesktopAdService>();
  return *s;
}

// Destroys the previous service, so references from Current() die with it; a desktop service joins
// its worker on the way.
void AdService::SetCurrent(std::unique_ptr<AdService> service) { Slot() = std::move(service); }

// worker_ is declared last in the class, so the mutex, condition variable and task list exist
// before Run starts using them.
DesktopAdService::DesktopAdService(double latency, double showSeconds)
    : latency(latency), showSeconds(showSeconds), worker_([this] { Run(); }) {}

// Setting the flag under the mutex keeps the worker from missing it between its test and its wait.
// Tasks still queued are dropped; one already running is waited for, so its use of this stays
// valid.
DesktopAdService::~DesktopAdService() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

void DesktopAdService::After(double seconds, std::function<void()> fn) {
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(
        {std::chrono::steady_clock::now() +
             std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds)),
         std::move(fn)});
  }
  wake_.notify_all();
}

void DesktopAdService::Run() {
  std::unique_lock lock(mutex_);
  while (!stop_) {
    if (tasks_.empty()) {
      wake_.wait(lock);
      continue;
    }
    auto next = std::min_element(tasks_.begin(), tasks_.end(), [](auto& a, auto& b) { return a.at < b.at; });
    if (next->at > std::chrono::steady_clock::now()) {
      // A copy: the wait lets go of the lock, and a task added meanwhile may move the list.
      const auto deadline = next->at;
      wake_.wait_until(lock, deadline);
      continue;
    }
    // Taken out before unlocking, because a task added meanwhile could invalidate the iterator.
    // Running unlocked lets a listener call Load or Show, which lock the same mutex in After.
    auto fn = std::move(next->fn);
    tasks_.erase(next);
    lock.unlock();
    fn();
    lock.lock();
  }
}

void DesktopAdService::Initialize(const std::string& appId) {
  appId_ = appId;
  Debug::Log(Str("[Ads]: desktop adverts for \"", appId, "\""));
}

std::shared_ptr<AdUnit> DesktopAdService::Create(AdFormat format, const std::string& unitId) {
  return std::make_shared<AdUnit>(format, unitId);
}

void DesktopAdService::Load(const std::shared_ptr<AdUnit>& unit) {
  if (!unit) return;
  After(latency, [unit] {
    unit->SetLoaded(true);
    unit->Emit(AdEvent::Of(AdEventKind::Loaded));
  });
}

void DesktopAdService::Show(const std::shared_ptr<AdUnit>& unit) {
  if (!unit || unit->released()) return;
  if (unit->format() == AdFormat::Banner) {
    unit->SetVisible(true);
    return;
  }
  if (!unit->IsLoaded()) {
    After(0.0, [unit] { unit->Emit(AdEvent::Of(AdEventKind::FailedToShow, "not loaded")); });
    return;
  }
  // One load pays for one show. The showing flag is set here, before anything is queued, so a
  // Release right after this call does not mute the advert.
  unit->SetLoaded(false);
  unit->SetShowing(true);
  ++fullScreen_;
  After(0.0, [unit] { unit->Emit(AdEvent::Of(AdEventKind::Opening)); });
  After(showSeconds, [this, unit] {
    // The reward has to precede Closed: Closed clears the showing flag, and a released unit would
    // then drop the reward.
    if (unit->format() == AdFormat::Rewarded) {
      AdEvent reward = AdEvent::Of(AdEventKind::EarnedReward);
      reward.amount = 1.0;
      reward.type = "gears";
      unit->Emit(reward);
    }
    unit->Emit(AdEvent::Of(AdEventKind::Closed));
    --fullScreen_;
  });
}

void DesktopAdService::Hide(const std::shared_ptr<AdUnit>& unit) {
  if (unit) unit->SetVisible(false);
}

void DesktopAdService::Release(const std::shared_ptr<AdUnit>& unit) {
  if (unit) unit->MarkReleased();
}

void ScriptedAdService::Initialize(const std::string& id) {
  appId = id;
  ++initializeCalls;
}

std::shared_ptr<AdUnit> ScriptedAdService::Create(AdFormat format, const std::string& unitId) {
  auto unit = std::make_shared<AdUnit>(format, unitId);
  created.push_back(unit);
  return unit;
}

void ScriptedAdService::Load(const std::shared_ptr<AdUnit>& unit) {
  if (unit) calls.push_back(Str("load ", FormatName(unit->format()), " ", unit->unitId()));
}

void ScriptedAdService::Show(const std::shared_ptr<AdUnit>& unit) {
  if (!unit) return;
  calls.push_back(Str("show ", FormatName(unit->format()), " ", unit->unitId()));
  if (unit->format() == AdFormat::Banner)
    unit->SetVisible(true);
  else if (unit->IsLoaded())
    unit->SetShowing(true);
}

void ScriptedAdService::Hide(const std::shared_ptr<AdUnit>& unit) {
  if (!unit) return;
  calls.push_back(Str("hide ", FormatName(unit->format()), " ", unit->unitId()));
  unit->SetVisible(false);
}

void ScriptedAdService::Release(const std::shared_ptr<AdUnit>& unit) {
  if (!unit) return;
  calls.push_back(Str("release ", FormatName(unit->format()), " ", unit->unitId()));
  unit->MarkReleased();
}

void ScriptedAdService::Emit(const std::shared_ptr<AdUnit>& unit, AdEventKind kind, const std::string& message) {
  if (!unit) return;
  if (kind == AdEventKind::Loaded) unit->SetLoaded(true);
  if (kind == AdEventKind::FailedToLoad || kind == AdEventKind::Opening) unit->SetLoaded(false);
  AdEvent e;
  e.kind = kind;
  e.message = message;
  if (kind == AdEventKind::EarnedReward) {
    e.amount = 1.0;
    e.type = "gears";
  }
  unit->Emit(e);
}

// Searches from the newest backwards and skips released units, which stay in the created list.
std::shared_ptr<AdUnit> ScriptedAdService::Latest(AdFormat format) const {
  for (auto it = created.rbegin(); it != created.rend(); ++it)
    if ((*it)->format() == format && !(*it)->released()) return *it;
  return nullptr;
}

}  // namespace engine
