#pragma once
// Builds the economy's part of the game scene: the wallet, the energy timer, the time
// keeper, the reward router and the XP manager under the managers' root (after the store
// facade, so they load what it wrote), the currency header at the top of the canvas,
// the payout flights, and the pop-up holder with the XP pop-up.
namespace hv {

class GameObject;
class Scene;
struct GameContent;

void BuildEconomy(Scene& scene, GameObject* managers, GameObject* canvas, const GameContent& content);

}  // namespace hv
