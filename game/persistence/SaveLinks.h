#pragma once

#include <functional>
#include <optional>
#include <string>

#include "game/persistence/SaveRecords.h"

namespace engine {
class GameObject;
}

namespace game {

class MultiBlock;

// The world save's calls into parts of the game that arrive later: wire ends and bearings (the
// construction core's second part), tank tracks, the held tools, the day/night cycle, the scene
// bootstrap's map and the adverts. Each is empty until its owner registers, and an empty link is
// skipped the way a call to an absent object is. Delete a link in the change that builds its owner.
struct SaveLinks {
  // The record of the wire end (Connection) under `owner`, or nothing when it has none.
  static std::function<std::optional<ConnectionSave>(engine::GameObject& owner)> wireEnd;
  // The Bearing component under a bearing object: GUID, index, indificator, the three control
  // flags, its colour and the wire end under its root object.
  static std::function<void(engine::GameObject& bearingObject, BearingSave& record)> bearingState;
  // The tank track among a part's children, or nothing.
  static std::function<std::optional<TankTrackScriptSave>(MultiBlock& part)> tankTrack;
  // Drops what the controller tool and the gravity tool hold (ControllerTool.Drop,
  // GravityGunTool.Drop) and returns what takes it again (UpdateTarget on each).
  static std::function<std::function<void()>()> releaseHeldTools;
  // The day/night manager's time and whether it stands still; false when the scene has none.
  static std::function<bool(float& time, bool& daylock)> dayNight;
  // DependencyInjector.currentMap: the name of the map's ground object.
  static std::function<std::string()> currentMap;
  // An interstitial advert for a placement.
  static std::function<void(const std::string& placement)> requestInterstitial;

  // Drops every link (tests).
  static void Reset();
};

}  // namespace game
