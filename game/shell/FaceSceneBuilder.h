#pragma once
// Builds the two faces of the game scene from the content's layouts: the world map (the
// home screen, with the button that opens the merge area) and the merge panel that slides
// the boards in over it, with its item-use buttons and back button (ui/faces.json); then
// the UI manager with the story panels, their templates and the fade (ui/overlays.json).
// What they look like and where they sit is data; these functions only wire buttons and
// the fade, and point the UI manager at nodes of other layouts. The boards' own cells are
// built by the game scene builder into the panels made here.
#include "engine/ui/UiBuilder.h"

namespace hv {

class GameObject;
class Scene;
struct GameContent;

// The map face and the merge panel; call before the boards are built and before the
// rest of the canvas, so both are drawn under it.
UiBuilder::Nodes BuildFaces(Scene& scene, const GameContent& content, GameObject* canvas);
// Call last: the fade panel covers everything drawn before it. `faces` is what
// BuildFaces returned.
void BuildUIManager(Scene& scene, const GameContent& content, GameObject* managers, GameObject* canvas,
                    const UiBuilder::Nodes& faces);

}  // namespace hv
