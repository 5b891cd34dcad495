#include "game/construction/Point.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <sstream>

#include "engine/core/Log.h"

namespace game {

namespace {
float Whole(float v) { return std::nearbyint(v); }  // the default rounding mode is half to even

bool ReadFloat(const std::string& text, size_t from, size_t to, float& out) {
  std::string part = text.substr(from, to - from);
  if (part.empty()) return false;
  const char* begin = part.data();
  const char* end = begin + part.size();
  auto [ptr, ec] = std::from_chars(begin, end, out);
  return ec == std::errc() && ptr == end && std::isfinite(out);
}

std::string FloatText(float v) {
  if (v == 0.f) return "0";  // negative zero prints as 0 as well
  std::ostringstream s;
  s << v;
  return s.str();
}
}  // namespace

Point::Point(float x, float y, float z) : X(Whole(x)), Y(Whole(y)), Z(Whole(z)) {}

std::optional<Point> Point::Parse(const std::string& text) {
  auto reject = [&text]() -> std::optional<Point> {
    // Texts come from files and peers: show only the start of one.
    engine::Debug::LogWarning("[Point]: not a grid point: \"" + text.substr(0, 64) + "\"");
    return std::nullopt;
  };
  const size_t a = text.find('~');
  if (a == std::string::npos) return reject();
  const size_t b = text.find('~', a + 1);
  if (b == std::string::npos) return reject();
  size_t c = text.find('~', b + 1);
  if (c == std::string::npos) c = text.size();
  Point p;
  if (!ReadFloat(text, 0, a, p.X) || !ReadFloat(text, a + 1, b, p.Y) || !ReadFloat(text, b + 1, c, p.Z))
    return reject();
  return p;
}

std::optional<Point> Point::FromVector(const engine::Vector3& v) {
  if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return std::nullopt;
  return Point(v);
}

std::string Point::ToString() const { return FloatText(X) + "~" + FloatText(Y) + "~" + FloatText(Z); }

std::size_t PointHash::operator()(const Point& p) const noexcept {
  // +0.f turns a negative zero into zero, so equal Points hash alike.
  const std::hash<float> h;
  std::size_t seed = h(p.X + 0.f);
  seed ^= h(p.Y + 0.f) + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
  seed ^= h(p.Z + 0.f) + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
  return seed;
}

}  // namespace game
