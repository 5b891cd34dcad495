/*
 * Simulates adverts by keeping a state for each kind and placement, moved from loading through
 * loaded to showing, and raising events along the way. Load and Show set the state and leave the
 * events to delayed callbacks posted through MainThread. Banners keep their visibility in a
 * separate map. A replaceable process-wide slot supplies the provider and builds a simulated one
 * on first use.
 */
#include "engine/platform/Adverts.h"

#include "engine/core/Log.h"
#include "engine/platform/MainThread.h"

namespace engine {

const char* AdKindName(AdKind kind) {
  switch (kind) {
    case AdKind::Banner:
      return "banner";
    case AdKind::Interstitial:
      return "interstitial";
    case AdKind::RewardedVideo:
      return "rewarded video";
  }
  return "advert";
}

namespace {
std::unique_ptr<AdvertProvider>& CurrentProvider() {
  static std::unique_ptr<AdvertProvider> provider;
  return provider;
}
}  // namespace

AdvertProvider& AdvertProvider::Current() {
  auto& p = CurrentProvider();
  if (!p) p = std::make_unique<SimulatedAdvertProvider>();
  return *p;
}

void AdvertProvider::SetCurrent(std::unique_ptr<AdvertProvider> provider) { CurrentProvider() = std::move(provider); }

SimulatedAdvertProvider::SimulatedAdvertProvider(float fillRate, double latencySeconds, double shownSeconds,
                                                 uint32_t seed)
    : fill(fillRate), latency(latencySeconds), showSeconds(shownSeconds), random_(seed) {}

SimulatedAdvertProvider::~SimulatedAdvertProvider() { *alive_ = false; }

SimulatedAdvertProvider::State& SimulatedAdvertProvider::At(AdKind kind, const std::string& placement) {
  return states_[Key{static_cast<int>(kind), placement}];
}

// Callbacks capture this, so they are skipped once the provider is gone: its destructor clears the
// shared flag, and the weak pointer fails to lock after the flag is freed.
template <class F>
void SimulatedAdvertProvider::Later(double seconds, F fn) {
  std::weak_ptr<bool> alive = alive_;
  MainThread::PostAfter(seconds, [alive, fn = std::move(fn)] {
    if (auto a = alive.lock(); a && *a) fn();
  });
}

void SimulatedAdvertProvider::Load(AdKind kind, const std::string& placement) {
  State& s = At(kind, placement);
  if (s == State::Loading || s == State::Loaded) return;
  s = State::Loading;
  // Whether the load fills is drawn now, not when the delay ends. With fill at 0.25 a draw of 0.1
  // loads and one of 0.6 fails; at 1 or more nothing is drawn.
  const bool fills = fill >= 1.0f || std::uniform_real_distribution<float>(0.0f, 1.0f)(random_) < fill;
  Later(latency, [this, kind, placement, fills] {
    State& st = At(kind, placement);
    if (st != State::Loading) return;
    if (fills) {
      // State first, then event, so a handler that asks IsLoaded gets true.
      st = State::Loaded;
      loaded.Invoke(kind, placement);
    } else {
      st = State::None;
      failedToLoad.Invoke(kind, placement, "No fill");
    }
  });
}

bool SimulatedAdvertProvider::IsLoaded(AdKind kind, const std::string& placement) const {
  auto it = states_.find(Key{static_cast<int>(kind), placement});
  return it != states_.end() && it->second == State::Loaded;
}

void SimulatedAdvertProvider::Show(AdKind kind, const std::string& placement) {
  State& s = At(kind, placement);
  if (s != State::Loaded) {
    Later(0.0, [this, kind, placement] { failedToShow.Invoke(kind, placement, "Not loaded"); });
    return;
  }
  Debug::Log(Str("[Ads]: showing ", AdKindName(kind), " \"", placement, "\""));
  // A shown banner stays Loaded, so after HideBanner it can be shown again without another load.
  if (kind == AdKind::Banner) {
    bannerVisible_[placement] = true;
    Later(0.0, [this, kind, placement] { shown.Invoke(kind, placement); });
    return;
  }
  s = State::Showing;
  Later(0.0, [this, kind, placement] { shown.Invoke(kind, placement); });
  Later(showSeconds, [this, kind, placement] {
    // Reset before the events, so a handler can load the same placement again at once.
    At(kind, placement) = State::None;
    if (kind == AdKind::RewardedVideo) rewarded.Invoke(placement);
    closed.Invoke(kind, placement);
  });
}

void SimulatedAdvertProvider::HideBanner(const std::string& placement) {
  // Hiding a banner that is not visible raises no closed event.
  if (!bannerVisible_[placement]) return;
  bannerVisible_[placement] = false;
  Later(0.0, [this, placement] { closed.Invoke(AdKind::Banner, placement); });
}

bool SimulatedAdvertProvider::BannerVisible(const std::string& placement) const {
  auto it = bannerVisible_.find(placement);
  return it != bannerVisible_.end() && it->second;
}

}  // namespace engine
