#pragma once

#include "engine/core/Color.h"
#include "engine/net/RemoteCalls.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/logic/Mechanism.h"

namespace game {

// The lamp: a light in the lamp's colour and a glowing lens while it is on.
class Flashlight : public Mechanism {
  TINKER_COMPONENT(Flashlight)
 public:
  engine::Color color = engine::Color::white;
  engine::Ref<engine::Light> light;
  engine::Ref<engine::MeshRenderer> glow;  // its material's emission follows the light

  // Stores the colour and colours the light; the lens glows in it only while the lamp is on.
  void SetColor(const engine::Color& value);
  // Re-applies the stored state to the light and the lens.
  void UpdateLight() { RunHook(isOn()); }
  // The colour and the state in one call.
  void Sync() override;
  void SetupFromSave(const MultiblockSave& save) override;
  bool lit() const { return lit_; }

  void RPCSyncFlashlight(float r, float g, float b, bool on);
  static const bool flashlightRegistered;

 protected:
  void OnOnAction() override;
  void OnOffAction() override;

 private:
  void SetGlow(const engine::Color& emission);
  bool lit_ = false;
};

}  // namespace game
