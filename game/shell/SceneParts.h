#pragma once
// Small builders for the scene's UI parts, shared by the scene builders: a picture and a
// text label placed in canvas units under a parent.
#include <string>

#include "engine/core/Math.h"

namespace hv {

class GameObject;
class Scene;
class Text;

// A picture that does not catch the pointer (decorations, marks, icons).
GameObject* Picture(Scene& scene, GameObject* parent, const std::string& name, const std::string& sprite, Vector2 size,
                    Vector3 at, bool shown = true);
Text* Label(Scene& scene, GameObject* parent, const std::string& name, Vector3 at, float fontSize = 40,
            Vector2 size = {160, 60});

}  // namespace hv
