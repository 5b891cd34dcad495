#pragma once

#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

namespace game {

class ColorPanelScript;
class Fade;
class GraphicsSettings;
class HSVPalette;
class InventoryPopup;
class PlayerController;
class QuickAccessInventoryPanel;
class QuickAccessPanel;
class ControllerSetupPopup;
class EngineSetupPopup;
class SensorSetupPopup;
class SetupPopupLogicgate;
class TimerControllerSetupPopup;
class TimerSetupPopup;
class SuspensionSetupPopup;
class SetupPopupFlashlight;
class TextSingSetupPopup;

namespace Brassmoth::Interface {

class PaletteColor;

// The head-up display of a game scene: every panel, button and gauge the rest of the game opens,
// fills or reads, and the handlers its own controls are bound to.
class InterfaceManager : public engine::Behaviour {
  TINKER_COMPONENT(InterfaceManager)
 public:
  static engine::Ref<InterfaceManager> Instance;

  engine::Ref<engine::Button> setupButton;
  engine::Ref<engine::Image> setupIcon;
  engine::Ref<engine::Text> setupText;
  engine::Ref<Fade> controllerLoadFade;
  engine::Ref<Fade> controllerSaveFade;
  engine::Ref<engine::InputField> controllerSaveName;
  engine::Ref<engine::Button> toggleRotationButton;
  // The on-screen kit's control name of the blueprint button.
  std::string blueprintButton;
  engine::Ref<engine::Button> removeButton, massiveButton, jumpButton, crouchButton, rotateXButton, rotateYButton,
      rotateZButton;
  std::vector<engine::Ref<engine::GameObject>> uIs;
  engine::Ref<engine::EventTrigger> runTrigger;
  engine::Ref<engine::Slider> sensitivitySlider;
  engine::Ref<ColorPanelScript> colorPanelScript;
  engine::Ref<Fade> rotationFade;
  engine::Ref<engine::GameObject> CarUI, CharacterUI;
  engine::Ref<engine::Toggle> daynightlock;
  engine::Ref<game::InventoryPopup> InventoryPopup;
  engine::Ref<game::QuickAccessInventoryPanel> QuickAccessInventoryPanel;
  engine::Ref<game::QuickAccessPanel> QuickAccessPanel;
  engine::Ref<Fade> pauseFade;
  engine::Ref<engine::RectTransform> dragItem;
  engine::Ref<engine::GameObject> rotationArrowImage;
  engine::Ref<engine::Text> timeText;
  engine::Ref<Fade> flashFade;
  engine::Ref<Fade> blackScreen;
  engine::Ref<engine::Image> forceSlider;
  engine::Ref<Fade> paintToolFade, paintColorButtonFade;
  engine::Ref<Fade> rainbowButtonFade, rainbowToolFade;
  engine::Ref<Fade> paletteFade;
  engine::Ref<HSVPalette> palette;
  engine::Ref<PaletteColor> randomColor;
  engine::Ref<engine::Button> menuWorldSettings;
  engine::Ref<engine::Toggle> dayNightToggle;
  engine::Ref<game::GraphicsSettings> graphicsSettings;
  engine::Ref<engine::Transform> colorsParent;
  engine::Template colorPrefab;
  bool pause = false;
  engine::Ref<PaletteColor> editedSwatch;
  // The parts' setup windows, opened by the build controller for the aimed part.
  engine::Ref<game::EngineSetupPopup> engineSetupPopup;
  engine::Ref<game::SensorSetupPopup> sensorSetupPopup;
  engine::Ref<game::SetupPopupFlashlight> flashlightSetupPopup;
  engine::Ref<game::TextSingSetupPopup> textSignSetupPopup;
  engine::Ref<game::SetupPopupLogicgate> logicGateSetupPopup;
  engine::Ref<game::TimerSetupPopup> timerSetupPopup;
  engine::Ref<game::TimerControllerSetupPopup> timerControllerSetupPopup;
  engine::Ref<game::ControllerSetupPopup> controllerSetupPopup;
  engine::Ref<game::SuspensionSetupPopup> suspensionSetupPopup;

  void ToTitle();
  void ConfirmToTitle();
  void SetPause(bool paused);
  void SetTimeScale(float scale);
  void SetCursorLocked(bool locked);
  void Save();
  void ToggleChat();
  void SetFPSActive(engine::Toggle* toggle);
  void SetDayLock(engine::Toggle* toggle);
  void SetSensitivity();
  void SetTimeText(const std::string& text);
  void SetCamera(engine::Camera* camera);
  void CallSave();
  void CallLoad();
  void SaveItem();
  void CallPalette(PaletteColor* swatch);
  void SavePeletteColor();
  void AddColor();
  void AddColor(const engine::Color& color);
  void SetPaintToolColor(engine::Image* image);

  // The local player's touch buttons, bound once when it starts.
  void BindPlayer(PlayerController& player);
  // The player's screen flash on respawn and teleport.
  void Flash();
  // Opens the setup window named like its field for a part's component; nothing without a HUD.
  static void OpenSetupPopup(const std::string& popup, engine::Component* target);

  void Awake() override;
  void Start() override;

 private:
  engine::Routine StartUp();
};

}  // namespace Brassmoth::Interface

using Brassmoth::Interface::InterfaceManager;

}  // namespace game
