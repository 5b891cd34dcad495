/*
 * Scrolls a long text through a fixed window. SetText cuts it into UTF-8 characters, Update
 * advances the offset by time and Show rebuilds the visible slice, or shows the whole text when it
 * fits.
 */
#include "game/functional/RunningText.h"

#include <cmath>

#include "engine/core/Time.h"

namespace game {

namespace {
constexpr int kGap = 3;  // blanks between the end of the text and its next start
}

void RunningText::SetText(const std::string& text) {
  text_ = text;
  characters_.clear();
  for (size_t i = 0; i < text.size();) {
    // Bytes of the form 10xxxxxx continue a character, so the window never cuts one in half.
    size_t n = 1;
    while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
    characters_.push_back(text.substr(i, n));
    i += n;
  }
  offset_ = 0.f;
  Show();
}

void RunningText::Update() {
  if (int(characters_.size()) <= visibleCharacters || !std::isfinite(speed)) return;
  const float cycle = float(characters_.size() + kGap);
  offset_ = std::fmod(offset_ + speed * engine::Time::deltaTime(), cycle);
  // fmod keeps the sign, so a negative speed needs this to wrap.
  if (offset_ < 0.f) offset_ += cycle;
  Show();
}

void RunningText::Show() {
  engine::TextMesh* mesh = textMesh.get();
  if (!mesh) return;
  const int count = int(characters_.size());
  if (count <= visibleCharacters) {
    mesh->text = text_;
    return;
  }
  const int cycle = count + kGap;
  // With 20 characters, a window of 16 and offset 21, the cycle is 23: two blanks, then characters
  // 0 to 13.
  const int first = int(offset_) % cycle;
  std::string window;
  for (int k = 0; k < visibleCharacters; ++k) {
    const int at = (first + k) % cycle;
    window += at < count ? characters_[size_t(at)] : std::string(" ");
  }
  mesh->text = window;
}

}  // namespace game
