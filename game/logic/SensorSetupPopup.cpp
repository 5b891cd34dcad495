/*
 * Shows one sensor's settings and writes changes of the controls back to it. Open fills the
 * controls; after that each handler fetches the sensor through Live, since it may be destroyed
 * while the window is open. The toggles send through the sensor's setters and the mode button
 * through a full Sync, while the slider handler sets the length without a call of its own.
 */
#include "game/logic/SensorSetupPopup.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/logic/PartLookup.h"
#include "game/logic/Sensor.h"
#include "game/shell/ShellLinks.h"

namespace game {

namespace {
game::Sensor* Live(const engine::Ref<game::Sensor>& s) { return PartLookup::Alive(s.get()) ? s.get() : nullptr; }
}  // namespace

void SensorSetupPopup::Open(game::Sensor* sensor) {
  if (!sensor) return;
  // Stored before the slider moves: its event runs OnSliderValueChanged, which would otherwise
  // write the new length into the sensor shown before.
  Sensor = sensor;
  // An ordinary change: the slider's own event refreshes the distance text when the value moves.
  if (Slider) Slider->SetValue(float(sensor->rayLength));
  ShowMode(sensor->switchMode);
  // Without notifying: opening the window must not send the flags again.
  if (player) player->SetIsOnWithoutNotify(sensor->detectPlayer);
  if (objects) objects->SetIsOnWithoutNotify(sensor->detectObjects);
  if (environment) environment->SetIsOnWithoutNotify(sensor->detectEnviroment);
  SetupPopupScript::Open(sensor->multiblock());
}

void SensorSetupPopup::OnSliderValueChanged() {
  if (!Slider) return;
  const float v = Slider->value();
  // The sensor gets whole lengths while the text shows the slider's own value: 7.9 is stored as 7
  // and shown as 7.9. A value of 0.4 floors to 0 and is raised to 1.
  if (game::Sensor* s = Live(Sensor))
    s->rayLength = std::clamp(int(std::floor(v)), game::Sensor::kMinRayLength, game::Sensor::kMaxRayLength);
  if (DistanceValueText) DistanceValueText->SetText(FormatNumber(v));
}

void SensorSetupPopup::OnChangeModeClicked() {
  game::Sensor* s = Live(Sensor);
  if (!s) return;
  s->switchMode = !s->switchMode;
  s->hitLatch = false;
  s->Sync();
  ShowMode(s->switchMode);
}

void SensorSetupPopup::TogglePlayer() {
  if (game::Sensor* s = Live(Sensor); s && player) s->SetPlayerCollision(player->isOn());
}

void SensorSetupPopup::ToggleObjects() {
  if (game::Sensor* s = Live(Sensor); s && objects) s->SetObjectsCollision(objects->isOn());
}

void SensorSetupPopup::ToggleEnviroment() {
  if (game::Sensor* s = Live(Sensor); s && environment) s->SetEnviromentCollision(environment->isOn());
}

void SensorSetupPopup::ShowMode(bool switchMode) {
  if (ModeValueText) ModeValueText->SetText(ShellLinks::Localize(switchMode ? "level.senmodes" : "level.senmodeb"));
}

}  // namespace game
