/*
 * Keeps one banner and one interstitial ready, shows them on request and reports their fate to
 * analytics. Init creates both adverts and gives them listeners that do no more than store a
 * result code in the shared reports. Update, on the kept instance, takes those codes out and sends
 * them with the placement last asked for. Older callers arrive through the provider class, which
 * forwards to the same instance. With the desktop service, Update also draws plain panels that
 * mirror what is showing.
 */
#include "game/services/AdsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Adverts.h"
#include "engine/scene/Singleton.h"
#include "engine/ui/UIFactory.h"
#include "game/services/Analytics.h"
#include "game/services/InternetConnection.h"

namespace game {

using namespace engine;

namespace {
// The values index kResults in Send, so the order here must match that table. Zero is a real
// result, which is why -1 stands for no report.
enum Result { kSucces, kNotAvailable, kClicked, kReturnToGame, kLeftTheGame, kWatched, kCanceled };

// Lets the older placement calls (the inventory popup's banner) reach this service.
class AdsManagerProvider final : public AdvertProvider {
 public:
  // Nothing to do: Init and ShowInterstitial request the adverts themselves.
  void Load(AdKind, const std::string&) override {}
  bool IsLoaded(AdKind kind, const std::string&) const override {
    if (!AdsManager::instance) return false;
    // A banner counts as loaded as soon as its view exists; an interstitial is asked for its
    // actual load state.
    return kind == AdKind::Banner ? bool(AdsManager::instance->bannerView) : AdsManager::instance->InterstitalIsReady();
  }
  void Show(AdKind kind, const std::string& placement) override {
    if (!AdsManager::instance) return;
    if (kind == AdKind::Banner) AdsManager::instance->ShowBanner(placement);
    if (kind == AdKind::Interstitial) AdsManager::instance->ShowInterstitial(placement);
  }
  void HideBanner(const std::string&) override {
    if (AdsManager::instance) AdsManager::instance->HideBanner();
  }
};
}  // namespace

void AdsManager::Awake() {
  // A duplicate gets false here and so skips Init, Update and the clean-up in OnDestroy.
  kept_ = KeepFirstInstance(instance, this);
  if (kept_) Init();
}

void AdsManager::Init() {
  AdService& service = AdService::Current();
  // The units are chosen before any advert is created, since RequestInterstitial reads
  // interstitialUnit_ both here and on later requests.
  bannerUnit_ = _testAds ? AdService::TestUnit(AdFormat::Banner) : _bannerKey;
  interstitialUnit_ = _testAds ? AdService::TestUnit(AdFormat::Interstitial) : _interstitialKey;
  rewardedUnit_ = _testAds ? AdService::TestUnit(AdFormat::Rewarded) : _rewardedKey;
  service.Initialize(_appKey);

  if (bannerView) service.Release(bannerView);
  bannerView = service.Create(AdFormat::Banner, bannerUnit_);
  // The listener holds the reports weakly: an event that comes after their last owner is gone
  // finds a null pointer and is dropped.
  std::weak_ptr<Reports> weak = reports_;
  bannerView->SetListener([weak](const AdEvent& e) {
    auto r = weak.lock();
    if (!r) return;
    switch (e.kind) {
      case AdEventKind::Loaded:
        r->bannerAvailable = kSucces;
        break;
      case AdEventKind::FailedToLoad:
        r->bannerAvailable = kNotAvailable;
        break;
      case AdEventKind::Opening:
        r->bannerWatch = kClicked;
        break;
      case AdEventKind::Closed:
        r->bannerWatch = kReturnToGame;
        break;
      case AdEventKind::LeftApplication:
        r->bannerWatch = kLeftTheGame;
        break;
      default:
        break;
    }
  });
  service.Load(bannerView);
  // The banner is loaded ahead but stays hidden until ShowBanner asks for it.
  service.Hide(bannerView);
  RequestInterstitial();
  if (kept_) AdvertProvider::SetCurrent(std::make_unique<AdsManagerProvider>());
}

void AdsManager::RequestInterstitial() {
  AdService& service = AdService::Current();
  if (interstitial) service.Release(interstitial);
  interstitial = service.Create(AdFormat::Interstitial, interstitialUnit_);
  std::weak_ptr<Reports> weak = reports_;
  interstitial->SetListener([weak](const AdEvent& e) {
    auto r = weak.lock();
    if (!r) return;
    switch (e.kind) {
      case AdEventKind::Loaded:
        r->interstitialAvailable = kSucces;
        break;
      case AdEventKind::FailedToLoad:
        r->interstitialAvailable = kNotAvailable;
        break;
      case AdEventKind::Opening:
        // The same event means different things for the two formats: opening counts as watched
        // here but as a click for the banner, and here the click is leaving the application.
        r->interstitialWatch = kWatched;
        break;
      case AdEventKind::Closed:
        r->interstitialWatch = kCanceled;
        break;
      case AdEventKind::LeftApplication:
        r->interstitialWatch = kClicked;
        break;
      default:
        break;
    }
  });
  service.Load(interstitial);
}

void AdsManager::ShowBanner(const std::string& placement) {
  if (!bannerView) return;
  // Stored before Show because later events carry no placement; Update reports them under this
  // one.
  bannerPlacement = placement;
  AdService::Current().Show(bannerView);
  if (Analytics::instance)
    Analytics::instance->VideoAdsWatch("banner", bannerPlacement, "watched", InternetConnection::IsConnected());
  Debug::Log("Show Banner");
}

void AdsManager::HideBanner() {
  if (!bannerView) return;
  AdService::Current().Hide(bannerView);
  Debug::Log("hide banner");
}

void AdsManager::ShowInterstitial(const std::string& placement) {
  if (!interstitial) return;
  interstitialPlacement = placement;
  if (interstitial->IsLoaded()) AdService::Current().Show(interstitial);
  // Requested whether or not anything was shown, so a call that found no loaded advert still
  // starts a new load.
  RequestInterstitial();
}

bool AdsManager::InterstitalIsReady() const { return interstitial && interstitial->IsLoaded(); }

void AdsManager::Send(std::atomic<int>& report, bool available, const char* adType, const std::string& placement) {
  // Reading and clearing in one atomic step means a code stored by a listener in the meantime is
  // not lost. Each code is sent at most once; without Analytics it is dropped, not kept for later.
  // Two events of one kind between updates leave only the later code.
  const int code = report.exchange(-1);
  if (code < 0 || !Analytics::instance) return;
  const bool connection = InternetConnection::IsConnected();
  if (available)
    Analytics::instance->VideoAdsAvailable(adType, placement, kResults[size_t(code)], connection);
  else
    Analytics::instance->VideoAdsWatch(adType, placement, kResults[size_t(code)], connection);
}

void AdsManager::ShowStandInPanels() {
  // Any other service fails the cast, and no panels are built for it.
  auto* desktop = dynamic_cast<DesktopAdService*>(&AdService::Current());
  if (!desktop) return;
  const bool screen = desktop->FullScreenShowing();
  const bool banner = bannerView && bannerView->visible();
  // The panels are built the first time something has to show. Once they exist this test no longer
  // returns early, so the lines below can also hide them.
  if (!standInScreen_ && !screen && !banner) return;
  if (!standInScreen_) {
    Canvas* canvas = UIFactory::CreateCanvas("AdvertCanvas", 1000);
    canvas->transform()->SetParent(transform(), false);
    Image* full = UIFactory::CreateImage("Advert", canvas->transform(), Color(0.08f, 0.08f, 0.1f, 0.97f));
    UIFactory::Stretch(full->rectTransform());
    UIFactory::CreateText("Text", full->transform(), "Advert", 48, {600.f, 80.f}, TextAnchor::MiddleCenter,
                          Color(0.9f, 0.9f, 0.92f, 1.f));
    Image* strip =
        UIFactory::CreateImage("Banner", canvas->transform(), Color(0.85f, 0.86f, 0.9f, 1.f), {1280.f, 80.f});
    strip->rectTransform()->SetAnchoredPosition({0.f, -320.f});
    UIFactory::CreateText("Text", strip->transform(), "Advert banner", 28, {600.f, 60.f});
    standInScreen_ = full->gameObject();
    standInBanner_ = strip->gameObject();
  }
  // Both panels are matched to the service's state even in the call that builds them, so one that
  // is not wanted is switched off at once. Comparing first avoids a SetActive on each frame.
  if (standInScreen_->activeSelf() != screen) standInScreen_->SetActive(screen);
  if (standInBanner_ && standInBanner_->activeSelf() != banner) standInBanner_->SetActive(banner);
}

void AdsManager::Update() {
  if (!kept_) return;
  ShowStandInPanels();
  Send(reports_->bannerAvailable, true, "banner", bannerPlacement);
  Send(reports_->bannerWatch, false, "banner", bannerPlacement);
  Send(reports_->interstitialAvailable, true, "interstitial", interstitialPlacement);
  Send(reports_->interstitialWatch, false, "interstitial", interstitialPlacement);
}

void AdsManager::OnDestroy() {
  // Without this check a destroyed duplicate would clear the provider that the kept instance had
  // set.
  if (!kept_) return;
  AdService& service = AdService::Current();
  if (bannerView) service.Release(bannerView);
  if (interstitial) service.Release(interstitial);
  AdvertProvider::SetCurrent(nullptr);
}

}  // namespace game
