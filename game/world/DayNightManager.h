#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Transform.h"
#include "engine/net/RemoteCalls.h"
#include "engine/render/Light.h"
#include "engine/ui/Toggle.h"
#include "game/shell/HSV.h"

namespace engine {
class NetworkClient;
class NetworkView;
}  // namespace engine

namespace game {

// The day and night of a game scene: the sun turns about its horizontal axis, `time` is its angle
// in degrees, and the light, ambient, fog and reflections follow the daylight it gives. Time and
// the day lock are shared in a room by three calls; each player advances the clock alone.
class DayNightManager : public engine::Behaviour {
  TINKER_COMPONENT(DayNightManager)
 public:
  // Raised every frame with the clock text; the HUD shows it.
  engine::Event<std::string> OnTimeUpdated;
  static engine::Ref<DayNightManager> Instance;

  float rotationSpeed = 1.f;
  float time = 0.f;
  float hours = 0.f;
  engine::Ref<engine::Transform> sunTransform;
  float daylight = 0.5f;
  engine::Ref<engine::Light> sunLight;
  HSV dayAmbient;
  HSV dayFog;
  HSV nightFog;
  bool inited = false;

  void Init();
  void SetTime(float value);
  // The HUD's toggle: tells the room, then runs (on) or locks the day at 60 degrees (off).
  void ToggleDayLock(engine::Toggle* toggle);
  // Also moves the HUD's toggle, without its change event.
  void ToggleDayLock(bool isOn);
  void GetCurrentTime();
  void SyncTime();
  void SetSun();
  void UpdateTime();

  // The clock text of a sun angle: a turn is 23 hours, from 7:40 at 0 degrees; minutes end in 0.
  static std::string ClockText(float time, float* hoursOut = nullptr);

  void RPCSendTime(const engine::NetMessageInfo& info);
  void RPCSyncTime(float value, const engine::NetMessageInfo& info);
  void RPCToggleDayLock(bool isOn);
  static inline const bool rpcRegistered =
      engine::RemoteCalls::Register<DayNightManager, void(const engine::NetMessageInfo&)>(
          "RPCSendTime", &DayNightManager::RPCSendTime) &&
      engine::RemoteCalls::Register<DayNightManager, void(float, const engine::NetMessageInfo&)>(
          "RPCSyncTime", &DayNightManager::RPCSyncTime) &&
      engine::RemoteCalls::Register<DayNightManager, void(bool)>("RPCToggleDayLock",
                                                                 &DayNightManager::RPCToggleDayLock);

  void Awake() override { Instance = this; }
  void Update() override;
  void OnApplicationPause(bool paused) override;

 private:
  void ApplyLock(bool isOn);
  engine::NetworkView* View();
  // The client of this scene's view, or the game's client.
  engine::NetworkClient* Client();
  bool InRoomAsGuest();
  engine::Ref<engine::NetworkView> view_;
};

}  // namespace game
