#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/TextMesh.h"

namespace game {

// A sign's scrolling line: text longer than the window runs through it at `speed` characters a
// second, repeating with a gap; shorter text stands still.
class RunningText : public engine::Behaviour {
  TINKER_COMPONENT(RunningText)
 public:
  engine::Ref<engine::TextMesh> textMesh;
  int visibleCharacters = 16;
  float speed = 1.f;

  void SetText(const std::string& text);
  const std::string& text() const { return text_; }
  void Update() override;

 private:
  void Show();
  std::string text_;
  std::vector<std::string> characters_;  // the text and its gap, one code point each
  float offset_ = 0.f;
};

}  // namespace game
