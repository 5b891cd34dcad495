#pragma once

namespace game {

class ItemsConnector;

// The wire rules of the screen and camera pair and of the teleporter pair.
void RegisterFunctionalWireRules(ItemsConnector& table);

}  // namespace game
