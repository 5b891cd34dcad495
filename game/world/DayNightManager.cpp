/*
 * Advances the sun angle and derives the clock text, sunlight, ambient, fog and reflections from
 * it. Init samples the scene's colours as the daytime reference, so it has to run before Update's
 * brightness sums mean anything. With an AtmosphereController present, Update writes to its target
 * colours and lets it do the easing; otherwise it sets the render settings directly. In a room,
 * guests ask the master for the time and accept it from nobody else.
 */
#include "game/world/DayNightManager.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkView.h"
#include "game/shell/InterfaceManager.h"
#include "game/world/AtmosphereController.h"
#include "game/world/RenderPipeline.h"

namespace game {

using namespace engine;

Ref<DayNightManager> DayNightManager::Instance;

NetworkView* DayNightManager::View() {
  if (!view_) view_ = GetComponent<NetworkView>();
  return view_.get();
}

NetworkClient* DayNightManager::Client() {
  NetworkView* v = View();
  if (v && v->client()) return v->client();
  return Network::Current();
}

// False outside a room as well as on the master, so neither of them asks for the time.
bool DayNightManager::InRoomAsGuest() {
  NetworkClient* c = Client();
  return c && c->InRoom() && !c->IsMasterClient();
}

void DayNightManager::Init() {
  if (InRoomAsGuest()) GetCurrentTime();
  // Reads whatever the render settings hold at this moment, so the scene's daytime colours must
  // already be in place. Night fog keeps the same hue at 30 percent of the brightness.
  dayAmbient = HSV(RenderSettings::ambientSkyColor);
  dayFog = HSV(RenderSettings::fogColor);
  nightFog = dayFog;
  nightFog.v *= 0.3f;
  inited = true;
  sunLight = sunTransform ? sunTransform->GetComponent<Light>() : nullptr;
  SetSun();
}

void DayNightManager::SetTime(float value) {
  time = value;
  SetSun();
  // A fresh lookup: the world rebuild may call this before the view was first used.
  if (NetworkView* v = GetComponent<NetworkView>()) v->RPC("RPCSyncTime", RpcTarget::OthersBuffered, time);
}

void DayNightManager::ToggleDayLock(Toggle* toggle) {
  if (!toggle) return;
  const bool isOn = toggle->isOn();
  // The room is told first, then the same change is applied here, since the call goes to the
  // others and not to this player.
  if (NetworkView* v = View()) v->RPC("RPCToggleDayLock", RpcTarget::OthersBuffered, isOn);
  ApplyLock(isOn);
}

void DayNightManager::ToggleDayLock(bool isOn) {
  Toggle* hudToggle = nullptr;
  if (InterfaceManager* hud = InterfaceManager::Instance.get()) hudToggle = hud->daynightlock.get();
  if (hudToggle) hudToggle->SetIsOnWithoutNotify(isOn);
  if (NetworkView* v = View()) v->RPC("RPCToggleDayLock", RpcTarget::OthersBuffered, isOn);
  ApplyLock(isOn);
}

// On lets the clock run at one degree per second. Off stops it at 60 degrees, which ClockText
// shows as 11:30.
void DayNightManager::ApplyLock(bool isOn) {
  if (isOn) {
    rotationSpeed = 1.f;
    return;
  }
  rotationSpeed = 0.f;
  time = 60.f;
  SetSun();
}

void DayNightManager::GetCurrentTime() {
  if (NetworkView* v = View()) v->RPC("RPCSendTime", RpcTarget::MasterClient);
}

void DayNightManager::SyncTime() {
  if (NetworkView* v = View()) v->RPC("RPCSyncTime", RpcTarget::OthersBuffered, time);
}

void DayNightManager::SetSun() {
  if (sunTransform) sunTransform->SetEulerAngles(Vector3(time, 0.f, 0.f));
}

std::string DayNightManager::ClockText(float t, float* hoursOut) {
  // Shifts the angle so that 240 degrees is midnight. One subtraction is enough for angles below
  // 360. For 270: 390 becomes 30, 30 / 360 * 23 is about 1.92 hours, and the fraction gives 5 tens
  // of minutes, so the text is 1:50.
  float a = t + 120.f;
  if (a >= 360.f) a -= 360.f;
  const float h = a / 360.f * 23.f;
  if (hoursOut) *hoursOut = h;
  const float whole = std::floor(h);
  const int tens = int(std::floor((h - whole) * 6.f));
  return std::to_string(int(whole)) + ":" + std::to_string(tens) + "0";
}

void DayNightManager::UpdateTime() { OnTimeUpdated.Invoke(ClockText(time, &hours)); }

void DayNightManager::Update() {
  // Without a sun the clock stands still too, and no time event is raised.
  if (!sunTransform) return;
  const float dt = Time::deltaTime();
  time += rotationSpeed * dt;
  if (time >= 360.f) time = 0.f;
  // The sun looks along its forward: pitched by the angle a, forward.y is -sin(a).
  const float sine = -sunTransform->forward().y;
  // Maps the sine from -1..1 to 0..1: with the sun at 90 degrees daylight is 1, at 0 degrees 0.5,
  // at 270 degrees 0. The forward vector still has the angle set before this frame's step, because
  // SetSun runs last.
  daylight = (sine + 1.f) * 0.5f;
  UpdateTime();

  AtmosphereController* atmosphere = AtmosphereController::Instance.get();
  const float night = atmosphere ? atmosphere->nightLight : 0.5f;
  const float ambient = dayAmbient.v * daylight + std::max(0.f, night * (1.f - daylight));

  if (Light* light = sunLight.get()) {
    // At or below the horizon the light fades to 0; above it the target follows daylight up to
    // 0.7. The step is capped at the whole difference, so a long frame cannot overshoot.
    const float target = daylight > 0.5f ? std::min(daylight, 0.7f) : 0.f;
    light->intensity += (target - light->intensity) * std::min(dt, 1.f);
  }

  if (atmosphere) {
    if (RenderPipeline::ambientMode != AmbientMode::Flat) RenderPipeline::ambientMode = AmbientMode::Flat;
    if (atmosphere->dynamicAmbient) {
      HSV c(atmosphere->ambientColor);
      c.v = ambient;
      atmosphere->ambientColor = c.ToColor();
    }
    // The larger of two curves wins, so fog does not drop below the night level. With day fog 0.8,
    // night fog 0.24 and night light 0.5, daylight 0.25 compares 0.2 with 0.375 + 0.06 and takes
    // 0.435.
    const float fog = std::max(dayFog.v * daylight, night * (1.f - daylight) + nightFog.v * daylight);
    HSV c(atmosphere->fogColor);
    c.v = fog;
    atmosphere->fogColor = c.ToColor();
  } else {
    // A scene whose atmosphere is gone: the render settings take the colours straight.
    HSV a = dayAmbient;
    a.v = ambient;
    RenderSettings::ambientSkyColor = a.ToColor();
    HSV f = dayFog;
    f.v = 0.5f * dayFog.v + nightFog.v + 0.5f * dayFog.v * daylight;
    RenderSettings::fogColor = f.ToColor();
  }
  RenderPipeline::reflectionIntensity = daylight;
  SetSun();
}

// Runs on pausing and on resuming alike, because the local clock may have drifted from the
// master's meanwhile.
void DayNightManager::OnApplicationPause(bool) {
  if (InRoomAsGuest()) GetCurrentTime();
}

void DayNightManager::RPCSendTime(const NetMessageInfo&) {
  // Only the master answers; a request that reaches a former master after a switch is left alone.
  NetworkClient* c = Client();
  if (c && c->InRoom() && !c->IsMasterClient()) return;
  SyncTime();
}

void DayNightManager::RPCSyncTime(float value, const NetMessageInfo& info) {
  NetworkClient* c = Client();
  const CurrentRoom* room = c ? c->room() : nullptr;
  // Compared with the master at the time of arrival, so a SetTime call reaches the others only
  // when the master makes it.
  if (!room || info.sender != room->masterClientId) {
    Debug::LogWarning("[DayNightManager]: RPCSyncTime from actor " + std::to_string(info.sender) +
                      ", who is not the master, ignored");
    return;
  }
  // Has to precede the wrap: NaN passes both range comparisons, and fmod of an infinity is NaN.
  if (!std::isfinite(value)) {
    Debug::LogWarning("[DayNightManager]: RPCSyncTime with a time that is not a number dropped");
    return;
  }
  if (value < 0.f || value >= 360.f) {
    // Brings the angle into 0 up to but not including 360: 370 becomes 10 and -30 becomes 330. A
    // tiny negative value can round to exactly 360 after the addition, hence the last check.
    float wrapped = std::fmod(value, 360.f);
    if (wrapped < 0.f) wrapped += 360.f;
    if (wrapped >= 360.f) wrapped = 0.f;
    Debug::LogWarning("[DayNightManager]: RPCSyncTime time " + std::to_string(value) + " wrapped to " +
                      std::to_string(wrapped));
    value = wrapped;
  }
  time = value;
  SetSun();
}

void DayNightManager::RPCToggleDayLock(bool isOn) { ApplyLock(isOn); }

}  // namespace game
