#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {

// A UI callback list with two kinds of listeners: those bound when the scene is built (they
// stay for the element's life) and those added at run time, which RemoveAllListeners drops.
template <class... Args>
class UIEvent {
 public:
  using Handler = std::function<void(Args...)>;

  // Bound like an editor binding; an owner ends the binding when it is destroyed.
  void AddPersistentListener(Handler h, const Object* owner = nullptr) { bound_.Subscribe(owner, std::move(h)); }
  int AddListener(Handler h, const Object* owner = nullptr) { return runtime_.Subscribe(owner, std::move(h)); }
  void RemoveListener(int id) { runtime_.Unsubscribe(id); }
  void RemoveAllListeners() { runtime_.Clear(); }
  // Bound listeners first, then run-time ones, each in the order added.
  void Invoke(Args... args) {
    bound_.Invoke(args...);
    runtime_.Invoke(args...);
  }
  int GetPersistentEventCount() const { return bound_.Count(); }
  int RuntimeListenerCount() const { return runtime_.Count(); }

 private:
  Event<Args...> bound_;
  Event<Args...> runtime_;
};

}  // namespace engine
