#include "engine/net/NetProtocol.h"

namespace engine {

const char* DisconnectCauseName(DisconnectCause cause) {
  switch (cause) {
    case DisconnectCause::None:
      return "None";
    case DisconnectCause::ServerTimeout:
      return "ServerTimeout";
    case DisconnectCause::ClientTimeout:
      return "ClientTimeout";
    case DisconnectCause::DisconnectByClientLogic:
      return "DisconnectByClientLogic";
    case DisconnectCause::DisconnectByServerLogic:
      return "DisconnectByServerLogic";
    case DisconnectCause::Exception:
      return "Exception";
    case DisconnectCause::ExceptionOnConnect:
      return "ExceptionOnConnect";
    case DisconnectCause::MaxCcuReached:
      return "MaxCcuReached";
  }
  return "None";
}

void WriteProperties(NetWriter& w, const NetProperties& props) {
  w.U32(static_cast<uint32_t>(props.size()));
  for (auto& [k, v] : props) {
    w.Str(k);
    w.Value(v);
  }
}

bool ReadProperties(NetReader& r, NetProperties& props) {
  props.clear();
  const uint32_t n = r.U32();
  if (n > r.remaining()) r.Fail("property count beyond the buffer");
  for (uint32_t i = 0; i < n && r.ok(); ++i) {
    std::string key = r.Str();
    NetValue v;
    if (r.Value(v)) props[std::move(key)] = std::move(v);
  }
  return r.ok();
}

}  // namespace engine
