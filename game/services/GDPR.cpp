/*
 * Stores the consent answer and swaps the popup with the main menu. Activating the popup runs
 * OnEnable, which hides the menu, and onCloseClick brings it back.
 */
#include "game/services/GDPR.h"

#include "engine/platform/PlayerPrefs.h"

namespace game {

using namespace engine;

void GDPR::OnEnable() {
  if (mainMenu) mainMenu->SetActive(false);
  if (mainPanel) mainPanel->SetActive(true);
  if (yesPanel) yesPanel->SetActive(false);
  if (noPanel) noPanel->SetActive(false);
}

void GDPR::onYesClick() {
  PlayerPrefs::SetInt("result_gdpr", 1);
  PlayerPrefs::SetInt("result_gdpr_sdk", 1);
  PlayerPrefs::Save();
  onCloseClick();
}

// Unlike yes, this does not close the popup; the menu stays hidden until onCloseClick runs.
void GDPR::onNoClick() {
  PlayerPrefs::SetInt("result_gdpr", 0);
  PlayerPrefs::SetInt("result_gdpr_sdk", 0);
  PlayerPrefs::Save();
  if (noAnswerPanel) noAnswerPanel->SetActive(true);
}

void GDPR::onCloseClick() {
  if (mainMenu) mainMenu->SetActive(true);
  gameObject()->SetActive(false);
}

bool GDPR::ShowIfNotAnswered(GDPR* popup) {
  // The default of 0 makes a missing answer count the same as no.
  if (!popup || PlayerPrefs::GetInt("result_gdpr_sdk", 0) == 1) return false;
  popup->gameObject()->SetActive(true);
  return true;
}

}  // namespace game
