#pragma once

#include "engine/net/RemoteCalls.h"
#include "engine/render/LineRenderer.h"
#include "game/functional/Cannon.h"

namespace game {

// A cannon with a beam of a set length instead of a shot: while it is on, whatever part the beam
// touches is taken out, one physics step at a time.
class PlasmaGun : public Cannon {
  TINKER_COMPONENT(PlasmaGun)
 public:
  float length = 1.f;  // the beam's reach, never below 1
  engine::Ref<engine::LineRenderer> beam;

  // The beam length, raised to 1 when below; other players get it too.
  void SetLenght(float value);
  void SetupFromSave(const MultiblockSave& save) override;
  void Start() override;
  void FixedUpdate() override;

  void RPCSetLenght(float value);
  static const bool plasmaRegistered;

  // The range of the setup window's slider; a peer's value outside it is dropped.
  static constexpr float kMinLength = 1.f;
  static constexpr float kMaxLength = 10.f;

 protected:
  void OnOnAction() override { ShowBeam(); }
  void OnOffAction() override { ShowBeam(); }

 private:
  void ShowBeam();
};

}  // namespace game
