/*
 * Draws random numbers, vectors, rotations, colours and ids from two separate sources. The Random
 * methods share one Mersenne Twister behind a mutex, and the helpers that take an engine expect
 * the caller to hold that lock. How many draws a call takes is part of what a seed replays, so
 * adding, dropping or reordering draws changes later results. Guid::NewGuid uses a 64-bit engine
 * per thread instead, which InitState does not touch.
 */
#include "engine/core/Random.h"

#include <cstring>
#include <mutex>
#include <random>

namespace engine {

namespace {

struct SharedGenerator {
  std::mutex mutex;
  std::mt19937 engine{std::random_device{}()};
};

SharedGenerator& Shared() {
  // Built on first use, which C++ makes thread-safe, and seeded from the system until InitState
  // reseeds it.
  static SharedGenerator shared;
  return shared;
}

// Our own mapping from raw 32-bit draws, because std distributions differ between standard
// libraries and a seed must give the same game everywhere.
float Inclusive01(std::mt19937& engine) { return static_cast<float>(engine() / 4294967295.0); }

// The top 24 bits fit a float exactly, so the largest result is 16777215/16777216 and rounding
// cannot lift it to 1.
float Exclusive01(std::mt19937& engine) { return static_cast<float>(engine() >> 8) * (1.f / 16777216.f); }

float Signed11(std::mt19937& engine) { return Inclusive01(engine) * 2.f - 1.f; }

Vector3 InsideUnitSphere(std::mt19937& engine) {
  // Rejection keeps the distribution uniform; on average fewer than two tries.
  while (true) {
    // Separate statements: the compiler may evaluate arguments in any order, and a seed must replay.
    float x = Signed11(engine);
    float y = Signed11(engine);
    float z = Signed11(engine);
    if (x * x + y * y + z * z <= 1.f) return {x, y, z};
  }
}

std::mt19937_64& GuidEngine() {
  thread_local std::mt19937_64 engine = [] {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device(), device(), device(), device(), device()};
    return std::mt19937_64(seed);
  }();
  return engine;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsHyphenPosition(size_t index) { return index == 8 || index == 13 || index == 18 || index == 23; }

}  // namespace

void Random::InitState(int seed) {
  SharedGenerator& shared = Shared();
  std::lock_guard lock(shared.mutex);
  shared.engine.seed(static_cast<std::uint32_t>(seed));
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Subtracting in 64 bits avoids int overflow; the widest span, 4294967295, still fits 32
  // unsigned bits.
  auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
  SharedGenerator& shared = Shared();
  std::lock_guard lock(shared.mutex);
  // Multiply-and-shift with rejection of the few biased low products.
  std::uint64_t product = static_cast<std::uint64_t>(shared.engine()) * span;
  auto low = static_cast<std::uint32_t>(product);
  // For min -5 and max 5 the span is 10 and the threshold is 4294967286 % 10 = 6, so a low half of
  // 0 to 5 is drawn again. The high half is 0 to 9, giving -5 to 4. The threshold is below span,
  // so this test skips the division when low is large enough.
  if (low < span) {
    std::uint32_t threshold = (0u - span) % span;
    while (low < threshold) {
      product = static_cast<std::uint64_t>(shared.engine()) * span;
      low = static_cast<std::uint32_t>(product);
    }
  }
  return static_cast<int>(min + static_cast<std::int64_t>(product >> 32));
}

float Random::Range(float min, float max) {
  SharedGenerator& shared = Shared();
  std::lock_guard lock(shared.mutex);
  // In double, u = 0 and u = 1 land exactly on the ends.
  double u = shared.engine() / 4294967295.0;
  return static_cast<float>(min + (static_cast<double>(max) - min) * u);
}

float Random::value() {
  SharedGenerator& shared = Shared();
  std::lock_guard lock(shared.mutex);
  return Inclusive01(shared.engine);
}

Vector3 Random::insideUnitSphere() {
  SharedGenerator& shared = Shared();
  std::lock_guard lock(shared.mutex);
  return InsideUnitSphere(shared.engine);
}

Vector2 Random::insideUnitCircle() {
  SharedGenerator& shared = Shared();
  std::lock_guard lock(shared.mutex);
  while (true) {
    float x = Signed11(shared.engine);
    float y = Signed11(shared.engine);
    if (x * x + y * y <= 1.f) return {x, y};
  }
}

Vector3 Random::onUnitSphere() {
  SharedGenerator& shared = Shared();
  std::lock_guard lock(shared.mutex);
  while (true) {
    Vector3 p = InsideUnitSphere(shared.engine);
    // Points near the centre have no reliable direction.
    float sqrLength = p.sqrMagnitude();
    // 1e-6 is a squared length, so points within 0.001 of the centre are drawn again. The lock
    // spans the retries, so no other thread's draws fall in between.
    if (sqrLength > 1e-6f) return p / std::sqrt(sqrLength);
  }
}

Quaternion Random::rotation() {
  SharedGenerator& shared = Shared();
  std::lock_guard lock(shared.mutex);
  // Shoemake's method: three uniform numbers give a uniform point on the unit 3-sphere.
  float u1 = Exclusive01(shared.engine);
  float u2 = Exclusive01(shared.engine) * 2.f * Mathf::PI;
  float u3 = Exclusive01(shared.engine) * 2.f * Mathf::PI;
  // The squares of a and b add up to (1 - u1) + u1 = 1, so the quaternion needs no normalizing.
  float a = std::sqrt(1.f - u1);
  float b = std::sqrt(u1);
  return Quaternion::FromXYZW(a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3));
}

Color Random::ColorHSV(float hueMin, float hueMax, float saturationMin, float saturationMax, float valueMin,
                       float valueMax, float alphaMin, float alphaMax) {
  // value() takes the lock itself and the mutex is not recursive, so this method must not hold it.
  // Separate statements fix the order of the draws.
  float h = Mathf::Lerp(hueMin, hueMax, value());
  float s = Mathf::Lerp(saturationMin, saturationMax, value());
  float v = Mathf::Lerp(valueMin, valueMax, value());
  Color color = Color::HSVToRGB(h, s, v, true);
  color.a = Mathf::Lerp(alphaMin, alphaMax, value());
  return color;
}

Guid Guid::NewGuid() {
  std::mt19937_64& engine = GuidEngine();
  Guid guid;
  std::uint64_t halves[2] = {engine(), engine()};
  std::memcpy(guid.bytes.data(), halves, sizeof halves);
  // Byte 6 gets 4 as its high four bits and byte 8 gets binary 10 as its top two: 0xFF becomes
  // 0x4F and 0xBF.
  guid.bytes[6] = static_cast<std::uint8_t>((guid.bytes[6] & 0x0F) | 0x40);
  guid.bytes[8] = static_cast<std::uint8_t>((guid.bytes[8] & 0x3F) | 0x80);
  return guid;
}

std::string Guid::ToString() const {
  constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(36);
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
    out += kDigits[bytes[i] >> 4];
    out += kDigits[bytes[i] & 0x0F];
  }
  return out;
}

bool Guid::TryParse(const std::string& text, Guid& guid) {
  if (text.size() != 36) return false;
  Guid parsed;
  size_t nibble = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (IsHyphenPosition(i)) {
      if (text[i] != '-') return false;
      continue;
    }
    int digit = HexValue(text[i]);
    if (digit < 0) return false;
    std::uint8_t& byte = parsed.bytes[nibble / 2];
    // The even nibble overwrites the byte and the odd one is merged in: for "4f", 4 << 4 gives
    // 0x40, then 0x40 | 15 gives 0x4F.
    byte = static_cast<std::uint8_t>(nibble % 2 == 0 ? digit << 4 : byte | digit);
    ++nibble;
  }
  guid = parsed;
  return true;
}

}  // namespace engine

std::size_t std::hash<engine::Guid>::operator()(const engine::Guid& guid) const noexcept {
  std::uint64_t halves[2];
  std::memcpy(halves, guid.bytes.data(), sizeof halves);
  // Without the multiplication, ids with two equal halves would all XOR to 0 and swapping the
  // halves would not change the result.
  return std::hash<std::uint64_t>{}(halves[0] ^ (halves[1] * 0x9E3779B97F4A7C15ull));
}
