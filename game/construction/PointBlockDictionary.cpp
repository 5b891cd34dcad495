#include "game/construction/PointBlockDictionary.h"

#include "game/construction/Block.h"

namespace game {

Block* PointBlockDictionary::Get(const Point& p) const {
  auto it = index_.find(p);
  return it == index_.end() ? nullptr : entries_[it->second].second.get();
}

bool PointBlockDictionary::Add(const Point& p, Block* b) {
  if (!index_.emplace(p, entries_.size()).second) return false;
  entries_.emplace_back(p, engine::Ref<Block>(b));
  return true;
}

bool PointBlockDictionary::Remove(const Point& p) {
  auto it = index_.find(p);
  if (it == index_.end()) return false;
  const size_t at = it->second;
  index_.erase(it);
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
  for (size_t i = at; i < entries_.size(); ++i) index_[entries_[i].first] = i;
  return true;
}

void PointBlockDictionary::Clear() {
  index_.clear();
  entries_.clear();
}

std::vector<Point> PointBlockDictionary::Keys() const {
  std::vector<Point> out;
  out.reserve(entries_.size());
  for (auto& e : entries_) out.push_back(e.first);
  return out;
}

std::vector<engine::Ref<Block>> PointBlockDictionary::Values() const {
  std::vector<engine::Ref<Block>> out;
  out.reserve(entries_.size());
  for (auto& e : entries_) out.push_back(e.second);
  return out;
}

}  // namespace game
