/*
 * Declares the menu's widget references, which are assigned from outside, and the handlers that
 * its buttons, sliders and toggles call. The setters for look and volume forward to the game
 * settings, while the panels, toast and link groups are switched on and off as objects.
 */
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Slider;
class Text;
class Toggle;
}  // namespace engine

namespace game::BriskFPController {

class BriskInputManager;

enum class MenuPanel { Gameplay = 0, Audio = 1, About = 2 };

// The first-person player's in-game menu: look and volume settings, the save with its toast, the
// return to the title, the reload and the resume.
class MenuElements : public engine::Behaviour {
  TINKER_COMPONENT(MenuElements)
 public:
  engine::Ref<engine::Slider> lookSens;
  engine::Ref<engine::Slider> masterVol;
  engine::Ref<engine::Slider> musicVol;
  engine::Ref<engine::Slider> SFXVol;
  engine::Ref<engine::Slider> voiceVol;
  engine::Ref<engine::Toggle> invLookX;
  engine::Ref<engine::Toggle> invLookY;
  MenuPanel firstPanel = MenuPanel::About;
  engine::Ref<engine::GameObject> gameplayPanel;
  engine::Ref<engine::GameObject> audioPanel;
  // Without a manager the menu still opens and closes, but the cursor flag, the resume and the
  // hide button do nothing.
  engine::Ref<BriskInputManager> inputManager;
  // Start shows exactly one of this group and TwitterGroup, chosen by the system language.
  engine::Ref<engine::GameObject> VkGroup;
  engine::Ref<engine::GameObject> TwitterGroup;
  // Shown when a save begins and hidden again by CloseSaveToast.
  engine::Ref<engine::GameObject> Toast;
  engine::Ref<engine::Text> ToastMessage;
  engine::Ref<engine::Toggle> ShowHideButton;
  engine::Ref<engine::Toggle> ShowDebugToggle;
  // The makers' pages, settings of the built game.
  std::string youtubeLink;
  // An empty link makes a click on its group do nothing.
  std::string vkLink;
  std::string twitterLink;

  void SetActive(bool open);
  void UnPause();
  void SaveGame();
  void CloseSaveToast();
  void MainMenu();
  void StartReloadScene();
  void SetLookSens(float value);
  void SetInvLookXIsOn(bool on);
  void SetInvLookYIsOn(bool on);
  void SetMasterVolume(float value);
  void SetMusicVolume(float value);
  void SetSFXVolume(float value);
  void SetVoiceVolume(float value);
  void ToggleHideButton();
  void OnYoutubeGroupClicked();
  void OnVkGroupClicked();
  void OnTwitterGroupClicked();
  void QuitGame() {}
  void SetPBodyIsOn(bool) {}
  void SetInputManager(BriskInputManager* manager) { inputManager = manager; }

  void OnEnable() override;
  void Start() override;

 private:
  void SetToastInteractable(bool on);
};

}  // namespace game::BriskFPController
