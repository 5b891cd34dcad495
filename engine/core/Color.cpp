/*
 * Converts colours between floats, bytes, HSV and HTML text. Text output passes through Color32,
 * so clamping and rounding happen in ToByte before any digit is written. Parsing goes the other
 * way, through ParseHex after a '#' or through the name table otherwise, and assigns the result
 * only on success. Hue is a fraction of a full turn in both HSV directions.
 */
#include "engine/core/Color.h"

#include <cctype>
#include <cmath>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

// Constant initialisation makes these usable from the initialisers of other static objects,
// whatever the order of the files.
constinit const Color Color::white{1.f, 1.f, 1.f, 1.f};
constinit const Color Color::black{0.f, 0.f, 0.f, 1.f};
constinit const Color Color::red{1.f, 0.f, 0.f, 1.f};
constinit const Color Color::green{0.f, 1.f, 0.f, 1.f};
constinit const Color Color::blue{0.f, 0.f, 1.f, 1.f};
// The engines' traditional yellow is a little warm, not pure (1, 1, 0); content was tuned to it.
constinit const Color Color::yellow{1.f, 235.f / 255.f, 4.f / 255.f, 1.f};
constinit const Color Color::cyan{0.f, 1.f, 1.f, 1.f};
constinit const Color Color::magenta{1.f, 0.f, 1.f, 1.f};
constinit const Color Color::gray{0.5f, 0.5f, 0.5f, 1.f};
constinit const Color Color::grey{0.5f, 0.5f, 0.5f, 1.f};
constinit const Color Color::clear{0.f, 0.f, 0.f, 0.f};

namespace {

// Names must be stored in lower case, because the lookup lowers the input and then compares
// exactly.
struct NamedColor {
  std::string_view name;
  Color32 value;
};

// These follow the HTML names, not the constants above: "green" is (0, 128, 0) while Color::green
// is full green, which is called "lime" here. "yellow" differs from Color::yellow too.
constexpr NamedColor kNamedColors[] = {
    {"red", {255, 0, 0}},           {"cyan", {0, 255, 255}},    {"blue", {0, 0, 255}},       {"darkblue", {0, 0, 160}},
    {"lightblue", {173, 216, 230}}, {"purple", {128, 0, 128}},  {"yellow", {255, 255, 0}},   {"lime", {0, 255, 0}},
    {"fuchsia", {255, 0, 255}},     {"white", {255, 255, 255}}, {"silver", {192, 192, 192}}, {"grey", {128, 128, 128}},
    {"black", {0, 0, 0}},           {"orange", {255, 165, 0}},  {"brown", {165, 42, 42}},    {"maroon", {128, 0, 0}},
    {"green", {0, 128, 0}},         {"olive", {128, 128, 0}},   {"navy", {0, 0, 128}},       {"teal", {0, 128, 128}},
    {"aqua", {0, 255, 255}},        {"magenta", {255, 0, 255}},
};

std::uint8_t ToByte(float value) {
  // NaN and negatives give 0; the comparison is written so NaN fails it.
  if (!(value > 0.f)) return 0;
  // Large values and infinity stop here, so the rounding below only sees numbers between 0 and 1;
  // 0.25 becomes 63.75 and then 64.
  if (value >= 1.f) return 255;
  return static_cast<std::uint8_t>(Mathf::RoundToInt(value * 255.f));
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void AppendHex(std::string& out, std::uint8_t value) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  out += kDigits[value >> 4];
  out += kDigits[value & 0x0F];
}

// Accepts 3, 4, 6 or 8 digits, with alpha at 255 when it is not given. A short digit is doubled,
// so "F80" reads as FF 88 00, or (255, 136, 0). out is written only once every digit has proved
// valid.
bool ParseHex(std::string_view digits, Color32& out) {
  std::uint8_t channels[4] = {0, 0, 0, 255};
  bool shortForm = digits.size() == 3 || digits.size() == 4;
  bool longForm = digits.size() == 6 || digits.size() == 8;
  if (!shortForm && !longForm) return false;
  size_t step = shortForm ? 1 : 2;
  for (size_t channel = 0; channel * step < digits.size(); ++channel) {
    int high = HexValue(digits[channel * step]);
    int low = shortForm ? high : HexValue(digits[channel * step + 1]);
    if (high < 0 || low < 0) return false;
    channels[channel] = static_cast<std::uint8_t>(high * 16 + low);
  }
  out = Color32(channels[0], channels[1], channels[2], channels[3]);
  return true;
}

}  // namespace

float Color::maxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }

Color Color::Lerp(const Color& a, const Color& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

// Alpha is blended like the other channels, and t outside [0, 1] extrapolates: t = 2 lands as far
// beyond b as b is from a.
Color Color::LerpUnclamped(const Color& a, const Color& b, float t) { return a + (b - a) * t; }

void Color::RGBToHSV(const Color& color, float& h, float& s, float& v) {
  float max = Mathf::Max({color.r, color.g, color.b});
  float min = Mathf::Min({color.r, color.g, color.b});
  float delta = max - min;
  v = max;
  s = max > 0.f ? delta / max : 0.f;
  // Greys and black have no hue; 0 is reported, and the division by delta is avoided.
  if (delta <= 0.f) {
    h = 0.f;
    return;
  }
  // The largest channel picks the third of the colour wheel, and the other two give the offset in
  // it. For (0, 0.5, 1) blue is largest: (0 - 0.5) / 1 + 4 = 3.5, so h is about 0.583.
  float sector;
  if (max == color.r)
    sector = (color.g - color.b) / delta;
  else if (max == color.g)
    sector = (color.b - color.r) / delta + 2.f;
  else
    sector = (color.r - color.g) / delta + 4.f;
  h = sector / 6.f;
  // Reds leaning to blue come out negative: (1, 0, 0.5) gives -0.083, which wraps to 0.917.
  if (h < 0.f) h += 1.f;
  // Adding 1 to a tiny negative hue can round to exactly 1, which has to read as 0.
  if (h >= 1.f) h -= 1.f;
}

Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
  // A hue, saturation or value that is not a number reads as 0: casting NaN to an index is undefined.
  if (!std::isfinite(h)) h = 0.f;
  if (std::isnan(s)) s = 0.f;
  if (std::isnan(v)) v = 0.f;
  float sector = Mathf::Repeat(h, 1.f) * 6.f;
  // Guards the cast below in case rounding brings the wrapped hue up to a full 6.
  if (!(sector >= 0.f && sector < 6.f)) sector = 0.f;
  // index picks the sixth of the wheel and f the position inside it; p is the lowest channel, q
  // falls and t rises across the sector. Hue 0.25 with s = v = 1 gives sector 1.5, so index 1, f =
  // 0.5 and the colour (0.5, 1, 0).
  int index = static_cast<int>(sector) % 6;
  float f = sector - static_cast<float>(static_cast<int>(sector));
  float p = v * (1.f - s);
  float q = v * (1.f - s * f);
  float t = v * (1.f - s * (1.f - f));
  Color result;
  switch (index) {
    case 0:
      result = {v, t, p};
      break;
    case 1:
      result = {q, v, p};
      break;
    case 2:
      result = {p, v, t};
      break;
    case 3:
      result = {p, q, v};
      break;
    case 4:
      result = {t, p, v};
      break;
    default:
      result = {v, p, q};
      break;
  }
  if (!hdr) {
    result.r = Mathf::Clamp01(result.r);
    result.g = Mathf::Clamp01(result.g);
    result.b = Mathf::Clamp01(result.b);
  }
  return result;
}

bool operator==(const Color& a, const Color& b) {
  // Because of the tolerance, a == b and b == c do not imply a == c, so this cannot back a hash or
  // an ordering. A NaN channel makes a colour unequal even to itself.
  float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
  return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

Color32::Color32(const Color& color) : r(ToByte(color.r)), g(ToByte(color.g)), b(ToByte(color.b)), a(ToByte(color.a)) {}

std::string ColorUtility::ToHtmlStringRGB(const Color& color) {
  // HDR values lose their excess here: (2, 0.25, 0) is written as "FF4000".
  Color32 c = color;
  std::string out;
  AppendHex(out, c.r);
  AppendHex(out, c.g);
  AppendHex(out, c.b);
  return out;
}

std::string ColorUtility::ToHtmlStringRGBA(const Color& color) {
  std::string out = ToHtmlStringRGB(color);
  AppendHex(out, Color32(color).a);
  return out;
}

bool ColorUtility::TryParseHtmlString(const std::string& text, Color& color) {
  Color32 parsed;
  if (!text.empty() && text[0] == '#') {
    // A lone "#" leaves no digits, which ParseHex refuses by length.
    if (!ParseHex(std::string_view(text).substr(1), parsed)) return false;
    color = parsed;
    return true;
  }
  std::string lower;
  // std::tolower is undefined for negative values, so bytes above 127 go through unsigned char
  // first.
  for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const NamedColor& named : kNamedColors) {
    if (named.name == lower) {
      color = named.value;
      return true;
    }
  }
  return false;
}

}  // namespace engine
