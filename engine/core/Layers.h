#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
  int value = ~0;

  LayerMask() = default;
  LayerMask(int v) : value(v) {}
  operator int() const { return value; }
  bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value & (1 << layer)) != 0; }

  static constexpr int kLayerCount = 32;
  // -1 for an unknown name.
  static int NameToLayer(std::string_view name);
  static std::string LayerToName(int layer);
  static int GetMask(std::initializer_list<std::string_view> names);
  // The game names its own layers at start-up; names are unique.
  static void SetLayerName(int layer, std::string name);
};

}  // namespace engine
