#pragma once
// Puts the services into the game scene: the ads facade with its five kinds and the
// countdown panel, remote values, analytics, and local notifications. They live across
// scene loads, and keeping one keeps its whole object, so each sits on a root object that
// holds services only (`services` for the holders without an object of their own).
namespace hv {

class GameObject;
class Scene;
struct GameContent;

void BuildServices(Scene& scene, GameObject* services, GameObject* canvas, const GameContent& content);

}  // namespace hv
