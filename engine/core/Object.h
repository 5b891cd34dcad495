#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Object;

// Shared by an object and every Ref to it; the object clears `ptr` when its memory goes.
struct ObjectHandle {
  Object* ptr = nullptr;
};

class Object {
 public:
  Object();
  Object(const Object& other);
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  int GetInstanceID() const { return instanceId_; }
  virtual const std::string& name() const { return name_; }
  virtual void SetName(std::string name) { name_ = std::move(name); }

  const std::shared_ptr<ObjectHandle>& handle() const { return handle_; }

  // Destroyed at the end of the frame (or after `delay` scaled seconds).
  static void Destroy(Object* obj, float delay = 0.0f);
  // Immediate destruction: for the engine's own use (scene teardown, tests).
  static void DestroyImmediate(Object* obj);
  static void DontDestroyOnLoad(Object* obj);

  bool IsPendingDestroy() const { return pendingDestroy_; }

 protected:
  std::string name_;

 private:
  friend class Engine;
  int instanceId_;
  bool pendingDestroy_ = false;
  std::shared_ptr<ObjectHandle> handle_;
};

// A weak handle to an engine object: reads as empty once the object is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* obj) : handle_(obj ? static_cast<const Object*>(obj)->handle() : nullptr) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : handle_(other.handle()) {}

  T* get() const {
    if (!handle_ || !handle_->ptr) return nullptr;
    if constexpr (std::is_base_of_v<Object, T>) {
      return static_cast<T*>(handle_->ptr);
    } else {
      return dynamic_cast<T*>(handle_->ptr);
    }
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }
  void Reset() { handle_.reset(); }

  const std::shared_ptr<ObjectHandle>& handle() const { return handle_; }

  // Same object; two empty refs are equal too.
  template <class U>
  bool operator==(const Ref<U>& other) const {
    const bool dead = get() == nullptr, otherDead = other.get() == nullptr;
    if (dead || otherDead) return dead == otherDead;
    return handle_ == other.handle();
  }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const T* other) const { return get() == other; }

 private:
  std::shared_ptr<ObjectHandle> handle_;
};

// Casts a ref to a derived type; empty when the object is not a U.
template <class U, class T>
Ref<U> RefCast(const Ref<T>& ref) {
  return Ref<U>(dynamic_cast<U*>(ref.get()));
}

}  // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
  size_t operator()(const engine::Ref<T>& r) const noexcept { return std::hash<const void*>()(r.handle().get()); }
};
