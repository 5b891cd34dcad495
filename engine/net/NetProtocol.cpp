/*
 * Writes and reads property maps and instantiate fields through the codec, and names disconnect
 * causes. Fields carry no names on the wire, so each reader must follow its writer's order
 * exactly. Errors collect in the NetReader and are returned at the end, when the output may be
 * partly filled.
 */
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
  // Reached by a value outside the enumerators, such as an unknown byte cast to the enum.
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
  // A property takes at least 5 bytes, a key length and a tag, so a count above the bytes left
  // cannot be genuine.
  if (n > r.remaining()) r.Fail("property count beyond the buffer");
  for (uint32_t i = 0; i < n && r.ok(); ++i) {
    std::string key = r.Str();
    NetValue v;
    // If a key occurs twice, the later value wins.
    if (r.Value(v)) props[std::move(key)] = std::move(v);
  }
  return r.ok();
}

void WriteInstantiate(NetWriter& w, const InstantiateFields& f) {
  w.Str(f.path);
  w.F32(f.position.x), w.F32(f.position.y), w.F32(f.position.z);
  w.F32(f.rotation.x), w.F32(f.rotation.y), w.F32(f.rotation.z), w.F32(f.rotation.w);
  w.Value(f.ids);
  w.Value(f.data);
  w.Value(f.openIds);
}

bool ReadInstantiate(NetReader& r, InstantiateFields& f) {
  f.path = r.Str();
  float p[3], q[4];
  for (float& v : p) v = r.F32();
  for (float& v : q) v = r.F32();
  f.position = Vector3(p[0], p[1], p[2]);
  f.rotation = Quaternion::FromXYZW(q[0], q[1], q[2], q[3]);
  r.Value(f.ids);
  r.Value(f.data);
  // Resets what a reused f may still hold when the optional field is absent.
  f.openIds = NetValue(std::vector<int32_t>{});
  // Presence is judged by leftover bytes, so openIds must stay last in the message.
  if (r.ok() && !r.AtEnd()) r.Value(f.openIds);
  return r.ok();
}

}  // namespace engine
