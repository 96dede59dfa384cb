#pragma once
// Puts the services into the game scene: the ads facade with its five kinds and the
// countdown panel, remote values, analytics, and local notifications.
namespace hv {

class GameObject;
class Scene;
struct GameContent;

void BuildServices(Scene& scene, GameObject* managers, GameObject* canvas, const GameContent& content);

}  // namespace hv
