#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "engine/core/Event.h"

namespace engine {

enum class AdKind { Banner, Interstitial, RewardedVideo };
const char* AdKindName(AdKind kind);

// What the game's advert components talk to. Every callback comes on the main thread in a later
// frame, never inside the call that caused it.
class AdvertProvider {
 public:
  virtual ~AdvertProvider() = default;
  virtual void Load(AdKind kind, const std::string& placement) = 0;
  virtual bool IsLoaded(AdKind kind, const std::string& placement) const = 0;
  // Shows a loaded advert (a banner stays until hidden); one not loaded fails to show.
  virtual void Show(AdKind kind, const std::string& placement) = 0;
  virtual void HideBanner(const std::string& placement) = 0;

  Event<AdKind, const std::string&> loaded;
  Event<AdKind, const std::string&, const std::string&> failedToLoad;
  Event<AdKind, const std::string&> shown;
  Event<AdKind, const std::string&, const std::string&> failedToShow;
  Event<AdKind, const std::string&> closed;
  // A rewarded video watched to its end, before its `closed`.
  Event<const std::string&> rewarded;

  // The game's provider: a simulated one unless another is set.
  static AdvertProvider& Current();
  static void SetCurrent(std::unique_ptr<AdvertProvider> provider);
};

// A local stand-in for an advertising network: fills a request with probability `fill` after
// `latency` seconds; a shown full-screen advert closes after `showSeconds`.
class SimulatedAdvertProvider final : public AdvertProvider {
 public:
  explicit SimulatedAdvertProvider(float fill = 1.0f, double latency = 0.5, double showSeconds = 1.0,
                                   uint32_t seed = 1);
  ~SimulatedAdvertProvider() override;

  void Load(AdKind kind, const std::string& placement) override;
  bool IsLoaded(AdKind kind, const std::string& placement) const override;
  void Show(AdKind kind, const std::string& placement) override;
  void HideBanner(const std::string& placement) override;

  float fill;
  double latency;
  double showSeconds;
  // Banners on screen (tests, diagnostics).
  bool BannerVisible(const std::string& placement) const;

 private:
  enum class State { None, Loading, Loaded, Showing };
  using Key = std::pair<int, std::string>;
  State& At(AdKind kind, const std::string& placement);
  // Delivers on the main thread later unless this provider is gone by then.
  template <class F>
  void Later(double seconds, F fn);

  std::map<Key, State> states_;
  std::map<std::string, bool> bannerVisible_;
  std::mt19937 random_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine
