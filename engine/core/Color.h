#pragma once

#include <cstdint>
#include <string>

namespace engine {

// Linear RGBA with components usually in [0, 1]; values above 1 are allowed for HDR.
struct Color {
  float r = 0.f, g = 0.f, b = 0.f, a = 0.f;

  constexpr Color() = default;
  constexpr Color(float r, float g, float b, float a = 1.f) : r(r), g(g), b(b), a(a) {}

  static const Color white, black, red, green, blue, yellow, cyan, magenta, gray, grey, clear;

  // Perceived brightness (Rec. 601 luma weights).
  float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
  float maxColorComponent() const;

  static Color Lerp(const Color& a, const Color& b, float t);
  static Color LerpUnclamped(const Color& a, const Color& b, float t);
  // h, s and v come back in [0, 1] for colours in [0, 1]; v may exceed 1 for HDR colours.
  static void RGBToHSV(const Color& color, float& h, float& s, float& v);
  // hdr = false clamps the result to [0, 1]; alpha is 1.
  static Color HSVToRGB(float h, float s, float v, bool hdr = true);
};

constexpr Color operator+(const Color& a, const Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
constexpr Color operator-(const Color& a, const Color& b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
constexpr Color operator*(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
constexpr Color operator*(const Color& c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
constexpr Color operator*(float s, const Color& c) { return c * s; }
constexpr Color operator/(const Color& c, float s) { return {c.r / s, c.g / s, c.b / s, c.a / s}; }
// Same tolerance as vectors: squared distance below 1e-10.
bool operator==(const Color& a, const Color& b);
inline bool operator!=(const Color& a, const Color& b) { return !(a == b); }

// 8 bits a channel, as stored in textures and files.
struct Color32 {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;

  constexpr Color32() = default;
  constexpr Color32(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) : r(r), g(g), b(b), a(a) {}
  // Clamps to [0, 1] and rounds to the nearest of the 256 steps.
  Color32(const Color& color);
  operator Color() const { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }
};

constexpr bool operator==(const Color32& a, const Color32& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
constexpr bool operator!=(const Color32& a, const Color32& b) { return !(a == b); }

struct ColorUtility {
  // Upper-case hex without '#': "RRGGBB" and "RRGGBBAA".
  static std::string ToHtmlStringRGB(const Color& color);
  static std::string ToHtmlStringRGBA(const Color& color);
  // "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a colour name, in any case. On failure returns
  // false and leaves color as it was.
  static bool TryParseHtmlString(const std::string& text, Color& color);
};

}  // namespace engine
