#pragma once

// A second tree over a compound's children, kept for rays alone. Bullet's own tree, grown as the
// children come, is the one its contact tests walk fastest, but a ray into a big machine crosses
// many of its nodes; this one is split from the top, so a ray reaches the children it meets in few
// steps. It follows every change to the compound's children made through it, and is not used once
// the compound changed past it (Bullet counts each change of the children).

#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

namespace engine {

class RayTree {
 public:
  // A tree for `compound` as it is, or none when it has too few children to need one; the compound
  // points to it from then on.
  static std::unique_ptr<RayTree> For(btCompoundShape& compound);
  // The compound's tree, when it is still current.
  static const RayTree* Of(const btCompoundShape& compound);
  ~RayTree();

  // The compound's last child was just added; false when this tree could not follow (make a new one).
  bool Added(btCompoundShape& compound);
  // Child `index` was just removed by index, the last child taking its place (as Bullet does).
  void RemovedSwappingLast(btCompoundShape& compound, int index);
  // Child `index` was just moved within the compound.
  void Moved(btCompoundShape& compound, int index);

  const btDbvt& tree() const { return tree_; }

 private:
  RayTree() = default;
  void Insert(const btCompoundShape& compound, int index);
  btCompoundShape* compound_ = nullptr;
  btDbvt tree_;
  std::vector<btDbvtNode*> leaves_;  // by child index
  int revision_ = 0;                 // the compound's update revision this tree follows
  int leavesAtSplit_ = 0;
};

}  // namespace engine
