#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

// The air of a map: target fog and ambient colours and a fog density that the render settings
// ease toward every frame, and the collected cameras fitted to that fog (background, far plane).
class AtmosphereController : public engine::Behaviour {
  TINKER_COMPONENT(AtmosphereController)
 public:
  static engine::Ref<AtmosphereController> Instance;

  engine::Color fogColor = engine::Color(0, 0, 0, 0);
  // Lowest brightness of ambient and fog at night.
  float nightLight = 0.5f;
  // When set, the day/night cycle rewrites the brightness of ambientColor every frame.
  bool dynamicAmbient = false;
  engine::Color ambientColor = engine::Color(0, 0, 0, 0);
  // Easing rate per second of real time.
  float lerp = 5.f;

  // 0 and up; the render density is a hundredth of it. A negative value is kept as 0.
  float density();
  void SetDensity(float value);

  // Applies the targets at once.
  void ApplyFog();
  // The far plane that fits a fog density: 1000 for clear air down to 50 in thick fog.
  static float FarClipFor(float density);

  void Awake() override { Instance = this; }
  void Start() override;
  void Update() override;

 private:
  engine::Routine WaitForCameras();
  void FitCameras(bool farPlane);
  float density_ = 3.f;
};

}  // namespace game
