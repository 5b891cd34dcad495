/*
 * Turns a UTF-8 string into positioned glyph quads. ParseRichText strips the tags and colours the
 * characters, LayoutLines cuts them into lines, Place aligns those lines in the rect and Populate
 * emits the quads. Line indices refer to the stripped characters, so each stage has to work from
 * the same text and rich-text setting. Glyphs are measured at a whole pixel size and scaled back
 * to canvas units with toLocal. Nothing is cached here: each measuring or drawing call parses and
 * lays out the text again.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"

namespace engine {

void Text::Awake() {
  Graphic::Awake();
  if (!font) font = Font::Default();
}

// Covers a label that is measured before Awake or whose font was cleared later.
Font* Text::ResolvedFont() const { return font ? font.get() : Font::Default().get(); }

std::vector<RichChar> Text::ParseRichText(const std::string& utf8, const Color& base, bool rich) {
  std::vector<RichChar> out;
  // With rich text off, tags stay in the output as ordinary characters.
  if (!rich) {
    for (char32_t c : Font::Utf8ToUtf32(utf8)) out.push_back({c, base, false});
    return out;
  }
  // Open colours, innermost last. A closing tag brings back the one around it, so in
  // <color=red>a<color=blue>b</color>c</color> the c is red again.
  std::vector<Color> stack;
  size_t i = 0;
  while (i < utf8.size()) {
    if (utf8[i] == '<') {
      const size_t close = utf8.find('>', i);
      if (close != std::string::npos) {
        const std::string tag = utf8.substr(i + 1, close - i - 1);
        bool known = true;
        if (tag.rfind("color=", 0) == 0) {
          std::string value = tag.substr(6);
          if (value.size() >= 2 && (value.front() == '"' || value.front() == '\''))
            value = value.substr(1, value.size() - 2);
          Color c = stack.empty() ? base : stack.back();
          if (ColorUtility::TryParseHtmlString(value, c)) {
            // The label's alpha scales the tag's, so fading the label fades coloured runs too: 1
            // under a base of 0.5 gives 0.5.
            c.a *= base.a;
            stack.push_back(c);
          } else {
            known = false;
          }
        } else if (tag == "/color") {
          // A closing tag with nothing open is still swallowed, not drawn.
          if (!stack.empty()) stack.pop_back();
        } else if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i" || tag == "/size" ||
                   tag.rfind("size=", 0) == 0) {
        } else {
          known = false;
        }
        // Known tags are skipped without output. Anything else, including a colour that does not
        // parse, falls through and is drawn as written.
        if (known) {
          i = close + 1;
          continue;
        }
      }
    }
    // Searching from i + 1 takes a '<' that opened no known tag into the run, so the loop always
    // moves on. '<' is a single byte in UTF-8, so the cut cannot split a character.
    size_t end = utf8.find('<', i + 1);
    if (end == std::string::npos) end = utf8.size();
    for (char32_t c : Font::Utf8ToUtf32(std::string_view(utf8).substr(i, end - i)))
      out.push_back({c, stack.empty() ? base : stack.back(), !stack.empty()});
    i = end;
  }
  return out;
}

std::vector<RichChar> Text::VisibleCharacters() const { return ParseRichText(text_, color_, supportRichText); }

float Text::LineHeight(float pixelScale) const {
  const int px = std::max(1, static_cast<int>(std::lround(fontSize * pixelScale)));
  return ResolvedFont()->LineHeight(px) / pixelScale * lineSpacing;
}

std::vector<Text::Line> Text::LayoutLines(float width, float pixelScale) const {
  Font* f = ResolvedFont();
  const int px = std::max(1, static_cast<int>(std::lround(fontSize * pixelScale)));
  // Divides by the rounded size, not by pixelScale, to undo exactly what was baked: size 15 at
  // scale 1.5 bakes at 23, giving 15 / 23.
  const float toLocal = fontSize / static_cast<float>(px);
  const auto chars = VisibleCharacters();
  std::u32string plain;
  for (auto& rc : chars) plain += rc.c;
  std::vector<std::pair<size_t, size_t>> ranges;
  if (horizontalOverflow == HorizontalWrapMode::Wrap && width > 0.f) {
    // Wrapping is measured in baked pixels: a width of 200 with size 14 baked at 21 becomes 300.
    ranges = f->WrapRanges(plain, px, width / toLocal);
  } else {
    size_t start = 0;
    // Runs one step past the end to close the last line. "a\n" gives {0,1} and {2,2}, and an empty
    // string gives one empty line.
    for (size_t i = 0; i <= plain.size(); ++i)
      if (i == plain.size() || plain[i] == U'\n') ranges.push_back({start, i}), start = i + 1;
  }
  std::vector<Line> lines;
  for (auto [a, b] : ranges) {
    Line l{a, b, 0.f};
    for (size_t k = a; k < b; ++k) {
      l.width += f->Glyph(plain[k], px).advance;
      // Only pairs within the line are kerned, not the pair across a break.
      if (k + 1 < b) l.width += f->Kerning(plain[k], plain[k + 1], px);
    }
    l.width *= toLocal;
    lines.push_back(l);
  }
  return lines;
}

float Text::preferredWidth() const {
  float w = 0.f;
  // Width 0 turns wrapping off, so only explicit newlines split the text.
  for (auto& l : LayoutLines(0.f, 1.f)) w = std::max(w, l.width);
  return std::ceil(w);
}

float Text::preferredHeight() const {
  RectTransform* rt = rectTransform();
  const float width = rt ? rt->rect().width : 0.f;
  const size_t n = LayoutLines(width, 1.f).size();
  Font* f = ResolvedFont();
  const float lh = LineHeight(1.f);
  // The first line counts from ascent to descent and each further one adds a line height. Descent
  // is negative below the baseline: 3 lines of 20 with ascent 12 and descent -4 give 40 + 16 = 56.
  return std::ceil(lh * (n - 1) + (f->Ascent(fontSize) - f->Descent(fontSize)));
}

Text::Placement Text::Place(float pixelScale) const {
  Placement p;
  RectTransform* rt = rectTransform();
  const Rect r = rt ? rt->rect() : Rect();
  Font* f = ResolvedFont();
  p.px = std::max(1, static_cast<int>(std::lround(fontSize * pixelScale)));
  p.toLocal = fontSize / static_cast<float>(p.px);
  p.lines = LayoutLines(r.width, pixelScale);
  const float ascent = f->Ascent(p.px) * p.toLocal, descent = f->Descent(p.px) * p.toLocal;
  const float lh = LineHeight(pixelScale);
  const float blockH = lh * (p.lines.size() - 1) + ascent - descent;
  // Reads the anchor as a 3x3 grid, row by row from the top left: 5 gives column 2 and row 1, the
  // right edge at middle height.
  const int col = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
  float top = r.yMax();
  // y grows upward, so a block 40 high centred on 50 has its top at 70.
  if (row == 1) top = r.center().y + blockH * 0.5f;
  if (row == 2) top = r.yMin() + blockH;
  p.topY = top - ascent;  // first baseline
  for (auto& l : p.lines) {
    float x = r.xMin();
    if (col == 1) x = r.center().x - l.width * 0.5f;
    if (col == 2) x = r.xMax() - l.width;
    p.lineX.push_back(x);
  }
  return p;
}

Vector2 Text::CharacterPosition(size_t index, float pixelScale) const {
  const Placement p = Place(pixelScale);
  Font* f = ResolvedFont();
  const auto chars = VisibleCharacters();
  const float lh = LineHeight(pixelScale);
  for (size_t li = 0; li < p.lines.size(); ++li) {
    const Line& l = p.lines[li];
    const bool lastLine = li + 1 == p.lines.size();
    // An index equal to the line's end stays on this line, which puts a caret after its last
    // character. An index past the whole text falls to the last line.
    if (index >= l.first && (index <= l.last || lastLine)) {
      float x = p.lineX[li];
      for (size_t k = l.first; k < std::min(index, l.last); ++k) x += f->Glyph(chars[k].c, p.px).advance * p.toLocal;
      return {x, p.topY - lh * li};
    }
    // An index between two lines, on a character that belongs to neither, goes to the right end of
    // the earlier one.
    if (li + 1 < p.lines.size() && index < p.lines[li + 1].first) return {p.lineX[li] + l.width, p.topY - lh * li};
  }
  return {p.lineX.empty() ? 0.f : p.lineX[0], p.topY};
}

void Text::Populate(UIDrawContext& ctx) {
  RectTransform* rt = rectTransform();
  if (!rt || text_.empty()) return;
  Font* f = ResolvedFont();
  const Placement p = Place(ctx.pixelScale);
  const auto chars = VisibleCharacters();
  const auto atlas = f->Atlas(p.px);
  const Rect r = rt->rect();
  const float lh = LineHeight(ctx.pixelScale);
  const float descent = f->Descent(p.px) * p.toLocal;
  for (size_t li = 0; li < p.lines.size(); ++li) {
    const float baseline = p.topY - lh * li;
    // Truncation drops whole lines, from the first whose bottom is over half a unit below the
    // rect. The first line is drawn even if it does not fit.
    if (verticalOverflow == VerticalWrapMode::Truncate && li > 0 && baseline + descent < r.yMin() - 0.5f) break;
    float x = p.lineX[li];
    const Line& l = p.lines[li];
    for (size_t k = l.first; k < l.last; ++k) {
      const GlyphInfo& g = f->Glyph(chars[k].c, p.px);
      // Spaces and glyphs with an empty box add no quad but still move the pen below.
      if (chars[k].c != U' ' && g.x1 > g.x0) {
        const Vector2 pos[4] = {{x + g.x0 * p.toLocal, baseline + g.y0 * p.toLocal},
                                {x + g.x1 * p.toLocal, baseline + g.y0 * p.toLocal},
                                {x + g.x1 * p.toLocal, baseline + g.y1 * p.toLocal},
                                {x + g.x0 * p.toLocal, baseline + g.y1 * p.toLocal}};
        const Vector2 uv[4] = {{g.u0, g.v0}, {g.u1, g.v0}, {g.u1, g.v1}, {g.u0, g.v1}};
        const Color c = FinalColor(ctx, chars[k].color);
        const Color cs[4] = {c, c, c, c};
        AddQuad(ctx, pos, uv, cs, atlas, UIQuadKind::Glyph, chars[k].c);
      }
      x += g.advance * p.toLocal;
      // Has to match the sum in LayoutLines, or centred and right-aligned lines would end off
      // their measured width.
      if (k + 1 < l.last) x += f->Kerning(chars[k].c, chars[k + 1].c, p.px) * p.toLocal;
    }
  }
}

}  // namespace engine
