/*
 * Keeps a table of receivers by call name and runs those that fit an incoming call. Register fills
 * it through Add, and Dispatch matches argument kinds and component type before invoking.
 */
#include "engine/net/RemoteCalls.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

std::unordered_map<std::string, std::vector<RemoteCalls::Entry>>& RemoteCalls::Table() {
  // Built on first use, so registrations made during static initialisation work in whatever order
  // they run.
  static std::unordered_map<std::string, std::vector<Entry>> table;
  return table;
}

bool RemoteCalls::Add(const std::string& name, Entry entry) {
  Table()[name].push_back(std::move(entry));
  return true;
}

std::string RemoteCalls::Signature(const std::string& name, const NetList& args) {
  std::string s = name + "(";
  for (size_t i = 0; i < args.size(); ++i) s += Str(i ? ", " : "", NetTypeName(args[i].type()));
  return s + ")";
}

int RemoteCalls::Dispatch(GameObject* target, const std::string& name, const NetList& args,
                          const NetMessageInfo& info) {
  if (!target) return 0;
  auto it = Table().find(name);
  if (it == Table().end()) return 0;
  // Receivers may add or remove components: work from refs taken before the first call.
  std::vector<Ref<Component>> components;
  for (auto& c : target->components()) components.emplace_back(c.get());
  int ran = 0;
  for (auto& ref : components) {
    Component* c = ref.get();
    // An earlier receiver may have destroyed this component.
    if (!c || c->IsPendingDestroy()) continue;
    for (auto& e : it->second) {
      if (e.kinds.size() != args.size()) continue;
      bool same = true;
      // Kinds must match exactly, with no conversion, because the invoker dereferences each
      // argument as its declared type.
      for (size_t i = 0; i < args.size() && same; ++i) same = e.kinds[i] == args[i].type();
      if (!same || !e.cast(c)) continue;
      e.invoke(c, args, info);
      ++ran;
      break;  // one receiver per component, even when a base type declares it too
    }
  }
  // Counts components, not table entries; 0 means nobody took the call.
  return ran;
}

}  // namespace engine
