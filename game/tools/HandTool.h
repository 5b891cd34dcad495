#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Object.h"
#include "game/tools/IToolControl.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace game {

class DependencyInjector;

// The base of every tool shown as a model in the player's hand. A plain object made and filled
// by the scene bootstrap; a routine that waits across frames runs on a borrowed component.
class HandTool : public IToolControl {
 public:
  engine::Ref<engine::GameObject> toolObject;
  engine::Ref<engine::Transform> cameraTransform;
  int layerMask = 0;
  // The bootstrap that made the tool; opaque here until the shell's bootstrap exists.
  DependencyInjector* injector = nullptr;
  int32_t equipClip = 0;
  int32_t useClip = 0;
  int32_t secondUseClip = 0;

  // The tool model's shot point and use effect (its IKHelper's), looked up again once the cached
  // object is gone; either may be empty.
  engine::Transform* shotPoint();
  engine::ParticleSystem* useEffect();

  // Slots in the order of the base: Deselect, Init, UpdateControl, Select, Use.
  void Deselect() override;
  virtual void Init() {}
  void UpdateControl() override {}
  void Select() override;
  void Use() override;

 private:
  engine::Ref<engine::Transform> shotPoint_;
  engine::Ref<engine::ParticleSystem> useEffect_;
};

// The charge of the tools that are charged before use, shown on the HUD's force slider: the fill
// is the charge (one second from empty to full), green when empty and red when full.
class ChargeGauge {
 public:
  bool charging = false;
  engine::Ref<engine::CanvasGroup> gaugeGroup;
  engine::RoutineHandle gaugeFadeIn;
  engine::RoutineHandle gaugeFadeOut;
  engine::Ref<engine::Behaviour> routineHost;

  // Part of a charging tool's Select: shows the slider and takes its group and routine host.
  void OnSelect();
  // Press starts a charge, the frame time fills it, release fades the gauge out.
  void OnUpdate(bool pressed, bool released);
  // The same with the player's input: "Action", or the left mouse button on desktop.
  void OnUpdate();
  // Part of a charging tool's Deselect: empties and hides the slider; `charging` stays.
  void OnDeselect();
  // The fill the slider shows (0 without a slider).
  static float Fill();

  void StopGaugeRoutines();
  void ShowGauge();
  void HideGauge();

 private:
  engine::Routine ChargeFadeIn();
  engine::Routine ChargeFadeOut();
};

}  // namespace game
