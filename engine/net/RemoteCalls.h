#pragma once

#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/net/NetValue.h"

namespace engine {

class NetworkView;

// What a receiver may learn about the call that reached it.
struct NetMessageInfo {
  int sender = 0;           // actor number, stamped by the server
  double serverTime = 0.0;  // seconds, stamped by the server
  NetworkView* view = nullptr;
};

// Remote-call receivers, registered per component type by name and argument kinds. A call reaches
// every component of the view's object whose type declares that name with exactly those kinds.
class RemoteCalls {
 public:
  using Invoker = std::function<void(Component*, const NetList&, const NetMessageInfo&)>;

  // Register<Door>("RPCOpen", &Door::RPCOpen); for overloads name the signature:
  // Register<Door, void(bool, int)>("RPCSync", &Door::RPCSync). A last parameter of type
  // const NetMessageInfo& receives the call's sender and time.
  template <class T, class Sig>
  static bool Register(const std::string& name, Sig T::*method) {
    return Binder<T, Sig>::Bind(name, method);
  }

  // Runs the matching receivers; returns how many ran.
  static int Dispatch(GameObject* target, const std::string& name, const NetList& args, const NetMessageInfo& info);
  static std::string Signature(const std::string& name, const NetList& args);

 private:
  struct Entry {
    std::vector<NetType> kinds;
    Component* (*cast)(Component*);
    Invoker invoke;
  };
  static std::unordered_map<std::string, std::vector<Entry>>& Table();
  static bool Add(const std::string& name, Entry entry);

  // Whether a receiver's last parameter asks for the call's info; false for one without parameters.
  template <class Params>
  static constexpr bool LastIsInfo() {
    constexpr size_t n = std::tuple_size_v<Params>;
    if constexpr (n == 0) {
      return false;
    } else {
      return std::is_same_v<std::tuple_element_t<n - 1, Params>, NetMessageInfo>;
    }
  }
  template <class T, class Sig>
  struct Binder;
  template <class T, class... A>
  struct Binder<T, void(A...)> {
    using Params = std::tuple<std::decay_t<A>...>;
    static constexpr size_t kCount = sizeof...(A);
    static constexpr bool kWantsInfo = LastIsInfo<Params>();
    static constexpr size_t kArgs = kWantsInfo ? kCount - 1 : kCount;

    static bool Bind(const std::string& name, void (T::*method)(A...)) {
      Entry e;
      e.kinds = Kinds(std::make_index_sequence<kArgs>());
      e.cast = [](Component* c) -> Component* { return dynamic_cast<T*>(c) ? c : nullptr; };
      e.invoke = [method](Component* c, const NetList& args, const NetMessageInfo& info) {
        Call(static_cast<T*>(dynamic_cast<T*>(c)), method, args, info, std::make_index_sequence<kArgs>());
      };
      return Add(name, std::move(e));
    }
    template <size_t... I>
    static std::vector<NetType> Kinds(std::index_sequence<I...>) {
      return {NetTypeOf<std::tuple_element_t<I, Params>>::value...};
    }
    template <size_t... I>
    static void Call(T* self, void (T::*method)(A...), const NetList& args, const NetMessageInfo& info,
                     std::index_sequence<I...>) {
      if constexpr (kWantsInfo) {
        (self->*method)(*args[I].template As<std::tuple_element_t<I, Params>>()..., info);
      } else {
        (void)info;
        (self->*method)(*args[I].template As<std::tuple_element_t<I, Params>>()...);
      }
    }
  };
};

}  // namespace engine
