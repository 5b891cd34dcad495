/*
 * Runs the title scene on PlayerPrefs flags, which pass state between visits to the menu. Start
 * first clears pending world loads and selects the island map, then starts two routines that run
 * beside the buttons. Accepting the tutorial offer leads through the dialog to CallTutorial, which
 * writes its flags and then requests a load through LevelSaveService.
 */
#include "game/shell/MainMenu.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Adverts.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Localization.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/persistence/LevelSaveService.h"
#include "game/shell/DialogWindow.h"
#include "game/shell/Fade.h"
#include "game/shell/GameSceneLinks.h"
#include "game/shell/ShellLinks.h"
#include "game/shell/WindowsManager.h"
#include "game/world/MapsManager.h"

namespace game {

using namespace engine;

Ref<MainMenu> MainMenu::Instance;

// Walks the comma-separated list by hand. For "a,b" the first pass zeroes a and moves start to 2,
// and the second finds no comma, zeroes b and stops. Empty pieces are skipped, so an empty list or
// a trailing comma writes no key.
void MainMenu::RevokeTutorialLoans() {
  const std::string lent = PlayerPrefs::GetString("temp", "");
  size_t start = 0;
  while (start <= lent.size()) {
    const size_t comma = lent.find(',', start);
    const std::string id = lent.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!id.empty()) PlayerPrefs::SetInt(id, 0);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  // Emptying the list keeps a later title visit from zeroing the same ids again.
  PlayerPrefs::SetString("temp", "");
}

void MainMenu::Start() {
  Instance = this;
  if (WindowsManager::Instance) WindowsManager::Instance->UpdateMouse();
  // A world chosen earlier and never reached (the title came back first) is not loaded later.
  LevelSaveService& saves = LevelSaveService::Instance();
  saves.levelSave.reset();
  saves.loadRequested = false;
  GameSceneLinks::selectMap("island");
  // CallTutorial parks ownership of this tool under the late_ key; here it is turned back into the
  // real one.
  if (PlayerPrefs::GetInt("late_tool.gravitydestroyer", 0) == 1) PlayerPrefs::SetInt("tool.gravitydestroyer", 1);
  StartRoutine(Consent());
  StartRoutine(Banner());
  RevokeTutorialLoans();
}

Routine MainMenu::Consent() {
  // The panel comes back every second for as long as consent is not recorded.
  for (;;) {
    if (panelGDPR && PlayerPrefs::GetInt("result_gdpr_sdk", 0) != 1) panelGDPR->SetActive(true);
    co_await Seconds(1.0);
  }
}

// Makes a single attempt: a banner that is not loaded after one second is not shown by this
// routine.
Routine MainMenu::Banner() {
  co_await Seconds(1.0);
  AdvertProvider& ads = AdvertProvider::Current();
  if (ads.IsLoaded(AdKind::Banner, "MainMenu")) ads.Show(AdKind::Banner, "MainMenu");
}

void MainMenu::OnPlayClicked() {
  if (!panelNewLoadGame) return;
  if (Fade* f = panelNewLoadGame->GetComponent<Fade>()) f->Open(1.2f);
}

// The buttons are built on the first opening only; later calls find children under languagesParent
// and just open the panel.
void MainMenu::ChangeLanguage() {
  if (languagesParent && languagesParent->childCount() == 0 && languagePrefab) {
    for (const std::string& language : Localization::languages()) {
      GameObject* button = Instantiate(languagePrefab.path, languagesParent.get(), false);
      if (!button) break;
      if (Text* label = button->GetComponentInChildren<Text>(true)) label->SetText(Localization::DisplayName(language));
      if (Button* b = button->GetComponentInChildren<Button>(true)) {
        // The listener holds a Ref and tests it before use, and copies language because the loop
        // variable is gone by the time of a click.
        Ref<MainMenu> self(this);
        b->onClick.AddPersistentListener(
            [self, language] {
              if (self) self->SetLanguage(language);
            },
            this);
      }
    }
  }
  if (languagesFade) languagesFade->Open();
}

// The panel closes even when the language is unknown; that case only leaves a warning in the log.
void MainMenu::SetLanguage(const std::string& language) {
  if (!Localization::SetLanguage(language)) Debug::LogWarning("[MainMenu]: unknown language " + language);
  if (languagesFade) languagesFade->Close();
}

void MainMenu::OnRateClicked() {
  engine::Analytics::LogEventAll("Rate", {{"Android", "NO_VALUE"}});
  Browser::OpenURL(kStoreUrl);
}

void MainMenu::OpenGooglePlay() { Browser::OpenURL(kStorePageUrl); }

// A nonzero value in either flag suppresses the offer: TutorialSkip from the dialog's toggle,
// Tutorial from an earlier start.
void MainMenu::TutorialOffer() {
  DialogWindow* dialog = DialogWindow::Instance.get();
  if (!dialog) return;
  if (PlayerPrefs::GetInt("TutorialSkip", 0) != 0 || PlayerPrefs::GetInt("Tutorial", 0) != 0) return;
  Ref<MainMenu> self(this);
  dialog->Open(ShellLinks::Localize("Menu.Tutorial.Text"), ShellLinks::Localize("Menu.Tutorial.Header"), [self] {
    if (self) self->CallTutorial();
  });
}

void MainMenu::CallTutorial() {
  if (DialogWindow* dialog = DialogWindow::Instance.get())
    if (dialog->toggle && dialog->toggle->isOn()) PlayerPrefs::SetInt("TutorialSkip", 1);
  // An owned tool is set to not owned for the tutorial, and the late_ key remembers it for the
  // next Start.
  if (PlayerPrefs::GetInt("tool.gravitydestroyer", 0) == 1) {
    PlayerPrefs::SetInt("tool.gravitydestroyer", 0);
    PlayerPrefs::SetInt("late_tool.gravitydestroyer", 1);
  }
  PlayerPrefs::SetInt("Tutorial", 1);
  PlayerPrefs::SetString("LastMap", GameSceneLinks::currentMapId());
  // The map list outlives the title scene that asked, so it carries the load.
  if (MapsManager* maps = MapsManager::Instance.get())
    LevelSaveService::Instance().LoadFromResources("Tutorial/tutorial_full", *maps);
}

void MainMenu::LoadGameScene() { SceneManager::LoadSceneAsync("level1"); }

// Clears only the request; unlike MainMenu::Start, it leaves levelSave alone.
void LoadOrNewMenu::NewGame() { LevelSaveService::Instance().loadRequested = false; }

}  // namespace game
