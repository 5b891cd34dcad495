#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace game {

// The panel that names a new world: it proposes the first free "World" + number, checks the
// typed name and loads the selected map; the world is written under that name when saved.
class CreateMenu : public engine::Behaviour {
  TINKER_COMPONENT(CreateMenu)
 public:
  static constexpr int kProposals = 1000;
  static constexpr const char* kNoProposal = "TryAnotherName";

  engine::Ref<engine::Text> GameName;
  engine::Ref<engine::InputField> GameNameInput;
  engine::Ref<engine::Text> ErrorMessage;
  engine::Ref<engine::GameObject> ErrorPopup;
  engine::Ref<engine::GameObject> DarkPanel;
  engine::Ref<engine::GameObject> SelectWorldCanvas;
  // The proposal once it has arrived from the pool; empty before.
  std::string defaultName;

  // "World" + the lowest number 0..999 not among `taken`, else "TryAnotherName".
  static std::string ProposeName(const std::vector<std::string>& taken);

  void OnCreateClicked();
  void OnBackClicked();
  void ShowError(const std::string& text);
  void CloseError();

  void OnEnable() override;

 private:
  engine::Routine WaitForProposal(std::string folder);
};

}  // namespace game
