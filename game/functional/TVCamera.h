#pragma once

#include <memory>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/net/RemoteCalls.h"
#include "engine/render/Camera.h"
#include "game/logic/Mechanism.h"

namespace engine {
class RenderTexture;
}

namespace game {

class TV;

// The camera part: while it is on and a screen shows it, its camera draws into a small picture
// that its screens show.
class TVCamera : public Mechanism {
  TINKER_COMPONENT(TVCamera)
 public:
  engine::Ref<engine::Camera> camera;
  bool custom = false;  // the setup window may change the field of view
  std::vector<engine::Ref<TV>> connectedTVs;
  int pictureSize = 256;

  void SetFOV(float value);
  // Shows this camera on the screen, once the world has finished loading.
  void SetTV(TV* screen);
  void DisconnectTV(TV* screen);
  // The picture its screens show; null until a screen asks for it.
  engine::RenderTexture* picture();
  std::shared_ptr<engine::RenderTexture> pictureTexture() const { return picture_; }
  // The camera is on: no input holds it off.
  bool live() const { return !isInputConnected() || isOn(); }
  // The camera draws now: it is on and a screen shows it.
  bool rendering() const;

  void SetupFromSave(const MultiblockSave& save) override;
  void LateUpdate() override;
  void OnDestroy() override;

  void RPCSetFOV(float value);
  static const bool cameraRegistered;

  // The setup window's range for the field of view.
  static constexpr float kMinFov = 1.f;
  static constexpr float kMaxFov = 175.f;

 protected:
  void OnOnAction() override { RefreshScreens(); }
  void OnOffAction() override { RefreshScreens(); }
  // The camera that draws the picture.
  virtual engine::Camera* pictureCamera() { return camera.get(); }
  void RefreshScreens();

 private:
  engine::Routine AttachTV(engine::Ref<TV> screen);
  std::shared_ptr<engine::RenderTexture> picture_;
};

}  // namespace game
