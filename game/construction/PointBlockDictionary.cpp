/*
 * Pairs a hash index with a list in insertion order, and keeps running mass sums over that list
 * which MassSum extends when asked and Remove, Clear and Forget cut back.
 */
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
  KeepSumsBefore(at);
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
  // The entries behind the gap have moved down one place, so their index positions are rewritten.
  for (size_t i = at; i < entries_.size(); ++i) index_[entries_[i].first] = i;
  return true;
}

void PointBlockDictionary::Clear() {
  index_.clear();
  entries_.clear();
  KeepSumsBefore(0);
  keepSums_ = true;
}

float PointBlockDictionary::MassSum() {
  if (!keepSums_) KeepSumsBefore(0);
  massSums_.reserve(entries_.size() + 1);
  // Resumes at the first entry not yet summed: with masses 2 and 3 the sums are 0, 2, 5, and
  // adding a mass of 4 reads that entry alone to reach 9.
  for (size_t i = massSums_.size() - 1; i < entries_.size(); ++i) {
    const Block* b = entries_[i].second.get();
    massSums_.push_back(b ? massSums_[i] + b->mass : massSums_[i]);
  }
  return massSums_[entries_.size()];
}

void PointBlockDictionary::Forget(const Point& p, const engine::Object* gone) {
  auto it = index_.find(p);
  // The handle check skips a key that another block has since taken. The entry itself stays; only
  // the sums past it go.
  if (it != index_.end() && gone && entries_[it->second].second.handle() == gone->handle()) KeepSumsBefore(it->second);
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
