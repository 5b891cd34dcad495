/*
 * Connects the pause menu's widgets with the stored settings, the save, scene changes and outside
 * links. Opening the menu object refreshes the widgets from GameSettings, and the change handlers
 * write the user's edits straight back there, so the menu keeps no copy of its own. Widget and
 * manager references are optional: a missing one skips its step.
 */
#include "game/player/MenuElements.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Localization.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/player/BriskInputManager.h"
#include "game/player/FirstPersonLinks.h"
#include "game/settings/GameSettings.h"

namespace game::BriskFPController {

using namespace engine;

void MenuElements::OnEnable() {
  // Set with their change events, so the bound handlers write the same values back.
  if (invLookX) invLookX->SetIsOn(GameSettings::InvertLookX());
  if (invLookY) invLookY->SetIsOn(GameSettings::InvertLookY());
  if (lookSens) lookSens->SetValue(GameSettings::LookSensitivity());
  if (masterVol) masterVol->SetValue(GameSettings::MasterVolume());
  if (musicVol) musicVol->SetValue(GameSettings::MusicVolume());
  if (SFXVol) SFXVol->SetValue(GameSettings::SFXVolume());
  if (voiceVol) voiceVol->SetValue(GameSettings::VoiceVolume());
}

void MenuElements::Start() {
  // The panels for gameplay and audio begin hidden, whatever state the scene left them in.
  if (gameplayPanel) gameplayPanel->SetActive(false);
  if (audioPanel) audioPanel->SetActive(false);
  // The system language picks one social group: Russian shows VkGroup, and every other language
  // shows TwitterGroup.
  const bool russian = Localization::SystemLanguage() == "Russian";
  if (VkGroup) VkGroup->SetActive(russian);
  if (TwitterGroup) TwitterGroup->SetActive(!russian);
}

void MenuElements::SetActive(bool open) {
  if (inputManager) inputManager->cursorBlocked = !open;
  // Opening frees and shows the cursor here. Closing only sets cursorBlocked and leaves the lock
  // state to other code.
  if (open) {
    Cursor::SetLockState(CursorLockMode::None);
    Cursor::SetVisible(true);
  }
  gameObject()->SetActive(open);
}

void MenuElements::UnPause() {
  if (inputManager) inputManager->Pause();
}

void MenuElements::SetToastInteractable(bool on) {
  if (!Toast) return;
  if (auto* button = Toast->GetComponent<Button>()) button->SetInteractable(on);
}

void MenuElements::SaveGame() {
  if (ToastMessage) ToastMessage->SetText("Saving...");
  if (Toast) Toast->SetActive(true);
  // The toast's button stays disabled until the save has returned and its outcome is in the text,
  // so the toast can't be dismissed through it halfway.
  SetToastInteractable(false);
  std::string error;
  const bool saved = FirstPersonLinks::saveGame(error);
  // Only a save that succeeded may say so; a failure names its cause.
  const std::string name = FirstPersonLinks::saveName();
  if (ToastMessage) ToastMessage->SetText(saved ? name + " Saved successfully" : "Save failed: " + error);
  SetToastInteractable(true);
}

void MenuElements::CloseSaveToast() {
  if (Toast) Toast->SetActive(false);
}

void MenuElements::MainMenu() {
  // The time scale outlives a scene change, so a game paused at 0 would carry its pause into the
  // title scene without this reset.
  Time::SetTimeScale(1.f);
  SceneManager::LoadScene("Menu");
}

void MenuElements::StartReloadScene() {
  Time::SetTimeScale(1.f);
  SceneManager::LoadScene("Demo 1");
  // The first load replaces the current scenes and the additive one joins it, so this order
  // matters: reversed, "Demo 1" would throw out "Demo_11".
  SceneManager::LoadScene("Demo_11", LoadSceneMode::Additive);
}

void MenuElements::SetLookSens(float value) { GameSettings::SetLookSensitivity(value); }
void MenuElements::SetInvLookXIsOn(bool on) { GameSettings::SetInvertLookX(on); }
void MenuElements::SetInvLookYIsOn(bool on) { GameSettings::SetInvertLookY(on); }
void MenuElements::SetMasterVolume(float value) { GameSettings::SetMasterVolume(value); }
void MenuElements::SetMusicVolume(float value) { GameSettings::SetMusicVolume(value); }
void MenuElements::SetSFXVolume(float value) { GameSettings::SetSFXVolume(value); }
void MenuElements::SetVoiceVolume(float value) { GameSettings::SetVoiceVolume(value); }

void MenuElements::ToggleHideButton() {
  // The toggle's state is copied to the button as it stands, so calling this twice without a
  // change has no further effect.
  if (inputManager && inputManager->HideButton && ShowHideButton)
    inputManager->HideButton->SetActive(ShowHideButton->isOn());
}

void MenuElements::OnYoutubeGroupClicked() {
  if (!youtubeLink.empty()) Browser::OpenURL(youtubeLink);
}
void MenuElements::OnVkGroupClicked() {
  if (!vkLink.empty()) Browser::OpenURL(vkLink);
}
void MenuElements::OnTwitterGroupClicked() {
  if (!twitterLink.empty()) Browser::OpenURL(twitterLink);
}

}  // namespace game::BriskFPController
