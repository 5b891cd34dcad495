/*
 * Builds the title screen's advert, consent and reward objects and a game scene's advert notice
 * from UI factory pieces, and registers two scenes that show the title set. Settings come from one
 * JSON resource: registration hands its raw text to the service settings, and each title build
 * parses it again for advert keys and video link values. The advertising object is held inactive
 * until its keys are in place, and the consent popup is returned hidden, so a caller has to show
 * it. Clicks are forwarded to the script component that owns the action.
 */
#include "game/content/ServicesContent.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Localization.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/ServiceSettings.h"
#include "engine/render/Camera.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/ui/UIFactory.h"
#include "game/persistence/SaveLinks.h"
#include "game/services/AdsManager.h"
#include "game/services/AdsShower.h"
#include "game/services/Analytics.h"
#include "game/services/FacebookManager.h"
#include "game/services/GDPR.h"
#include "game/services/RewardButtonScript.h"
#include "game/services/RewardYouTube.h"
#include "game/services/TimeManager.h"
#include "game/shell/Fade.h"

namespace game {

using namespace engine;

namespace {
const Color kPanel(0.95f, 0.96f, 0.98f, 1.f);
const Color kInk(0.1f, 0.12f, 0.18f, 1.f);
// Marks the agreeing answers and the rewarded video. kMuted goes on the refusing, closing and
// video link buttons.
const Color kAccent(0.98f, 0.62f, 0.18f, 1.f);
const Color kMuted(0.82f, 0.84f, 0.88f, 1.f);

// The defaults stand in for whatever the settings resource leaves out, so a missing file still
// gives a full set of values.
struct AdsSettings {
  std::string appKey = "desktop-app", banner = "desktop-banner", interstitial = "desktop-interstitial",
              rewarded = "desktop-rewarded";
  bool testAds = false;
  int linkID = 1;
  std::string link = "https://example.com/";
  int linkReward = 5;
};

// Starts from the defaults and overwrites only what the JSON holds. Each section is optional on
// its own: a file with just "video_link" keeps the four default advert keys.
AdsSettings ReadSettings() {
  AdsSettings s;
  auto json = Resources::Load("ServicesSettings");
  if (!json || !json->is_object()) return s;
  // value() returns the default for an absent key but throws when a key is present with the wrong
  // type, null included.
  try {
    if (auto it = json->find("ads"); it != json->end() && it->is_object()) {
      s.appKey = it->value("app_key", s.appKey);
      s.banner = it->value("banner", s.banner);
      s.interstitial = it->value("interstitial", s.interstitial);
      s.rewarded = it->value("rewarded", s.rewarded);
      s.testAds = it->value("test_ads", s.testAds);
    }
    if (auto it = json->find("video_link"); it != json->end() && it->is_object()) {
      s.linkID = it->value("id", s.linkID);
      s.link = it->value("link", s.link);
      s.linkReward = it->value("reward", s.linkReward);
    }
  } catch (const std::exception& e) {
    // Fields read before the exception keep their new values. With "test_ads" given as text, the
    // four keys from the file stay, testAds stays false and the "video_link" section is not
    // reached.
    Debug::LogError(Str("[Services]: ServicesSettings: ", e.what()));
  }
  return s;
}

Transform* OwnCanvas(const std::string& name, int order) { return UIFactory::CreateCanvas(name, order)->transform(); }

Text* Label(Transform* parent, const std::string& name, const std::string& text, int size, Vector2 box, Vector2 at,
            const Color& color = kInk) {
  Text* t = UIFactory::CreateText(name, parent, text, size, box, TextAnchor::MiddleCenter, color);
  t->rectTransform()->SetAnchoredPosition(at);
  return t;
}

// Returns the button so the caller can attach a listener. The position is set separately because
// CreateButton takes a size but no position.
Button* ButtonAt(Transform* parent, const std::string& name, const std::string& label, Vector2 at, const Color& color,
                 Vector2 size = {200.f, 56.f}) {
  Button* b = UIFactory::CreateButton(name, parent, label, size, color);
  b->GetComponent<RectTransform>()->SetAnchoredPosition(at);
  return b;
}

// One full-screen dimming image is the root of the popup and carries the GDPR script, so switching
// that object on or off takes both question panels with it. Callers may pass a null mainMenu,
// which is stored as it is.
GDPR* BuildConsent(Transform* canvas, GameObject* mainMenu) {
  Image* dim = UIFactory::CreateImage("GDPR", canvas, Color(0.f, 0.f, 0.f, 0.55f));
  UIFactory::Stretch(dim->rectTransform());
  auto* gdpr = dim->gameObject()->AddComponent<GDPR>();

  Image* main = UIFactory::CreateImage("MainPanel", dim->transform(), kPanel, {640.f, 360.f}, Sprite::RoundedBox(18));
  Label(main->transform(), "Header", Localization::Get("Services.Consent.Header"), 34, {600.f, 50.f}, {0.f, 130.f});
  Label(main->transform(), "Text", Localization::Get("Services.Consent.Text"), 22, {580.f, 160.f}, {0.f, 20.f},
        Color(0.2f, 0.22f, 0.28f, 1.f));
  // Each 200-wide button is centred 130 from the middle, so this one spans 30 to 230 and its
  // partner -230 to -30, leaving a gap of 60.
  Button* yes = ButtonAt(main->transform(), "Yes", Localization::Get("Services.Consent.Yes"), {130.f, -125.f}, kAccent);
  Button* no = ButtonAt(main->transform(), "No", Localization::Get("Services.Consent.No"), {-130.f, -125.f}, kMuted);

  Image* noAnswer =
      UIFactory::CreateImage("NoAnswerPanel", dim->transform(), kPanel, {640.f, 300.f}, Sprite::RoundedBox(18));
  Label(noAnswer->transform(), "Text", Localization::Get("Services.Consent.NoAnswer"), 22, {580.f, 150.f}, {0.f, 50.f});
  Button* close =
      ButtonAt(noAnswer->transform(), "Close", Localization::Get("Services.Consent.Close"), {-130.f, -95.f}, kMuted);
  Button* accept =
      ButtonAt(noAnswer->transform(), "Accept", Localization::Get("Services.Consent.Yes"), {130.f, -95.f}, kAccent);
  // Only the main question is visible when the popup first opens; this panel waits for the script
  // to show it.
  noAnswer->gameObject()->SetActive(false);

  // Placeholders for what the answer panels may offer later; hidden whenever the popup opens.
  RectTransform* yesPanel = UIFactory::CreateElement("YesPanel", dim->transform());
  RectTransform* noPanel = UIFactory::CreateElement("NoPanel", dim->transform());

  gdpr->mainPanel = main->gameObject();
  gdpr->mainMenu = mainMenu;
  gdpr->yesPanel = yesPanel->gameObject();
  gdpr->noPanel = noPanel->gameObject();
  gdpr->noAnswerPanel = noAnswer->gameObject();
  yes->onClick.AddPersistentListener([gdpr] { gdpr->onYesClick(); }, gdpr);
  no->onClick.AddPersistentListener([gdpr] { gdpr->onNoClick(); }, gdpr);
  close->onClick.AddPersistentListener([gdpr] { gdpr->onCloseClick(); }, gdpr);
  // Accepting on the second panel takes the same path as Yes on the first, so both answers have
  // one handler.
  accept->onClick.AddPersistentListener([gdpr] { gdpr->onYesClick(); }, gdpr);
  dim->gameObject()->SetActive(false);
  return gdpr;
}
}  // namespace

// Reads the settings once and uses them for both the adverts and the video link. The rewards and
// the consent popup share one canvas, whether it was passed in or made here.
ServicesTitleObjects BuildServicesTitleObjects(Transform* canvas, GameObject* mainMenu) {
  const AdsSettings settings = ReadSettings();
  ServicesTitleObjects out;

  GameObject* clock = GameObject::Create("time_manager");
  out.clock = clock->AddComponent<TimeManager>();

  GameObject* adsGo = GameObject::Create("AdsManager");
  // Fields before the component: it initialises the advertising as it is created.
  adsGo->SetActive(false);
  auto* ads = adsGo->AddComponent<AdsManager>();
  ads->_appKey = settings.appKey;
  ads->_bannerKey = settings.banner;
  ads->_interstitialKey = settings.interstitial;
  ads->_rewardedKey = settings.rewarded;
  ads->_testAds = settings.testAds;
  // Has to follow the last key assignment, since activation is when the component reads them.
  adsGo->SetActive(true);
  out.ads = ads;

  out.analytics = GameObject::Create("Analytics")->AddComponent<Analytics>();
  out.social = GameObject::Create("FacebookManager")->AddComponent<FacebookManager>();

  if (!canvas) canvas = OwnCanvas("ServicesCanvas", 50);

  RectTransform* rewards = UIFactory::CreateElement("Rewards", canvas, {300.f, 200.f});
  rewards->SetAnchoredPosition({470.f, -120.f});
  // The button is 64 high and centred at 40, so it covers 8 to 72. The link button below covers
  // -72 to -8, which leaves 16 between them, and the gear count begins at 77.
  Button* video = ButtonAt(rewards->transform(), "RewardVideo", Localization::Get("Services.RewardVideo"), {0.f, 40.f},
                           kAccent, {280.f, 64.f});
  auto* reward = video->gameObject()->AddComponent<RewardButtonScript>();
  // Lies over the button's own caption and starts empty, so it covers nothing until a time is
  // written into it.
  reward->timerText = Label(video->transform(), "Timer", "", 30, {260.f, 56.f}, {0.f, 0.f});
  reward->textBearings = Label(rewards->transform(), "Gears", "0", 26, {280.f, 36.f}, {0.f, 95.f});
  video->onClick.AddPersistentListener([reward] { reward->GetReward("MainMenu"); }, reward);
  out.rewardButton = reward;

  Button* linkButton = ButtonAt(rewards->transform(), "VideoLink", Localization::Get("Services.VideoLink"),
                                {0.f, -40.f}, kMuted, {280.f, 64.f});
  auto* link = linkButton->gameObject()->AddComponent<RewardYouTube>();
  link->buttonTutorial = linkButton;
  link->linkID = settings.linkID;
  link->link = settings.link;
  link->reward = settings.linkReward;
  // Sixty wide and centred at 110, the text spans 80 to 140 and ends at the right edge of the
  // 280-wide button.
  link->textQuantity = Label(linkButton->transform(), "Quantity", "", 22, {60.f, 40.f}, {110.f, 0.f});
  linkButton->onClick.AddPersistentListener([link] { link->WatchVideo(); }, link);
  out.videoLink = link;

  out.consent = BuildConsent(canvas, mainMenu);
  return out;
}

// The notice box starts hidden, so the script that drives it lives on a separate object which
// stays active. The script reaches the box through the text and fade fields.
AdsShower* BuildServicesGameObjects(Transform* canvas) {
  if (!canvas) canvas = OwnCanvas("AdsShowerCanvas", 60);
  Image* box = UIFactory::CreateImage("AdsNotification", canvas, Color(0.f, 0.f, 0.f, 0.6f), {360.f, 60.f},
                                      Sprite::RoundedBox(12));
  box->rectTransform()->SetAnchoredPosition({0.f, 250.f});
  box->gameObject()->AddComponent<CanvasGroup>();
  auto* fade = box->gameObject()->AddComponent<Fade>();
  Text* text = Label(box->transform(), "Text", "", 28, {340.f, 50.f}, {0.f, 0.f}, Color::white);
  box->gameObject()->SetActive(false);

  auto* shower = GameObject::Create("AdsShower")->AddComponent<AdsShower>();
  shower->notificationText = text;
  shower->notificationFade = fade;
  return shower;
}

namespace {
void BuildServicesTitle() {
  auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
  cam->clearFlags = CameraClearFlags::SolidColor;
  cam->backgroundColor = Color(0.19f, 0.30f, 0.47f, 1.f);
  Transform* canvas = OwnCanvas("TitleCanvas", 10);
  // The title menu's place: the popup hides it while it asks.
  Image* menu = UIFactory::CreateImage("MainMenu", canvas, Color(0.16f, 0.19f, 0.25f, 0.9f), {420.f, 320.f},
                                       Sprite::RoundedBox(16));
  Label(menu->transform(), "Title", "Tinker", 48, {380.f, 70.f}, {0.f, 100.f}, Color::white);
  ServicesTitleObjects objects = BuildServicesTitleObjects(canvas, menu->gameObject());
  // Comes after the menu and the popup exist, because the popup already holds the menu it is to
  // hide.
  GDPR::ShowIfNotAnswered(objects.consent.get());
}

// The title stand-in after a rewarded video four and a half minutes from its end, for pictures of
// the countdown; the consent popup stays closed.
void BuildServicesCooldown() {
  // 270 seconds are the four and a half minutes. Time and date are stored under separate keys but
  // taken from the same moment, so they agree across midnight: started at 23:58:00, the end is
  // 00:02:30 with the next day's date.
  const DateTime end = DeviceClock::LocalNow().AddSeconds(270);
  PlayerPrefs::SetString("LastTime", DateTimeFormats::LongTime(end));
  PlayerPrefs::SetString("LastTimeDate", DateTimeFormats::ShortDate(end));
  auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
  cam->clearFlags = CameraClearFlags::SolidColor;
  Transform* canvas = OwnCanvas("TitleCanvas", 10);
  Image* menu = UIFactory::CreateImage("MainMenu", canvas, Color(0.16f, 0.19f, 0.25f, 0.9f), {420.f, 320.f},
                                       Sprite::RoundedBox(16));
  Label(menu->transform(), "Title", "Tinker", 48, {380.f, 70.f}, {0.f, 100.f}, Color::white);
  // The returned objects are dropped, so nothing here asks the consent popup to show.
  BuildServicesTitleObjects(canvas, menu->gameObject());
}
}  // namespace

// A missing settings resource is passed over silently and a rejected one is logged; in both cases
// the hook and the scenes are still registered.
void RegisterServicesContent() {
  if (auto text = Resources::LoadText("ServicesSettings")) {
    std::string error;
    if (!ServiceSettings::Apply(*text, &error)) Debug::LogError(Str("[Services]: ServicesSettings: ", error));
  }
  // The save service's interstitial after a save, now that adverts exist.
  SaveLinks::requestInterstitial = [](const std::string& placement) {
    // The instance is looked up at each request, not when the hook is set, so a save made before
    // the title has created the manager simply shows no advert.
    if (AdsManager::instance) AdsManager::instance->ShowInterstitial(placement);
  };
  SceneRegistry::Register("services_title", 120, BuildServicesTitle);
  SceneRegistry::Register("services_cooldown", 121, BuildServicesCooldown);
}

}  // namespace game
