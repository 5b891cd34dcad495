#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

struct RectOffset {
  float left = 0.f, right = 0.f, top = 0.f, bottom = 0.f;
  float horizontal() const { return left + right; }
  float vertical() const { return top + bottom; }
};

// Overrides the sizes an element reports to layouts; -1 leaves a size to the element's own graphic.
class LayoutElement final : public Behaviour, public ILayoutElement {
  TINKER_COMPONENT(LayoutElement)
 public:
  bool ignoreLayout = false;
  float minWidthValue = -1.f, minHeightValue = -1.f;
  float preferredWidthValue = -1.f, preferredHeightValue = -1.f;
  float flexibleWidthValue = -1.f, flexibleHeightValue = -1.f;
  int priority = 1;

  float minWidth() const override { return minWidthValue; }
  float preferredWidth() const override { return preferredWidthValue; }
  float flexibleWidth() const override { return flexibleWidthValue; }
  float minHeight() const override { return minHeightValue; }
  float preferredHeight() const override { return preferredHeightValue; }
  float flexibleHeight() const override { return flexibleHeightValue; }
  int layoutPriority() const override { return priority; }
};

struct LayoutUtility {
  // axis 0 is the width, 1 the height.
  static float GetMinSize(RectTransform* rt, int axis);
  static float GetPreferredSize(RectTransform* rt, int axis);
  static float GetFlexibleSize(RectTransform* rt, int axis);
};

// Places its active children that do not ignore layout.
class LayoutGroup : public Behaviour, public ILayoutElement {
  TINKER_ABSTRACT_COMPONENT(LayoutGroup)
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  std::vector<RectTransform*> rectChildren() const;
  virtual void SetLayout(int axis) = 0;
  virtual void CalcAlongAxis(int axis, float& min, float& preferred, float& flexible) const = 0;

  float minWidth() const override;
  float preferredWidth() const override;
  float flexibleWidth() const override;
  float minHeight() const override;
  float preferredHeight() const override;
  float flexibleHeight() const override;

 protected:
  // Places a child with its top-left corner `pos` from the group's top-left corner along the axis.
  void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) const;
  void SetChildAlongAxis(RectTransform* child, int axis, float pos) const;
  float AlignmentOnAxis(int axis) const;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  TINKER_ABSTRACT_COMPONENT(HorizontalOrVerticalLayoutGroup)
 public:
  float spacing = 0.f;
  bool childControlWidth = true, childControlHeight = true;
  bool childForceExpandWidth = true, childForceExpandHeight = true;

  void SetLayout(int axis) override;
  void CalcAlongAxis(int axis, float& min, float& preferred, float& flexible) const override;

 protected:
  virtual bool isVertical() const = 0;
  void ChildSizes(RectTransform* child, int axis, bool control, bool expand, float& min, float& pref,
                  float& flex) const;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
  TINKER_COMPONENT(HorizontalLayoutGroup)
 protected:
  bool isVertical() const override { return false; }
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
  TINKER_COMPONENT(VerticalLayoutGroup)
 protected:
  bool isVertical() const override { return true; }
};

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

// Cells of one size, filled row by row from the upper left.
class GridLayoutGroup final : public LayoutGroup {
  TINKER_COMPONENT(GridLayoutGroup)
 public:
  Vector2 cellSize{100.f, 100.f};
  Vector2 spacing{0.f, 0.f};
  GridConstraint constraint = GridConstraint::Flexible;
  int constraintCount = 2;

  void SetLayout(int axis) override;
  void CalcAlongAxis(int axis, float& min, float& preferred, float& flexible) const override;
  // Columns and rows for the current width and child count.
  void CellCounts(int& columns, int& rows) const;
};

enum class FitMode { Unconstrained, MinSize, PreferredSize };

// Sizes its own element to what its content asks.
class ContentSizeFitter final : public Behaviour {
  TINKER_COMPONENT(ContentSizeFitter)
 public:
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;
  void Apply(int axis);
};

struct LayoutRebuilder {
  // Widths first, top-down, then heights (which may depend on the widths).
  static void Rebuild(RectTransform* root);
};

}  // namespace engine
