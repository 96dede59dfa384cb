#pragma once
// Keeps the main camera `sceneWidth` world units across on every screen shape, so the
// board and the map fit a phone's width whether it is tall or wide. Takes the main camera
// when created and sets its size every frame (the window may be resized at any time).
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace hv {

class Camera;

class CameraObjectDetection : public ComponentOf<CameraObjectDetection> {
public:
    Ref<Camera> cam;
    float sceneWidth = 10;

    void Awake() override;
    void Update() override;
};

}  // namespace hv
