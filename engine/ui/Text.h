#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/TextAnchor.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

// One visible character with its colour after rich-text tags are applied.
struct RichChar {
  char32_t c;
  Color color;
  bool tinted;  // inside a colour tag
};

// A label. With rich text on, <color=#RRGGBB[AA]> or <color=name> ... </color> colour a run;
// <b>, <i> and <size=n> are accepted and drawn plainly.
class Text final : public Graphic {
  TINKER_COMPONENT(Text)
 public:
  std::shared_ptr<Font> font;
  const std::string& text() const { return text_; }
  void SetText(std::string t) { text_ = std::move(t); }
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  bool supportRichText = true;
  float lineSpacing = 1.f;

  void Awake() override;
  void Populate(UIDrawContext& ctx) override;
  float preferredWidth() const override;
  float preferredHeight() const override;

  // The characters that are drawn, tags removed.
  std::vector<RichChar> VisibleCharacters() const;
  static std::vector<RichChar> ParseRichText(const std::string& utf8, const Color& base, bool rich);

  struct Line {
    size_t first = 0, last = 0;  // indices into VisibleCharacters()
    float width = 0.f;
  };
  // Lines for a width (canvas units); `pixelScale` picks the baked size.
  std::vector<Line> LayoutLines(float width, float pixelScale) const;
  // The pen position (canvas units, element space) before the visible character `index`, for carets.
  Vector2 CharacterPosition(size_t index, float pixelScale) const;
  float LineHeight(float pixelScale) const;

 private:
  Font* ResolvedFont() const;
  struct Placement {
    std::vector<Line> lines;
    std::vector<float> lineX;
    float topY = 0.f;
    int px = 1;
    float toLocal = 1.f;
  };
  Placement Place(float pixelScale) const;

  std::string text_;
};

}  // namespace engine
