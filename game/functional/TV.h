#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/net/RemoteCalls.h"
#include "engine/render/MeshRenderer.h"
#include "game/logic/Mechanism.h"

namespace game {

class TVCamera;

// A screen. It shows the picture of the camera wired to it, or black. A separable screen can be
// stretched over an area, and neighbouring screens can be joined into one wall that shows one
// picture across all of them.
class TV : public Mechanism {
  TINKER_COMPONENT(TV)
 public:
  struct JoinedScreen {
    engine::Vector3 position;  // where the joined screen stood when it joined
    engine::Ref<TV> tv;
  };

  bool canSeperate = false;
  bool connectedToCamera = false;  // a camera shows on it; the wire rule sets and clears it
  engine::Ref<engine::Transform> screen;
  engine::Ref<engine::MeshRenderer> screenRenderer;
  engine::Ref<engine::Transform> wirePoint;  // follows the screen's centre
  engine::Vector3 scale = engine::Vector3::one;
  std::vector<JoinedScreen> connectedTVs;
  std::vector<std::string> connectedTVsGuid;

  // A new random id when read while empty.
  const std::string& GUID();
  void SetGUID(const std::string& value) { guid_ = value; }

  // Stretches the screen over scale.x by scale.y cells from its corner cell.
  void SetSize(const engine::Vector3& value);
  // Joins the other screen into this one's wall.
  void ConnectTVs(TV* other);
  // Leaves the wall this screen was joined into.
  void Disconnect();
  // Shows the picture of `source` (true) or black (false).
  void Turn(bool on, TVCamera* source = nullptr);
  TVCamera* source() const;
  TV* wall() const { return wall_.get(); }
  bool showsPicture() const { return showing_; }

  // Joins the walls named by each screen's connectedTVsGuid, after a world or a blueprint is built.
  static void UpdateTVs(const std::vector<TV*>& screens);

  void SetupFromSave(const MultiblockSave& save) override;
  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

  void RPCSetSize(const engine::Vector3& value);
  void RPCConnectTVs(int viewId);
  void RPCDisconnectTV();
  static const bool tvRegistered;

  // The largest area a screen is stretched over, in cells.
  static constexpr float kMaxCells = 32.f;

 protected:
  void OnOnAction() override { Refresh(); }
  void OnOffAction() override { Refresh(); }

 private:
  friend class TVCamera;
  void Refresh();
  void ShowPicture(TVCamera* camera, const engine::Vector2& uvScale, const engine::Vector2& uvOffset);
  void ShowBlack();
  void Join(TV* other);
  void Leave();
  bool Send();

  std::string guid_;
  engine::Ref<TVCamera> source_;
  engine::Ref<TV> wall_;
  bool turned_ = false;
  bool showing_ = false;
  engine::Vector3 baseScale_ = engine::Vector3::one;
  engine::Vector3 basePosition_;
  engine::Vector3 wireBase_;
};

}  // namespace game
