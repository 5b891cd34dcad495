#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/net/RemoteCalls.h"

namespace engine {
class RenderComponent;
}

namespace game {

// The paintable colour of a part: the colour it shows and the colour its template gave it.
class Colorful : public engine::Behaviour {
  TINKER_COMPONENT(Colorful)
 public:
  struct ColorfulRenderer {
    engine::Ref<engine::RenderComponent> renderer;
    int materialIndex = 0;
  };

  engine::Color baseColor = engine::Color(0, 0, 0, 0);
  // Template value: the renderers and material slots painting tints; entry 0 gives the base colour.
  std::vector<ColorfulRenderer> colorfulRenderers;

  engine::Color color() const { return color_; }
  // Captures the base colour first while it is unset; writes no material.
  void SetColorValue(const engine::Color& c);
  // Paints every listed slot; with sync, in a room, the other players get it (only the latest
  // colour stays in the room's cache).
  void SetColor(const engine::Color& c, bool sync);
  void RPCSetColor(float r, float g, float b, float a);

  void Start() override;

  static inline const bool rpcRegistered =
      engine::RemoteCalls::Register<Colorful, void(float, float, float, float)>("RPCSetColor", &Colorful::RPCSetColor);

 private:
  // The main colour of entry 0's slot; transparent black when there is none.
  engine::Color ReferenceColor() const;
  engine::Color color_ = engine::Color(0, 0, 0, 0);
};

}  // namespace game
