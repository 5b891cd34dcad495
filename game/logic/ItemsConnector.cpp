#include "game/logic/ItemsConnector.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "game/construction/Connection.h"
#include "game/logic/LineRendererInit.h"
#include "game/multiplayer/MultiplayerConnector.h"
#include "game/services/Tutorial.h"
#include "game/world/AssignGroundRoot.h"

namespace game {

using namespace engine;

namespace {
constexpr const char* kLog = "[ItemsConnector]: ";

bool Alive(const Connection* c) { return c && !c->IsPendingDestroy() && !c->gameObject()->IsPendingDestroy(); }

// Removes the first wire entry naming `end`, handing its line back in `line`.
bool TakeEntry(std::vector<ConnectionLinerendererCombination>& wires, const Connection* end, LineRenderer*& line) {
  auto it = std::find_if(wires.begin(), wires.end(), [end](const auto& w) { return w.Connection.get() == end; });
  if (it == wires.end()) return false;
  line = it->LineRenderer.get();
  wires.erase(it);
  return true;
}

void ErasePartner(std::vector<Ref<Connection>>& partners, const Connection* end) {
  auto it = std::find_if(partners.begin(), partners.end(), [end](const auto& c) { return c.get() == end; });
  if (it != partners.end()) partners.erase(it);
}

Transform* GroundTransform() {
  for (AssignGroundRoot* ground : FindObjectsOfType<AssignGroundRoot>())
    if (ground->isActiveAndEnabled()) return ground->transform();
  return nullptr;
}
}  // namespace

ItemsConnector::ItemsConnector() { RegisterRules(); }

void ItemsConnector::Awake() { Instance = this; }

void ItemsConnector::OnDestroy() {
  if (Instance.get() == this) Instance.Reset();
}

bool ItemsConnector::AddRule(ItemKind first, ItemKind second, Handler connect, Handler disconnect) {
  const ItemKindPair key{first, second};
  if (connectRules.count(key)) {
    Debug::LogError(Str("Smthg wrong with: ", ItemKindName(first), " and ", ItemKindName(second)));
    return false;
  }
  connectRules.emplace(key, std::move(connect));
  disconnectRules.emplace(key, std::move(disconnect));
  return true;
}

bool ItemsConnector::CanConnect(Connection* a, Connection* b) const {
  return a && b && connectRules.count(ItemKindPair{a->Type, b->Type}) > 0;
}

bool ItemsConnector::Wired(const Connection* a, const Connection* b) {
  return a && b && std::any_of(a->OtherConnections.begin(), a->OtherConnections.end(), [b](const Ref<Connection>& c) {
           return c.get() == b;
         });
}

void ItemsConnector::Connect(Connection* a, Connection* b) {
  if (a) a->CleanConnections();
  if (b) b->CleanConnections();
  if (!Alive(a) || !Alive(b)) return;
  auto rule = connectRules.find(ItemKindPair{a->Type, b->Type});
  if (rule == connectRules.end() || !rule->second) {
    Debug::LogError(Str(kLog, "no wire rule for ", ItemKindName(a->Type), " and ", ItemKindName(b->Type)));
    return;
  }
  // A wire replayed from the room or restored twice is there already.
  if (Wired(a, b)) return;
  rule->second(*this, *a, *b);
  // Only a wire that was made counts for the tutorial: a refused one would teach the wrong thing.
  if (!Wired(a, b)) return;
  if (Tutorial* tutorial = Tutorial::Instance.get()) {
    tutorial->Action("Connect");
    tutorial->Action("Connect_" + std::string(ItemKindName(a->Type)));
    tutorial->Action("Connect_" + std::string(ItemKindName(b->Type)));
  }
}

void ItemsConnector::Disconnect(Connection* a, Connection* b) {
  if (a) a->CleanConnections();
  if (b) b->CleanConnections();
  if (!Alive(a) || !Alive(b)) return;
  auto rule = disconnectRules.find(ItemKindPair{a->Type, b->Type});
  if (rule == disconnectRules.end() || !rule->second) {
    Debug::LogError(Str(kLog, "no wire rule for ", ItemKindName(a->Type), " and ", ItemKindName(b->Type)));
    return;
  }
  rule->second(*this, *a, *b);
  if (Tutorial* tutorial = Tutorial::Instance.get()) tutorial->Action("Disconnect");
}

void ItemsConnector::ConnectSynced(Connection* a, Connection* b) {
  if (a) a->Connect(b, true);
}

void ItemsConnector::DisconnectSynced(Connection* a, Connection* b) {
  if (a) a->Disconnect(b, true);
}

std::shared_ptr<Material> ItemsConnector::MaterialFor(const engine::Color& color, Material* own) {
  std::erase_if(lineMaterials, [](const auto& entry) { return !entry.second; });
  for (const auto& entry : lineMaterials)
    if (entry.first == color) return entry.second;
  std::shared_ptr<Material> made = own ? std::make_shared<Material>(*own) : std::make_shared<Material>();
  made->SetColor("_EmissionColor", color);
  made->SetTexture("_Texture", lineTexture);
  lineMaterials.emplace_back(color, made);
  return made;
}

void ItemsConnector::CreateLine(Connection* source, Connection* target, const engine::Color& color) {
  if (!source || !target) return;
  GameObject* object = linePrefab ? Instantiate(linePrefab) : nullptr;
  if (!object) {
    // A scene without a wire template still records and draws the wire.
    object = GameObject::Create("Line");
    object->AddComponent<LineRenderer>();
  }
  auto* line = object->GetComponentInChildren<LineRenderer>(true);
  if (!line) line = object->AddComponent<LineRenderer>();
  auto* init = object->GetComponent<LineRendererInit>();
  if (!init) init = object->AddComponent<LineRendererInit>();
  object->transform()->SetRotation(Quaternion::identity);
  if (Transform* ground = GroundTransform()) object->transform()->SetParent(ground, true);
  if (lineMaterial) line->SetSharedMaterial(lineMaterial);
  line->textureMode = LineTextureMode::Tile;
  std::shared_ptr<Material> shared = MaterialFor(color, lineMaterial ? lineMaterial.get() : nullptr);
  init->material = shared;
  init->Color = color;
  if (line->positionCount() < 2) line->SetPositionCount(2);
  line->SetPosition(0, source->transform()->position());
  line->SetPosition(1, target->transform()->position());
  // The wire itself can be aimed at to remove it.
  if (!object->GetComponentInChildren<Collider>(true)) LineRendererInit::AddColliderToLine(line);
  init->Inited = true;
  init->SetConnections(source, target);
  source->OutgoingConnections.push_back({target, line});
  target->IncomingConnections.push_back({source, line});
  if (!Wired(source, target)) source->OtherConnections.emplace_back(target);
  if (!Wired(target, source)) target->OtherConnections.emplace_back(source);
  if (MultiplayerConnector* relay = MultiplayerConnector::Instance.get()) relay->AddLine(init, source, target);
}

void ItemsConnector::DestroyLine(Connection* source, Connection* target) {
  if (!source || !target) return;
  LineRenderer* outgoing = nullptr;
  LineRenderer* incoming = nullptr;
  TakeEntry(source->OutgoingConnections, target, outgoing);
  TakeEntry(target->IncomingConnections, source, incoming);
  if (LineRenderer* line = incoming ? incoming : outgoing) Object::Destroy(line->gameObject());
  // A wire whose line is already gone (its entries may have gone with it) leaves the partner lists
  // too: else the pair would count as wired for ever and could never be wired again.
  ErasePartner(source->OtherConnections, target);
  ErasePartner(target->OtherConnections, source);
}

}  // namespace game
