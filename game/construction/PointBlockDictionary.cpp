#include "game/construction/PointBlockDictionary.h"

#include <algorithm>

#include "game/construction/Block.h"

namespace game {

Block* PointBlockDictionary::Get(const Point& p) const {
  auto it = index_.find(p);
  return it == index_.end() ? nullptr : it->second.get();
}

bool PointBlockDictionary::Add(const Point& p, Block* b) {
  if (!index_.emplace(p, engine::Ref<Block>(b)).second) return false;
  keys_.push_back(p);
  return true;
}

bool PointBlockDictionary::Remove(const Point& p) {
  if (!index_.erase(p)) return false;
  // Most removals are of recent keys: search from the back.
  auto it = std::find(keys_.rbegin(), keys_.rend(), p);
  if (it != keys_.rend()) keys_.erase(std::next(it).base());
  return true;
}

void PointBlockDictionary::Clear() {
  index_.clear();
  keys_.clear();
}

std::vector<engine::Ref<Block>> PointBlockDictionary::Values() const {
  std::vector<engine::Ref<Block>> out;
  out.reserve(keys_.size());
  for (auto& k : keys_) out.push_back(index_.at(k));
  return out;
}

}  // namespace game
