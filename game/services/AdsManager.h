#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/platform/AdService.h"

namespace game {

// The one service that talks to the advertising service: a banner at the bottom of the screen
// and interstitials by placement name; the reward buttons make their rewarded videos with
// RewardedKey. The service's callbacks, which come on its own thread, only store a result code;
// each frame the main thread turns them into "video_ads_available" and "video_ads_watch".
class AdsManager : public engine::Behaviour {
  TINKER_COMPONENT(AdsManager)
 public:
  static inline engine::Ref<AdsManager> instance;

  std::string _appKey;
  std::string _bannerKey;
  std::string _interstitialKey;
  std::string _rewardedKey;
  bool _testAds = false;

  std::shared_ptr<engine::AdUnit> bannerView;
  std::shared_ptr<engine::AdUnit> interstitial;
  std::string bannerPlacement = "app_start";
  std::string interstitialPlacement = "app_start";

  void Init();
  void ShowBanner(const std::string& placement);
  void HideBanner();
  void ShowInterstitial(const std::string& placement);
  bool InterstitalIsReady() const;
  // The rewarded unit chosen by Init (the test unit with _testAds).
  const std::string& RewardedKey() const { return rewardedUnit_; }
  const std::string& BannerUnit() const { return bannerUnit_; }
  const std::string& InterstitialUnit() const { return interstitialUnit_; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // One callback's result since the last frame, as an index into kResults; -1 when none. Only the
  // latest is kept.
  struct Reports {
    std::atomic<int> bannerAvailable{-1}, bannerWatch{-1}, interstitialAvailable{-1}, interstitialWatch{-1};
  };
  static constexpr std::array<const char*, 7> kResults = {"succes",        "not_available", "clicked", "return_to_game",
                                                          "left_the_game", "watched",       "canceled"};

 private:
  void RequestInterstitial();
  // The desktop stand-in's adverts are plain panels drawn here.
  void ShowStandInPanels();
  void Send(std::atomic<int>& report, bool available, const char* adType, const std::string& placement);

  std::shared_ptr<Reports> reports_ = std::make_shared<Reports>();
  std::string bannerUnit_, interstitialUnit_, rewardedUnit_;
  bool kept_ = false;
  engine::Ref<engine::GameObject> standInScreen_;
  engine::Ref<engine::GameObject> standInBanner_;
};

}  // namespace game
