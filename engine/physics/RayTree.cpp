/*
 * Keeps one tree leaf per compound child, with leaves_[i] pointing to the leaf of child i and that
 * leaf carrying i back. For builds the tree and puts its address in the compound's user pointer,
 * where Of finds it and checks that it is current. Added and RemovedSwappingLast must be called
 * after each single change, because they accept a compound exactly one revision ahead.
 */
#include "engine/physics/RayTree.h"

#include <algorithm>

namespace engine {

namespace {
// Below this many children a ray walks Bullet's own tree in few steps anyway.
constexpr int kFewChildren = 64;

btDbvtVolume ChildBox(const btCompoundShape& compound, int index) {
  btVector3 lo, hi;
  compound.getChildShape(index)->getAabb(compound.getChildTransform(index), lo, hi);
  return btDbvtVolume::FromMM(lo, hi);
}
}  // namespace

std::unique_ptr<RayTree> RayTree::For(btCompoundShape& compound) {
  // Cleared first, so a compound that ends up without a tree does not go on pointing to an older
  // one.
  compound.setUserPointer(nullptr);
  const int n = compound.getNumChildShapes();
  if (n < kFewChildren || !compound.getDynamicAabbTree()) return nullptr;
  std::unique_ptr<RayTree> t(new RayTree());
  t->compound_ = &compound;
  t->leaves_.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) t->Insert(compound, i);
  t->tree_.optimizeTopDown();
  t->leavesAtSplit_ = n;
  t->revision_ = compound.getUpdateRevision();
  compound.setUserPointer(t.get());
  return t;
}

const RayTree* RayTree::Of(const btCompoundShape& compound) {
  auto* t = static_cast<const RayTree*>(compound.getUserPointer());
  if (!t || t->compound_ != &compound || t->revision_ != compound.getUpdateRevision() ||
      static_cast<int>(t->leaves_.size()) != compound.getNumChildShapes())
    return nullptr;
  return t;
}

RayTree::~RayTree() {
  // A newer tree may have been made for the same compound before this one goes; its pointer must
  // stay.
  if (compound_ && compound_->getUserPointer() == this) compound_->setUserPointer(nullptr);
}

void RayTree::Insert(const btCompoundShape& compound, int index) {
  leaves_.push_back(tree_.insert(ChildBox(compound, index), reinterpret_cast<void*>(static_cast<intptr_t>(index))));
}

bool RayTree::Added(btCompoundShape& compound) {
  // At revision 7, a compound at 8 had one change and can be followed; at 9 a change was missed.
  if (revision_ + 1 != compound.getUpdateRevision() ||
      static_cast<int>(leaves_.size()) + 1 != compound.getNumChildShapes())
    return false;  // it changed past this tree already: Of() no longer hands it out
  Insert(compound, compound.getNumChildShapes() - 1);
  revision_ = compound.getUpdateRevision();
  // Grown child by child, the tree is split again each time it doubles.
  if (static_cast<int>(leaves_.size()) >= 2 * std::max(leavesAtSplit_, kFewChildren)) {
    tree_.optimizeTopDown();
    leavesAtSplit_ = static_cast<int>(leaves_.size());
  }
  return true;
}

void RayTree::RemovedSwappingLast(btCompoundShape& compound, int index) {
  const int last = static_cast<int>(leaves_.size()) - 1;
  // last is also the child count after the removal: ten leaves give 9, and the compound must now
  // hold 9 children.
  if (index < 0 || index > last || revision_ + 1 != compound.getUpdateRevision() ||
      last != compound.getNumChildShapes())
    return;
  tree_.remove(leaves_[static_cast<size_t>(index)]);
  if (index != last) {
    leaves_[static_cast<size_t>(index)] = leaves_[static_cast<size_t>(last)];
    // The moved leaf must carry its new index, or rays would report a child number that is gone.
    leaves_[static_cast<size_t>(index)]->dataAsInt = index;
  }
  leaves_.pop_back();
  revision_ = compound.getUpdateRevision();
}

void RayTree::Moved(btCompoundShape& compound, int index) {
  // Unlike an add or a removal, a move is expected to leave the revision unchanged.
  if (!Of(compound) || index < 0 || index >= static_cast<int>(leaves_.size())) return;
  btDbvtVolume box = ChildBox(compound, index);
  tree_.update(leaves_[static_cast<size_t>(index)], box);
}

}  // namespace engine
