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

namespace detail {
// While an object tree is cloned, every Ref copied into the copy is noted here, so that refs
// pointing inside the original tree can be turned to the copy's objects once the whole tree exists.
struct CloneRefs;
extern constinit thread_local CloneRefs* g_cloneRefs;
void NoteClonedRef(std::shared_ptr<ObjectHandle>* handle);
void ForgetClonedRef(std::shared_ptr<ObjectHandle>* handle);

// Collects the refs copied while it is alive; the innermost scope of a thread watches.
class CloneRefScope {
 public:
  CloneRefScope();
  ~CloneRefScope();
  CloneRefScope(const CloneRefScope&) = delete;
  CloneRefScope& operator=(const CloneRefScope&) = delete;
  // Only the copying of components is watched, not the engine's own work around it.
  void Pause();
  void Resume();
  // Notes that `copy` stands for `original` in the cloned tree.
  void Map(const Object& original, const Object& copy);
  // Points every noted ref at an original's counterpart; refs to anything else stay.
  void Remap();

 private:
  CloneRefs* refs_;
  CloneRefs* outer_;
};
}  // namespace detail

// A weak handle to an engine object: reads as empty once the object is destroyed.
template <class T>
class Ref {
 public:
  // Every constructor notes itself during a clone: a field may be filled by assignment later.
  Ref() {
    if (detail::g_cloneRefs) detail::NoteClonedRef(&handle_);
  }
  Ref(std::nullptr_t) : Ref() {}
  Ref(T* obj) : handle_(obj ? static_cast<const Object*>(obj)->handle() : nullptr) {
    if (detail::g_cloneRefs) detail::NoteClonedRef(&handle_);
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : handle_(other.handle()) {
    if (detail::g_cloneRefs) detail::NoteClonedRef(&handle_);
  }
  Ref(const Ref& other) : handle_(other.handle_) {
    if (detail::g_cloneRefs) detail::NoteClonedRef(&handle_);
  }
  Ref(Ref&& other) noexcept : handle_(std::move(other.handle_)) {
    if (detail::g_cloneRefs) detail::NoteClonedRef(&handle_);
  }
  Ref& operator=(const Ref& other) = default;
  Ref& operator=(Ref&& other) noexcept = default;
  ~Ref() {
    if (detail::g_cloneRefs) detail::ForgetClonedRef(&handle_);
  }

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
