#include "game/persistence/SaveLinks.h"

namespace game {

std::function<std::optional<TankTrackScriptSave>(MultiBlock&)> SaveLinks::tankTrack;
std::function<std::function<void()>()> SaveLinks::releaseHeldTools;
std::function<bool(float&, bool&)> SaveLinks::dayNight;
std::function<std::string()> SaveLinks::currentMap;
std::function<void(const std::string&)> SaveLinks::requestInterstitial;
std::function<bool(engine::GameObject&, const SaveText&)> SaveLinks::restoreWireEnd;
std::function<bool(engine::GameObject&, engine::GameObject&)> SaveLinks::connectWires;
std::function<void(engine::GameObject&, const BearingSave&)> SaveLinks::restoreBearingGuid;
std::function<void(engine::GameObject&, const BearingSave&)> SaveLinks::restoreBearingState;
std::function<void(Root&, Side)> SaveLinks::setConnectionSide;
std::function<void(Root&, MultiBlock&)> SaveLinks::setMultiBlockConnectedTo;
std::function<void(Root&, MultiBlock&)> SaveLinks::setMultiblockAttachedToBearing;
std::function<void(Root&, Block&, Side, engine::ConfigurableJoint&)> SaveLinks::setJointBySide;
std::function<void(Root&, Block&, engine::ConfigurableJoint&)> SaveLinks::addJoint;
std::function<void(Root&)> SaveLinks::syncJoint;
std::function<void(float, bool)> SaveLinks::restoreDayNight;
std::function<bool()> SaveLinks::sceneReady;
std::function<void()> SaveLinks::afterLoad;

void SaveLinks::Reset() {
  tankTrack = {};
  releaseHeldTools = {};
  dayNight = {};
  currentMap = {};
  requestInterstitial = {};
  restoreWireEnd = {};
  connectWires = {};
  restoreBearingGuid = {};
  restoreBearingState = {};
  setConnectionSide = {};
  setMultiBlockConnectedTo = {};
  setMultiblockAttachedToBearing = {};
  setJointBySide = {};
  addJoint = {};
  syncJoint = {};
  restoreDayNight = {};
  sceneReady = {};
  afterLoad = {};
}

}  // namespace game
