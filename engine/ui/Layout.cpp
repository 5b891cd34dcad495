/*
 * Measures and arranges the children of UI rectangles, one axis at a time.
 * LayoutRebuilder::Rebuild walks the whole tree for widths and then again for heights; at each
 * node the fitters size the node itself, its groups then place the children, and only then are
 * those children visited. Sizes are asked for the other way round: LayoutUtility queries the
 * elements on an object, and a group's size getters run CalcAlongAxis, which asks its own
 * children. Nothing is cached here, so every query measures again.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
enum class Prop { Min, Preferred, Flexible };

// The highest priority wins, and equals give the larger value; a negative size means the element
// has no say. Sizes 80 and 100 at priority 0 give 100, but adding 50 at priority 1 gives 50. The
// fallback is returned if no element answers.
float Query(RectTransform* rt, int axis, Prop prop, float fallback) {
  if (!rt) return fallback;
  float best = fallback;
  int bestPriority = -1 << 30;
  for (auto* e : rt->gameObject()->GetComponents<ILayoutElement>()) {
    // The layout interface is separate from Behaviour, so the enabled flag is reached by a cast;
    // an element that is no Behaviour counts as enabled.
    if (auto* b = dynamic_cast<Behaviour*>(e); b && !b->enabled()) continue;
    if (auto* le = dynamic_cast<LayoutElement*>(e); le && le->ignoreLayout) continue;
    float v = -1.f;
    switch (prop) {
      case Prop::Min:
        v = axis == 0 ? e->minWidth() : e->minHeight();
        break;
      case Prop::Preferred:
        v = axis == 0 ? e->preferredWidth() : e->preferredHeight();
        break;
      case Prop::Flexible:
        v = axis == 0 ? e->flexibleWidth() : e->flexibleHeight();
        break;
    }
    if (v < 0.f) continue;
    const int p = e->layoutPriority();
    if (p > bestPriority)
      bestPriority = p, best = v;
    else if (p == bestPriority)
      best = std::max(best, v);
  }
  return best;
}

bool IgnoresLayout(RectTransform* rt) {
  for (auto* le : rt->gameObject()->GetComponents<LayoutElement>())
    if (le->enabled() && le->ignoreLayout) return true;
  return false;
}
}  // namespace

float LayoutUtility::GetMinSize(RectTransform* rt, int axis) { return Query(rt, axis, Prop::Min, 0.f); }
// Never less than the minimum, so callers can blend from minimum to preferred without the range
// turning over.
float LayoutUtility::GetPreferredSize(RectTransform* rt, int axis) {
  return std::max(GetMinSize(rt, axis), Query(rt, axis, Prop::Preferred, 0.f));
}
float LayoutUtility::GetFlexibleSize(RectTransform* rt, int axis) { return Query(rt, axis, Prop::Flexible, 0.f); }

// Keeps the order of the transform's children, which is the order in which the groups lay them
// out.
std::vector<RectTransform*> LayoutGroup::rectChildren() const {
  std::vector<RectTransform*> out;
  for (Transform* c : transform()->children()) {
    if (!c->gameObject()->activeSelf()) continue;
    auto* rt = c->GetComponent<RectTransform>();
    if (rt && !IgnoresLayout(rt)) out.push_back(rt);
  }
  return out;
}

// Each getter computes all three sizes of its axis and returns one: index 0 is the minimum, 1 the
// preferred and 2 the flexible size.
#define GROUP_SIZE(NAME, AXIS, INDEX)      \
  float LayoutGroup::NAME() const {        \
    float v[3];                            \
    CalcAlongAxis(AXIS, v[0], v[1], v[2]); \
    return v[INDEX];                       \
  }
GROUP_SIZE(minWidth, 0, 0)
GROUP_SIZE(preferredWidth, 0, 1)
GROUP_SIZE(flexibleWidth, 0, 2)
GROUP_SIZE(minHeight, 1, 0)
GROUP_SIZE(preferredHeight, 1, 1)
GROUP_SIZE(flexibleHeight, 1, 2)
#undef GROUP_SIZE

float LayoutGroup::AlignmentOnAxis(int axis) const {
  // The alignment value counts row by row, three to a row: 5 gives 5 % 3 = 2, so 1.0 (right), and
  // 5 / 3 = 1, so 0.5 (middle).
  const int a = static_cast<int>(childAlignment);
  if (axis == 0) return (a % 3) * 0.5f;
  return (a / 3) * 0.5f;  // 0 top, 1 bottom
}

// With both anchors on one point, sizeDelta is the size itself. It is set before the call below,
// which reads the resulting rect to place the pivot.
void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) const {
  Vector2 sd = child->sizeDelta();
  child->SetAnchorMin({0.f, 1.f});
  child->SetAnchorMax({0.f, 1.f});
  sd[axis] = size;
  child->SetSizeDelta(sd);
  SetChildAlongAxis(child, axis, pos);
}

// `pos` is the distance from the parent's left or top edge to the child's near edge. Layout runs
// downwards while anchored y runs upwards, hence the minus signs: pos 10, height 40, pivot 0.5 and
// scale 1 give y = -10 - 20 = -30.
void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) const {
  child->SetAnchorMin({0.f, 1.f});
  child->SetAnchorMax({0.f, 1.f});
  Vector2 ap = child->anchoredPosition();
  const float size = child->rect().size()[axis];
  const Vector3 scale = child->transform()->localScale();
  const float s = axis == 0 ? scale.x : scale.y;
  if (axis == 0)
    ap.x = pos + size * child->pivot().x * s;
  else
    ap.y = -pos - size * (1.f - child->pivot().y) * s;
  child->SetAnchoredPosition(ap);
}

// A child whose size is not controlled counts with its current size as both minimum and preferred.
// Forced expansion still gives it a weight of at least 1, which widens its slot but not the child.
void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform* child, int axis, bool control, bool expand, float& min,
                                                 float& pref, float& flex) const {
  if (!control) {
    min = pref = child->sizeDelta()[axis];
    flex = 0.f;
  } else {
    min = LayoutUtility::GetMinSize(child, axis);
    pref = LayoutUtility::GetPreferredSize(child, axis);
    flex = LayoutUtility::GetFlexibleSize(child, axis);
  }
  if (expand) flex = std::max(flex, 1.f);
}

// Along the group's direction sizes add up with spacing between them; across it the largest child
// decides. With total padding 10, spacing 5 and preferred sizes 30 and 50, that is 95 along and 60
// across.
void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, float& min, float& preferred, float& flexible) const {
  const float pad = axis == 0 ? padding.horizontal() : padding.vertical();
  const bool control = axis == 0 ? childControlWidth : childControlHeight;
  const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  const bool along = isVertical() == (axis == 1);
  float tmin = pad, tpref = pad, tflex = 0.f;
  const auto children = rectChildren();
  for (size_t i = 0; i < children.size(); ++i) {
    float cmin, cpref, cflex;
    ChildSizes(children[i], axis, control, expand, cmin, cpref, cflex);
    if (along) {
      const float sp = i > 0 ? spacing : 0.f;
      tmin += cmin + sp, tpref += cpref + sp, tflex += cflex;
    } else {
      tmin = std::max(tmin, cmin + pad), tpref = std::max(tpref, cpref + pad), tflex = std::max(tflex, cflex);
    }
  }
  min = tmin, preferred = std::max(tmin, tpref), flexible = tflex;
}

void HorizontalOrVerticalLayoutGroup::SetLayout(int axis) {
  const Rect r = GetComponent<RectTransform>()->rect();
  const float size = r.size()[axis];
  const bool control = axis == 0 ? childControlWidth : childControlHeight;
  const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  const float start = axis == 0 ? padding.left : padding.top;
  const float inner = size - (axis == 0 ? padding.horizontal() : padding.vertical());
  const float align = AlignmentOnAxis(axis);
  const auto children = rectChildren();
  const bool along = isVertical() == (axis == 1);
  if (!along) {
    for (RectTransform* c : children) {
      float cmin, cpref, cflex;
      ChildSizes(c, axis, control, expand, cmin, cpref, cflex);
      // A flexible child fills the inner space, others stop at their preferred size: with 100
      // available, minimum 20 and preferred 60, the result is 100 or 60.
      const float req = std::clamp(inner, cmin, cflex > 0.f ? inner : cpref);
      const float csize = control ? req : c->sizeDelta()[axis];
      const float offset = start + (inner - csize) * align;
      if (control)
        SetChildAlongAxis(c, axis, offset, csize);
      else
        SetChildAlongAxis(c, axis, offset);
    }
    return;
  }
  float tmin, tpref, tflex;
  CalcAlongAxis(axis, tmin, tpref, tflex);
  const float pad = axis == 0 ? padding.horizontal() : padding.vertical();
  float pos = start;
  float surplus = size - tpref;
  // If no child can grow, the spare space shifts the whole run according to the alignment.
  if (tflex == 0.f && surplus > 0.f) pos += surplus * align;
  // When space is short, all children shrink by the same fraction between minimum and preferred.
  // Totals of 100 and 200 in a size of 150 give 0.5, so a child of 20 to 60 gets 40. Equal totals
  // take 1 and avoid dividing by zero.
  const float minToPref = tpref > tmin ? std::clamp((size - tmin) / (tpref - tmin), 0.f, 1.f) : 1.f;
  // Spare space per unit of weight: 90 left over for weights 1 and 2 adds 30 and 60.
  const float flexMult = (surplus > 0.f && tflex > 0.f) ? surplus / tflex : 0.f;
  (void)pad;
  for (RectTransform* c : children) {
    float cmin, cpref, cflex;
    ChildSizes(c, axis, control, expand, cmin, cpref, cflex);
    float csize = cmin + (cpref - cmin) * minToPref;
    csize += cflex * flexMult;
    if (control) {
      SetChildAlongAxis(c, axis, pos, csize);
    } else {
      const float own = c->sizeDelta()[axis];
      // The child keeps its own size and is aligned within its slot; the next position still
      // advances by the slot.
      SetChildAlongAxis(c, axis, pos + (csize - own) * align);
    }
    pos += csize + spacing;
  }
}

// One count is fixed or fitted and the other is rounded up from the number of children: 7 children
// in 3 columns give (7 + 2) / 3 = 3 rows.
void GridLayoutGroup::CellCounts(int& columns, int& rows) const {
  const int n = static_cast<int>(rectChildren().size());
  const float width = GetComponent<RectTransform>()->rect().width;
  if (constraint == GridConstraint::FixedColumnCount) {
    columns = std::max(1, constraintCount);
    rows = (n + columns - 1) / columns;
  } else if (constraint == GridConstraint::FixedRowCount) {
    rows = std::max(1, constraintCount);
    columns = (n + rows - 1) / rows;
  } else {
    // The last column has no spacing after it, so one spacing is added to the width: 320 with
    // cells of 100 and spacing 10 gives 330 / 110 = 3. The small addition keeps rounding from
    // losing a column that fits exactly.
    columns = std::max(1, static_cast<int>(std::floor((width - padding.horizontal() + spacing.x + 0.001f) /
                                                      (cellSize.x + spacing.x))));
    rows = (n + columns - 1) / columns;
  }
  if (n == 0) rows = 0;
  // Unfilled columns are dropped so that alignment moves only the occupied block: 2 children with
  // room for 5 use 2 columns. At least one remains, as SetLayout divides by it.
  columns = std::max(1, std::min(columns, std::max(n, 1)));
}

// Without a fixed count the width asks for one column at least and a near-square grid at best: 10
// children prefer 4 columns. The height depends on CellCounts, which reads the current width, so
// widths must be settled first.
void GridLayoutGroup::CalcAlongAxis(int axis, float& min, float& preferred, float& flexible) const {
  const int n = static_cast<int>(rectChildren().size());
  flexible = 0.f;
  if (axis == 0) {
    int minCols = 1, prefCols = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    if (constraint == GridConstraint::FixedColumnCount)
      minCols = prefCols = std::max(1, constraintCount);
    else if (constraint == GridConstraint::FixedRowCount)
      minCols = prefCols = (n + constraintCount - 1) / std::max(1, constraintCount);
    min = padding.horizontal() + (cellSize.x + spacing.x) * minCols - spacing.x;
    preferred = padding.horizontal() + (cellSize.x + spacing.x) * prefCols - spacing.x;
  } else {
    int cols, rows;
    CellCounts(cols, rows);
    min = preferred = padding.vertical() + (cellSize.y + spacing.y) * rows - (rows > 0 ? spacing.y : 0.f);
  }
}

void GridLayoutGroup::SetLayout(int axis) {
  const auto children = rectChildren();
  int cols, rows;
  CellCounts(cols, rows);
  const Rect r = GetComponent<RectTransform>()->rect();
  // The grid is aligned as one block. An empty grid has no rows, and the max keeps its height from
  // going negative by one spacing.
  const float used =
      axis == 0 ? cols * cellSize.x + (cols - 1) * spacing.x : rows * cellSize.y + std::max(rows - 1, 0) * spacing.y;
  const float inner = axis == 0 ? r.width - padding.horizontal() : r.height - padding.vertical();
  const float start = (axis == 0 ? padding.left : padding.top) + (inner - used) * AlignmentOnAxis(axis);
  for (size_t i = 0; i < children.size(); ++i) {
    // Cells fill row by row under every constraint: with 3 columns, index 5 lands in column 2, row
    // 1.
    const int col = static_cast<int>(i) % cols, row = static_cast<int>(i) / cols;
    if (axis == 0)
      SetChildAlongAxis(children[i], 0, start + col * (cellSize.x + spacing.x), cellSize.x);
    else
      SetChildAlongAxis(children[i], 1, start + row * (cellSize.y + spacing.y), cellSize.y);
  }
}

// Measures the same object it resizes, so a group beside it makes the rectangle fit its children.
void ContentSizeFitter::Apply(int axis) {
  const FitMode mode = axis == 0 ? horizontalFit : verticalFit;
  if (mode == FitMode::Unconstrained) return;
  auto* rt = GetComponent<RectTransform>();
  const float size =
      mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis) : LayoutUtility::GetPreferredSize(rt, axis);
  rt->SetSizeWithCurrentAnchors(axis, size);
}

namespace {
// The order matters: a group divides the rectangle the fitter has just set, and each child is
// visited after receiving its size from this group.
void ApplyAxis(RectTransform* rt, int axis) {
  GameObject* go = rt->gameObject();
  for (auto* f : go->GetComponents<ContentSizeFitter>())
    if (f->enabled()) f->Apply(axis);
  for (auto* g : go->GetComponents<LayoutGroup>())
    if (g->enabled()) g->SetLayout(axis);
  for (Transform* c : rt->transform()->children()) {
    // Children that ignore layout are still visited, since they may hold groups of their own;
    // inactive ones are skipped with everything below them.
    if (!c->gameObject()->activeSelf()) continue;
    if (auto* crt = c->GetComponent<RectTransform>()) ApplyAxis(crt, axis);
  }
}
}  // namespace

// Widths are finished throughout the tree before any height is set, because heights can depend on
// them, as a grid's row count does.
void LayoutRebuilder::Rebuild(RectTransform* root) {
  if (!root) return;
  ApplyAxis(root, 0);
  ApplyAxis(root, 1);
}

}  // namespace engine
