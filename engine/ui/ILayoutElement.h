#pragma once

namespace engine {

// What an element asks of a layout: sizes per axis; -1 leaves the question to others.
class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual float minWidth() const { return -1.f; }
  virtual float preferredWidth() const { return -1.f; }
  virtual float flexibleWidth() const { return -1.f; }
  virtual float minHeight() const { return -1.f; }
  virtual float preferredHeight() const { return -1.f; }
  virtual float flexibleHeight() const { return -1.f; }
  // The highest priority that answers a question wins.
  virtual int layoutPriority() const { return 0; }
};

}  // namespace engine
