#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/scene/TemplateRegistry.h"

namespace game {

class Fade;

// The title scene's menu: resets what a previous game left behind, asks for consent until it is
// recorded, and offers play, languages, rating, the store page and the tutorial.
class MainMenu : public engine::Behaviour {
  TINKER_COMPONENT(MainMenu)
 public:
  static engine::Ref<MainMenu> Instance;
  // Where the rate and store buttons lead.
  static constexpr const char* kStoreUrl = "market://details?id=com.brassmoth.tinker";
  static constexpr const char* kStorePageUrl = "https://play.google.com/store/apps/details?id=com.brassmoth.tinker";

  engine::Ref<Fade> mainMenu;
  engine::Ref<engine::GameObject> panelNewLoadGame;
  engine::Ref<engine::GameObject> panelGDPR;
  engine::Ref<Fade> languagesFade;
  engine::Ref<engine::Transform> languagesParent;
  // One language button: a button with a text label in or under it.
  engine::Template languagePrefab;

  void OnPlayClicked();
  void ChangeLanguage();
  void SetLanguage(const std::string& language);
  void OnRateClicked();
  void OpenGooglePlay();
  void TutorialOffer();
  void CallTutorial();
  void LoadGameScene();

  // Gives back the items the tutorial lent: every id listed in "temp" is no longer owned.
  static void RevokeTutorialLoans();

  void Start() override;

 private:
  engine::Routine Consent();
  engine::Routine Banner();
};

// The choice between a new and a saved world.
class LoadOrNewMenu : public engine::Behaviour {
  TINKER_COMPONENT(LoadOrNewMenu)
 public:
  // The next game scene starts without rebuilding a saved world.
  void NewGame();
};

// Marks the title scene's loader object; it has no behaviour of its own.
class SceneLoader : public engine::Behaviour {
  TINKER_COMPONENT(SceneLoader)
};

}  // namespace game
