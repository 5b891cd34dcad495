/*
 * Passes a chosen swatch's colour to a lamp and, each frame, shows the lamp's present colour or
 * closes the window once the lamp is gone.
 */
#include "game/logic/SetupPopupFlashlight.h"

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "game/functional/Flashlight.h"
#include "game/logic/PartLookup.h"
#include "game/shell/Fade.h"

namespace game {

void SetupPopupFlashlight::Open(Flashlight* lamp) {
  if (!lamp) return;
  flashlight = lamp;
  closing_ = false;
  SetupPopupScript::Open(lamp->multiblock());
}

void SetupPopupFlashlight::SetColor(int swatch) {
  if (swatch < 0 || swatch >= int(colors.size()) || !colors[size_t(swatch)]) {
    engine::Debug::LogWarning("[SetupPopupFlashlight]: no swatch " + std::to_string(swatch));
    return;
  }
  Flashlight* lamp = flashlight.get();
  if (!PartLookup::Alive(lamp)) return;
  lamp->SetColor(colors[size_t(swatch)]->color());
  lamp->UpdateLight();
  lamp->Sync();
}

void SetupPopupFlashlight::Update() {
  Flashlight* lamp = flashlight.get();
  if (PartLookup::Alive(lamp)) {
    if (currentColor) currentColor->SetColor(lamp->color);
    return;
  }
  // Update runs every frame and a lost lamp stays lost, so the flag limits this to one close
  // request; Open clears it for the next lamp.
  if (closing_) return;
  closing_ = true;
  if (Fade* f = fade()) f->Close();
}

}  // namespace game
