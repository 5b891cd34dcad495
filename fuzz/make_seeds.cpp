// Writes each fuzz target's seed corpus from the project's own encoders and assets, so no binary
// seed is kept in the repository: make_seeds OUT_FOLDER ASSETS_FOLDER
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Color.h"
#include "engine/core/Random.h"
#include "engine/net/MemoryTransport.h"
#include "engine/net/NetCodec.h"
#include "engine/net/NetProtocol.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/chat/ChatProtocol.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/web/BundleBuilder.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/HeadlessGame.h"
#include "game/construction/Bearing.h"
#include "game/construction/Block.h"
#include "game/construction/Colorful.h"
#include "game/construction/Connection.h"
#include "game/items/InventoryItem.h"
#include "game/logic/ItemsConnector.h"
#include "game/persistence/LevelSaveService.h"
#include "game/persistence/SaveLoadManager.h"
#include "server/RoomServer.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {
// Root of the corpus, with a subfolder for each target. main sets it before the first seed is
// written.
fs::path g_out;

// Creates the target's folder when needed. A seed with the same target and name replaces the
// earlier file.
void Write(const std::string& target, const std::string& name, const std::vector<uint8_t>& bytes) {
  fs::create_directories(g_out / target);
  std::ofstream(g_out / target / name, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}
void WriteText(const std::string& target, const std::string& name, const std::string& text) {
  Write(target, name, std::vector<uint8_t>(text.begin(), text.end()));
}
// A file that cannot be opened gives an empty vector, which FileSeeds uses to skip absent settings
// and an absent golden world.
std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Passes everything through to a real transport and keeps a copy of what goes each way.
class RecordingTransport : public Transport {
 public:
  // Takes ownership of `inner`. Whatever `record` captures by reference must outlive this
  // transport.
  RecordingTransport(std::unique_ptr<Transport> inner, std::function<void(bool sent, const TransportEvent&)> record)
      : inner_(std::move(inner)), record_(std::move(record)) {}
  bool Listen(const std::string& a, uint16_t p, int m) override { return inner_->Listen(a, p, m); }
  PeerId Connect(const std::string& a, uint16_t p) override { return inner_->Connect(a, p); }
  uint16_t localPort() const override { return inner_->localPort(); }
  // The copy is recorded before the inner send, so a message counts as sent even when the inner
  // transport returns false.
  bool Send(PeerId peer, NetChannel channel, const uint8_t* data, size_t size) override {
    TransportEvent ev;
    ev.peer = peer;
    ev.channel = channel;
    ev.data.assign(data, data + size);
    record_(true, ev);
    return inner_->Send(peer, channel, data, size);
  }
  void DisconnectPeer(PeerId peer) override { inner_->DisconnectPeer(peer); }
  void Service(int timeoutMs) override { inner_->Service(timeoutMs); }
  bool Poll(TransportEvent& event) override {
    if (!inner_->Poll(event)) return false;
    // Other event types still reach the caller but are not recorded, as the seeds hold messages
    // alone.
    if (event.type == TransportEvent::Type::Received) record_(false, event);
    return true;
  }
  void Close() override { inner_->Close(); }

 private:
  std::unique_ptr<Transport> inner_;
  std::function<void(bool, const TransportEvent&)> record_;
};

// Two real clients in a real room server: what they send seeds the server's target, what the first
// one receives seeds the client's.
void RoomSeeds() {
  // The network, the server and both clients read this one variable, and after setup only pump()
  // advances it.
  double now = 1000.0;
  auto net = MemoryNetwork::Create();
  net->SetClock([&] { return now; });
  server::RoomServer room(net->NewTransport());
  server::ServerOptions options;
  options.clock = [&] { return now; };
  room.Start(options);
  // The recorded bytes need no scene objects, so instantiation yields null here. The hook is
  // static and stays replaced after this function returns.
  NetworkClient::instantiateTemplate = [](const std::string&, const Vector3&, const Quaternion&) -> GameObject* {
    return nullptr;
  };
  // Declared before the clients, so these buffers are destroyed after the transports whose
  // recorders write to them.
  std::vector<uint8_t> toServer, toFirstClient;
  std::unique_ptr<NetworkClient> clients[2];
  for (int i = 0; i < 2; ++i) {
    clients[i] = std::make_unique<NetworkClient>();
    clients[i]->SetClock([&] { return now; });
    clients[i]->SetNickName(i == 0 ? "Anna" : "Boris");
    auto record = [&, i](bool sent, const TransportEvent& ev) {
      // The low bit is the client and the high bit marks the unreliable channel, the layout
      // Chunk::channel() reads: client 1 gives 0x01 when reliable and 0x81 when unreliable.
      const uint8_t who = uint8_t(i | (ev.channel == NetChannel::Unreliable ? 0x80 : 0));
      if (sent) fuzz::AppendChunk(toServer, who, ev.data);
      // The client's stream has a single sender, the server, so the peer bits stay 0 and just the
      // channel is kept.
      if (!sent && i == 0) fuzz::AppendChunk(toFirstClient, ev.channel == NetChannel::Unreliable ? 0x80 : 0, ev.data);
    };
    clients[i]->Connect(std::make_unique<RecordingTransport>(net->NewTransport(), record), "", room.port());
  }
  // The server is serviced before the clients, so what a client sends during its turn waits for
  // the next round. Six rounds, 6 ms in all, leave room for requests and answers to cross.
  auto pump = [&] {
    for (int k = 0; k < 6; ++k) {
      now += 0.001;
      room.Service();
      for (auto& c : clients) c->Service();
    }
  };
  // A pump follows each step, so its traffic is exchanged before the next one starts: the
  // connections before the lobby, and the room's creation before the second client joins it.
  pump();
  clients[0]->JoinLobby();
  pump();
  RoomOptions ro;
  ro.customProperties = {{"map", NetValue("island")}, {"n", NetValue(3)}};
  clients[0]->CreateRoom("room", ro);
  pump();
  clients[1]->JoinRoom("room");
  pump();
  clients[0]->SetRoomProperties(
      {{"score", NetValue(std::vector<int32_t>{1, 2, 3})}, {"pos", NetValue(Vector3(1, 2, 3))}});
  pump();
  // The second client leaves while the first is still in the room, so whatever the server tells
  // those who remain can still enter the first client's recording.
  clients[1]->LeaveRoom();
  pump();
  clients[0]->LeaveRoom();
  pump();
  Write("room_server", "session", toServer);
  Write("room_client", "session", toFirstClient);
}

void CodecSeeds() {
  NetWriter w;
  // Scalars, arrays, a null and a list inside a list go into one message, so a single seed leads
  // to many value readers, the nested case included.
  w.Values({NetValue(true), NetValue(int32_t(-7)), NetValue(1.5f), NetValue(2.25), NetValue("text"),
            NetValue(Vector3(1, 2, 3)), NetValue(Quaternion(0, 0, 0, 1)), NetValue(Color(1, 0.5f, 0, 1)),
            NetValue(std::vector<uint8_t>{1, 2, 3}), NetValue(std::vector<int32_t>{4, 5}),
            NetValue(std::vector<float>{0.5f}), NetValue(std::vector<std::string>{"a", "b"}),
            NetValue(std::vector<Vector3>{Vector3(0, 1, 0)}), NetValue(std::vector<Quaternion>{Quaternion(0, 0, 0, 1)}),
            NetValue(NetList{NetValue(1), NetValue(NetList{NetValue("deep")})}), NetValue(nullptr)});
  Write("value_codec", "all-types", w.bytes());
  // The smallest list goes through the same writer, so the corpus has the boundary case beside the
  // full one.
  NetWriter empty;
  empty.Values({});
  Write("value_codec", "empty", empty.bytes());
}

void ChatSeeds() {
  using chatproto::Op;
  // Builds one message in a fresh writer: the op byte first, then the fields in the order `body`
  // writes them. That order is the wire format, so fields must not be swapped.
  auto msg = [](Op op, const std::function<void(NetWriter&)>& body) {
    NetWriter w;
    w.U8(static_cast<uint8_t>(op));
    body(w);
    return w.Take();
  };
  std::vector<uint8_t> session;
  // Both peers say hello and subscribe before anything is published, since the target sends chunks
  // in this order. The values 0 and 1 pick peers 0 and 1 on the reliable channel and leave the
  // target's clock still, as (who >> 2) is 0.
  for (uint8_t who : {0, 1}) {
    fuzz::AppendChunk(session, who, msg(Op::Hello, [&](NetWriter& w) {
                        w.U16(chatproto::kVersion);
                        w.Str("tinker");
                        w.Str("1.0");
                        w.Str(who == 0 ? "anna" : "boris");
                        w.Str("EU");
                      }));
    fuzz::AppendChunk(session, who, msg(Op::Subscribe, [](NetWriter& w) {
                        w.U32(1);
                        w.Str("Room1");
                        w.I32(25);
                        w.I32(8);
                        w.Bool(true);
                      }));
  }
  fuzz::AppendChunk(session, 0, msg(Op::Publish, [](NetWriter& w) {
                      w.Str("Room1");
                      // The dots split "idiot", one of the words the chat target masks, so plain
                      // substring matching would not find it.
                      w.Str("hello i.d.i.o.t \xEF\xBC\xA1ss");
                    }));
  fuzz::AppendChunk(session, 1, msg(Op::Private, [](NetWriter& w) {
                      w.Str("anna");
                      // The line break puts a control character inside the text of a private
                      // message.
                      w.Str("psst\nline");
                    }));
  // Names the channel this same peer subscribed to above, so the request refers to an existing
  // subscription.
  fuzz::AppendChunk(session, 1, msg(Op::Unsubscribe, [](NetWriter& w) {
                      w.U32(1);
                      w.Str("Room1");
                    }));
  Write("chat_server", "session", session);
}

void TextSeeds() {
  // Both word_filter seeds put words joined by bars on the first line and the text to search after
  // the line break.
  WriteText("word_filter", "spread", "idiot|ass|badword\nyou i.d.i.o.t, a s s");
  WriteText("word_filter", "unicode",
            "idiot|\xD1\x89\xD1\x83\xD0\xBA\xD0\xB0\n\xEF\xBC\xA9\xEF\xBC\xA4iot i\xCC\x81"
            "diot "
            "a\xE3\x85\xA4s\xE3\x85\xA4s \xD0\xA9\xD0\xA3\xD0\x9A\xD0\x90 \xC0\x8A");
  WriteText("input_script", "walk",
            "# walk then jump\n0 keydown w\n2 tap space 2\n3 mouse 4 5\n4 text hi there\n"
            "5 keyup W\n6 touchdown 0 10 20\n7 kitaxes Stick 0.5 -1\n8 mousedown 1\n9 quit\n");
  // The trailing line break makes the target split this text as well: all before it is the
  // pattern, and the candidate name is empty.
  WriteText("file_names", "path", "../My World: \xC0\xAF part*2?\n");
  // The pattern comes before the line break and the name after it. Because of the `*`, the
  // target's exact-name check does not apply.
  WriteText("file_names", "pattern", "*_brassmoth.txt\nworld_brassmoth.txt");
  // The three colour texts are 7, 9 and 3 bytes long, below the 12 the target needs for its HSV
  // step, so they exercise parsing alone.
  WriteText("colour_guid", "hex", "#FF8000");
  WriteText("colour_guid", "hex-alpha", "#11223344");
  WriteText("colour_guid", "name", "red");
  // The identifier is new on each run, so this seed's bytes differ between runs.
  WriteText("colour_guid", "guid", Guid::NewGuid().ToString());
}

// A part from the catalogue entry of `prefab`, placed as the build tool places it.
game::MultiBlock* Put(game::Root* root, const std::string& prefab, const Vector3& at) {
  // The first catalogue entry with this path wins. Without one, the part is still made but gets no
  // indicator.
  game::InventoryItem* entry = nullptr;
  for (game::InventoryItem* item : game::SaveLoadManager::items())
    if (!entry && item->prefab.path == prefab) entry = item;
  GameObject* go = Instantiate(prefab, at, Quaternion::identity);
  game::MultiBlock* part = go ? go->GetComponent<game::MultiBlock>() : nullptr;
  // Covers both a failed instantiation and an object without a MultiBlock; the latter is destroyed
  // so it does not end up in the saved world. Callers must accept null.
  if (!part) {
    if (go) Object::Destroy(go);
    std::cerr << "make_seeds: no part from " << prefab << "\n";
    return nullptr;
  }
  if (entry) part->SetIndificator(entry->indificator());
  // A null root leaves the part loose, as the wheel must be before Hang gives it a root. A part
  // its root refuses is destroyed, and null is returned without a message.
  if (root && !part->SetRoot(root, true)) {
    Object::Destroy(go);
    return nullptr;
  }
  return part;
}

// Searches inactive children too. A null part gives null, so Wire can be called with parts that
// Put failed to make.
game::Connection* WireEnd(game::MultiBlock* part) {
  return part ? part->gameObject()->GetComponentInChildren<game::Connection>(true) : nullptr;
}

// Does nothing when an end is missing or the connector refuses the pair, so one bad wire does not
// stop the rest of the machine.
void Wire(game::MultiBlock* from, game::MultiBlock* to) {
  game::Connection *a = WireEnd(from), *b = WireEnd(to);
  if (a && b && game::ItemsConnector::Instance->CanConnect(a, b)) game::ItemsConnector::Instance->Connect(a, b);
}

// A bearing on the face of `block` toward `outward` with `part` hung on it, as the bearing tool
// makes them.
void Hang(game::Block& block, const Vector3& outward, game::MultiBlock& part) {
  // Half a unit from the centre is the face of a unit block: `outward` (1, 0, 0) gives the local
  // point (0.5, 0, 0). The bearing is then turned so that its up axis points out of that face.
  const Vector3 at = block.transform()->TransformPoint(outward * 0.5f);
  GameObject* object =
      Instantiate("blocks/BearingPrefab", at,
                  Quaternion::FromToRotation(Vector3::up, block.transform()->TransformDirection(outward)));
  auto* bearing = object->GetComponent<game::Bearing>();
  bearing->SetIndificator("bearing");
  // The block takes the bearing before `Side` and `connectedToMultiBlock` are read from it below.
  // Nothing else here fills them in, so keep this order.
  block.SetBearing(object);
  bearing->IsControlledByEngine = true;
  // Two roots take part: the block's own, and a new one created at the part's present pose. The
  // part must therefore already be in place when this is called.
  game::Root* parent = block.Root.get();
  game::Root* hanging =
      game::Root::CreateHanging("blocks/objectjoint", part.transform()->position(), part.transform()->rotation());
  ConfigurableJoint* joint = hanging->configurableJoint();
  hanging->SetMultiblockAttachedToBearing(&part);
  // The joint belongs to the hanging root and points back at the parent's body; the parent in turn
  // lists the hanging body, and the block lists the joint.
  hanging->ConfigurableJointSetConnectedBody(parent);
  parent->AddRigidbody(hanging->rigidbody());
  block.AddJoint(joint);
  // Uses the part's first block, so the part must have at least one.
  hanging->SetConfigurableJointDirection(block.GetSideByPosition(at), &block, part.Blocks()[0].get());
  // Locking the three linear axes holds the two bodies together at the joint. The angular motions
  // are not set here.
  joint->SetXMotion(ConfigurableJointMotion::Locked);
  joint->SetYMotion(ConfigurableJointMotion::Locked);
  joint->SetZMotion(ConfigurableJointMotion::Locked);
  hanging->SetConnectionSide(bearing->Side);
  hanging->SetMultiBlockConnectedTo(bearing->connectedToMultiBlock.get());
  joint->SetEnableCollision(true);
  // The part moves to the hanging root once the joint is configured, and SyncJoint comes last so
  // that it runs with the settings and the part in place.
  part.SetRoot(hanging, true);
  hanging->SyncJoint();
}

// Saves the scene through the game's own save and keeps the file as a seed of both world targets.
void SaveWorldSeed(const std::string& name) {
  game::LevelSaveService& service = game::LevelSaveService::Instance();
  service.saveName = name;
  // A failed save is reported and its seeds are skipped, while the caller carries on with the
  // remaining ones.
  if (const engine::FileResult saved = service.SaveGame(name); !saved) {
    std::cerr << "make_seeds: the world " << name << " was not saved: " << saved.error << "\n";
    return;
  }
  // The save lies in the running HeadlessGame's own folder, which its destructor deletes, so it
  // has to be read while that object lives.
  const auto text = ReadBytes(game::LevelSaveService::WorldFilePath(name));
  Write("world_rebuild", name, text);
  // world_rebuild gets the bare text, while save_files gets a leading selector byte: 0 for a world
  // here, as in FileSeeds, where 1 marks a blueprint.
  std::vector<uint8_t> seed{0};
  seed.insert(seed.end(), text.begin(), text.end());
  Write("save_files", name, seed);
}

// Worlds the game builds and saves itself: the scene as it starts, and a machine of many kinds of
// parts with wires, a painted block, a wheel on a bearing and a block on the ground.
void WorldSeeds() {
  // The constructor stops waiting after a limited number of frames, so it can return with the
  // scene unfinished; hence the check below. Leaving this function shuts the engine down and
  // removes its folder.
  fuzz::HeadlessGame game;
  if (!fuzz::HeadlessGame::Ready()) {
    std::cerr << "make_seeds: the game scene did not start\n";
    return;
  }
  // Must come before any part is placed, or the starting scene would no longer be what is saved.
  SaveWorldSeed("empty");

  const Vector3 at(8.f, 1.5f, 8.f);
  game::Root* machine = game::Root::Create(at, Quaternion::identity);
  // A kinematic body is not moved by gravity or contacts, so the machine stays where it was built
  // during the frames before the save.
  machine->rigidbody()->SetIsKinematic(true);
  std::vector<game::MultiBlock*> row;
  // Eight blocks one unit apart, at world x = 8 to 15. Put may return null, and the row keeps that
  // null, so entries are checked before use.
  for (int x = 0; x < 8; ++x) row.push_back(Put(machine, "blocks/YellowBlockPrefab", at + Vector3(float(x), 0.f, 0.f)));
  if (row[1]) row[1]->colorful()->SetColor(Color(1.f, 0.2f, 0.1f, 1.f), false);
  // Keyed by prefab path, so the wiring below can look parts up by kind. A part that could not be
  // made is stored as null, which Wire accepts.
  std::map<std::string, game::MultiBlock*> parts;
  const char* kinds[] = {"blocks/switch", "blocks/suspension", "blocks/driverseat", "blocks/engine",
                         "blocks/button", "blocks/timer",      "blocks/logicgate",  "blocks/textsign"};
  float x = 0.f;
  for (const char* kind : kinds) {
    // The second layer sits one unit above the row, at y = 2.5, with one part over each of the
    // eight block positions.
    parts[kind] = Put(machine, kind, at + Vector3(x, 1.f, 0.f));
    x += 1.f;
  }
  Wire(parts["blocks/switch"], parts["blocks/suspension"]);
  Wire(parts["blocks/driverseat"], parts["blocks/engine"]);
  // The timer is an end of this wire and of the next, so the save also holds a part with two
  // connections.
  Wire(parts["blocks/button"], parts["blocks/timer"]);
  Wire(parts["blocks/timer"], parts["blocks/logicgate"]);
  // The last block is centred at x = 15 and the wheel at x = 16, so the bearing goes on the right
  // face between them, at x = 15.5. The wheel starts without a root because Hang creates one.
  if (game::MultiBlock* axle = row.back()) {
    if (game::MultiBlock* wheel = Put(nullptr, "blocks/wheel", at + Vector3(8.f, 0.f, 0.f)))
      Hang(*axle->Blocks()[0], Vector3::right, *wheel);
  }
  if (game::Root* ground = game.ground()) Put(ground, "blocks/YellowBlockPrefab", Vector3(4.f, 0.5f, 4.f));
  // The new parts, wires and joint get a few frames to run before they are saved.
  game.Step(5);
  SaveWorldSeed("machine");
}

// Settings files and the golden world may be missing from `assets` and are then skipped, but its
// `lang` folder must exist: iterating a missing directory throws.
void FileSeeds(const fs::path& assets) {
  Texture2D picture(8, 6, Color32(10, 200, 30, 255));
  // One half-transparent pixel gives the PNG an alpha value other than 255; JPEG has no alpha
  // channel to keep it.
  picture.SetPixel(1, 1, Color(1, 0, 0, 0.5f));
  Write("images", "png", picture.EncodeToPNG());
  Write("images", "jpeg", picture.EncodeToJPG(80));

  // A WAV file from a clip of ours, written as the loader reads it.
  auto clip = AudioClip::Tone("beep", 440.f, 0.01f, 8000);
  std::vector<uint8_t> wav;
  // WAV numbers are little-endian, so the lowest byte is written first whatever the host's byte
  // order.
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) wav.push_back(uint8_t(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    wav.push_back(uint8_t(v));
    wav.push_back(uint8_t(v >> 8));
  };
  // Two bytes for each mono 16-bit sample: 80 samples make 160 data bytes, and the size written
  // after RIFF is 36 + 160 = 196. The 36 covers the WAVE tag (4), the format chunk (24) and the
  // data chunk's header (8).
  const uint32_t dataBytes = uint32_t(clip->samples()) * 2;
  wav.insert(wav.end(), {'R', 'I', 'F', 'F'});
  u32(36 + dataBytes);
  wav.insert(wav.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  // A 16-byte format chunk: PCM, one channel, 8000 samples and 16000 bytes a second, 2 bytes a
  // frame, 16 bits a sample. Rate and width must agree with the byte rate, 8000 * 2.
  u32(16), u16(1), u16(1), u32(8000), u32(16000), u16(2), u16(16);
  wav.insert(wav.end(), {'d', 'a', 't', 'a'});
  u32(dataBytes);
  // The clip supplies just the length. The samples are a ramp, 0, 1000 up to 6000 and then 0
  // again, which stays well within 16 bits.
  for (int i = 0; i < clip->samples(); ++i) u16(uint16_t(int16_t(1000 * (i % 7))));
  Write("wav", "tone", wav);

  // A bundle of every asset kind and its manifest, as the content builder writes them.
  BundleBuilder builder;
  builder.AddTexture("bark", picture.EncodeToPNG());
  builder.AddMesh("rock", *Mesh::CreateCube(1.f));
  // The template refers to the mesh "rock" by name, so the two names have to match.
  builder.AddTemplate("tree", "maps/tree", "rock");
  builder.AddClip("wind", wav);
  const std::string bundle = builder.BuildBytes();
  // The bundles target takes an even first byte as a bundle and an odd one as a manifest, hence 0
  // here and 1 below.
  std::vector<uint8_t> seed{0};
  seed.insert(seed.end(), bundle.begin(), bundle.end());
  Write("bundles", "bundle", seed);
  // Computed from the finished bundle bytes, with the four names added above, so manifest and
  // bundle describe the same content.
  const std::string manifest = BundleBuilder::ManifestText(bundle, {"bark", "rock", "tree", "wind"});
  seed.assign(1, 1);
  seed.insert(seed.end(), manifest.begin(), manifest.end());
  Write("bundles", "manifest", seed);

  for (const char* name : {"InputSettings.json", "GameSettings.json"}) {
    const auto bytes = ReadBytes(assets / name);
    if (bytes.empty()) continue;
    // The selector follows the json_loaders switch: 0 for input settings, 1 for game settings. It
    // is taken from the file name's first letter, so another file in this list would need its own
    // case.
    std::vector<uint8_t> seed{uint8_t(name[0] == 'I' ? 0 : 1)};
    seed.insert(seed.end(), bytes.begin(), bytes.end());
    Write("json_loaders", name, seed);
  }
  for (const auto& entry : fs::directory_iterator(assets / "lang")) {
    auto bytes = ReadBytes(entry.path());
    // The value 2 selects the language loader, which uses the text both as the language list and
    // as the English table.
    bytes.insert(bytes.begin(), 2);
    Write("json_loaders", "lang-" + entry.path().filename().string(), bytes);
  }

  // A world with every record, and the same text as a blueprint with a tiny picture.
  if (auto world = ReadBytes(assets / "persistence" / "golden_world.txt"); !world.empty()) {
    std::vector<uint8_t> seed{0};
    seed.insert(seed.end(), world.begin(), world.end());
    Write("save_files", "world", seed);
    // Reuses the world seed: the selector changes from 0 to 1, and the picture text follows the
    // world after a bar.
    seed[0] = 1;
    const std::string tail = "|iVBORw0KGgo=";
    seed.insert(seed.end(), tail.begin(), tail.end());
    Write("save_files", "blueprint", seed);
  }

  // A real preferences file of ours.
  const fs::path prefs = g_out / "preferences.tmp";
  // A file left by an interrupted run would otherwise be opened with its old contents and leak
  // into the seed.
  fs::remove(prefs);
  {
    // The inner block destroys the store before the file is read, so the copy is taken after
    // Save() and with the store gone.
    PreferencesStore store(prefs.string());
    store.SetInt("Money", 120);
    store.SetFloat("Sensivity", 2.5f);
    store.SetString("Language", "English");
    store.Save();
  }
  Write("preferences", "store", ReadBytes(prefs));
  // The temporary file sits in the corpus root, beside the targets' folders, and is not a seed
  // itself.
  fs::remove(prefs);
}
}  // namespace

int main(int argc, char** argv) {
  // Both folders are required, and the check comes before anything is created on disk.
  if (argc < 3) {
    std::cerr << "usage: make_seeds OUT_FOLDER ASSETS_FOLDER\n";
    return 2;
  }
  fuzz::Quiet();
  g_out = argv[1];
  fs::create_directories(g_out);
  // First, before the room seeds stand in for the network's instantiation.
  WorldSeeds();
  CodecSeeds();
  RoomSeeds();
  ChatSeeds();
  TextSeeds();
  FileSeeds(argv[2]);
  return 0;
}
