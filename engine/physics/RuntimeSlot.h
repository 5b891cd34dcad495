#pragma once

#include <memory>

namespace engine {

// Owns live physics state that must not follow a component when it is cloned: a copy starts empty.
// The deleter is bound where T is complete, so headers may name T without defining it.
template <class T>
class RuntimeSlot {
 public:
  RuntimeSlot() = default;
  RuntimeSlot(const RuntimeSlot&) {}
  RuntimeSlot& operator=(const RuntimeSlot&) { return *this; }

  T* get() const { return ptr_.get(); }
  T* operator->() const { return ptr_.get(); }
  T& operator*() const { return *ptr_; }
  explicit operator bool() const { return ptr_ != nullptr; }
  T& Ensure() {
    if (!ptr_) ptr_ = Ptr(new T(), [](T* p) { delete p; });
    return *ptr_;
  }
  void Reset() { ptr_.reset(); }

 private:
  using Ptr = std::unique_ptr<T, void (*)(T*)>;
  Ptr ptr_{nullptr, [](T*) {}};
};

}  // namespace engine
