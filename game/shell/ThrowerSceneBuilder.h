#pragma once
// Builds the throwers' part of the game scene under the managers' root: the tapped and the
// automatic thrower controllers and the coin and gem item managers with their amount
// tables. Called before the slot sets are built, so the board's ports are bound when
// the first items are set up.
namespace hv {

class GameObject;
class Scene;
struct GameContent;

void BuildThrowers(Scene& scene, GameObject* managers, const GameContent& content);

}  // namespace hv
