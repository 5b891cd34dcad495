#pragma once

#include <functional>
#include <optional>
#include <string>

#include "game/persistence/SaveRecords.h"

namespace engine {
class GameObject;
}

namespace engine {
class ConfigurableJoint;
}

namespace game {

class Block;
class MultiBlock;
class Root;

// The world save's calls into parts of the game that arrive later: tank tracks, the held tools, the
// day/night cycle, the scene bootstrap's map and the adverts. Each is empty until its owner
// registers, and an empty link is skipped the way a call to an absent object is. Delete a link in
// the change that builds its owner.
struct SaveLinks {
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

  // The restore side. A world or blueprint is rebuilt without these too: plain parts, colours,
  // grids, GUIDs and joints come back, and what the links would add (wire ends, bearing state, the
  // root calls that also reach the other players in a room) is left out or set directly.

  // Gives the wire end (Connection) under `owner` its saved GUID; false when it has none.
  static std::function<bool(engine::GameObject& owner, const SaveText& guid)> restoreWireEnd;
  // ItemsConnector.CanConnect, then ConnectSynced from one wire end's owner to the other's.
  static std::function<bool(engine::GameObject& from, engine::GameObject& to)> connectWires;
  // The Bearing component under a new bearing object takes the record's GUID (a new one when
  // the text is empty).
  static std::function<void(engine::GameObject& bearingObject, const BearingSave& record)> restoreBearingGuid;
  // The bearing's index, indificator and its two control flags, through its setters.
  static std::function<void(engine::GameObject& bearingObject, const BearingSave& record)> restoreBearingState;
  // Root.SetConnectionSide, Root.SetMultiBlockConnectedTo, Root.SetMultiblockAttachedToBearing,
  // Root.SetJointBySide, Root.AddJoint and Root.SyncJoint: with the link unset the field is set
  // (or the block's own call made) on this machine only.
  static std::function<void(Root& root, Side side)> setConnectionSide;
  static std::function<void(Root& root, MultiBlock& part)> setMultiBlockConnectedTo;
  static std::function<void(Root& root, MultiBlock& part)> setMultiblockAttachedToBearing;
  static std::function<void(Root& root, Block& block, Side side, engine::ConfigurableJoint& joint)> setJointBySide;
  static std::function<void(Root& root, Block& block, engine::ConfigurableJoint& joint)> addJoint;
  static std::function<void(Root& root)> syncJoint;
  // DayNightManager.SetTime, then ToggleDayLock(false) when the day was locked.
  static std::function<void(float time, bool daylock)> restoreDayNight;
  // The scene bootstrap and the day/night manager exist and the inventory is built; the rebuild
  // waits for it. Unset, the scene counts as ready.
  static std::function<bool()> sceneReady;
  // The suspensions, TV walls and other parts that hold back while the world loads: their
  // working-off after the loading flag clears.
  static std::function<void()> afterLoad;

  // Drops every link (tests).
  static void Reset();
};

}  // namespace game
