#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/net/RemoteCalls.h"
#include "engine/render/TextMesh.h"
#include "game/functional/RunningText.h"
#include "game/logic/Mechanism.h"

namespace game {

// A sign that shows a line of text, scrolling when the template gives it a running text. Wired
// to an input, it shows the text only while it is on.
class TextSign : public Mechanism {
  TINKER_COMPONENT(TextSign)
 public:
  std::string text;
  float speed = 1.f;
  engine::Color color = engine::Color::white;
  bool advaced = false;  // the setup window offers speed and colour
  engine::Ref<engine::TextMesh> textMesh;
  engine::Ref<RunningText> runningText;

  // Shows `text` (cleaned and capped) and tells the other players.
  void UpdateText();
  void SetSpeed(float value);
  // The sign stores its colour opaque; the text takes the colour as given.
  void SetColor(const engine::Color& value);
  void SetupFromSave(const MultiblockSave& save) override;
  // What the sign shows now.
  const std::string& shownText() const { return shown_; }

  void RPCUpdateText(const std::string& value);
  void RPCSetSpeed(float value);
  void RPCSetColor(float r, float g, float b, float a);
  static const bool signRegistered;

  // The speed range of the setup window; a peer's value outside it is dropped.
  static constexpr float kMinSpeed = 0.f;
  static constexpr float kMaxSpeed = 20.f;

 protected:
  void OnOnAction() override { Show(); }
  void OnOffAction() override { Show(); }
  void OnDisconnected() override;

 private:
  void Show();
  bool Send();
  std::string shown_;
};

}  // namespace game
