#pragma once

#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "game/construction/Point.h"

namespace game {

class Block;

// The grid of a Root: Point to Block, iterated in the order the keys were added. Values may be
// destroyed Blocks; every reader tests them for life.
class PointBlockDictionary {
 public:
  PointBlockDictionary() = default;
  // A copy's blocks never told it they are in it, so it hears of no death: it sums afresh each
  // time until it is emptied.
  PointBlockDictionary(const PointBlockDictionary& other)
      : index_(other.index_), entries_(other.entries_), keepSums_(false) {}
  PointBlockDictionary& operator=(const PointBlockDictionary& other) {
    index_ = other.index_;
    entries_ = other.entries_;
    massSums_.assign(1, 0.f);
    keepSums_ = false;
    return *this;
  }
  bool ContainsKey(const Point& p) const { return index_.count(p) != 0; }
  Block* Get(const Point& p) const;
  // False when the key is taken.
  bool Add(const Point& p, Block* b);
  bool Remove(const Point& p);
  void Clear();
  size_t Count() const { return entries_.size(); }
  std::vector<Point> Keys() const;
  // Values in key order, dead ones included.
  std::vector<engine::Ref<Block>> Values() const;
  // Visits (key, value) in key order without copying; the visitor must not change the grid.
  template <class F>
  void ForEach(F&& visit) const {
    for (const auto& e : entries_) visit(e.first, e.second.get());
  }

  // The sum of the live values' masses, added in key order: what a walk over the grid gives,
  // bit for bit. The running sums are kept, so after an addition only the new values are read.
  float MassSum();
  // A value destroyed while still in the grid: the sums from its place on are formed again.
  void Forget(const Point& p, const engine::Object* gone);

 private:
  std::unordered_map<Point, size_t, PointHash> index_;  // key -> position in entries_
  std::vector<std::pair<Point, engine::Ref<Block>>> entries_;
  // massSums_[i]: the masses of entries_[0, i) summed in order; holds at most entries_.size() + 1.
  std::vector<float> massSums_{0.f};
  bool keepSums_ = true;
  void KeepSumsBefore(size_t at) {
    if (massSums_.size() > at + 1) massSums_.resize(at + 1);
  }
};

}  // namespace game
