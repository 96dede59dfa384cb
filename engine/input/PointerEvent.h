#pragma once
// Pointer input as it reaches the game: one pointer (mouse or a single touch) with
// phases, at a world position. Front ends and tests both push these into the engine's
// queue; nothing else feeds input to the game.
#include "engine/core/Math.h"

namespace hv {

enum class PointerPhase { Down, Move, Up };

struct PointerEvent {
    PointerPhase phase = PointerPhase::Down;
    Vector2 world{};
};

class GameObject;

// What a handler receives.
struct PointerEventData {
    Vector2 position{};       // world position of the pointer now
    Vector2 pressPosition{};  // world position of the press
    GameObject* pressTarget = nullptr;
    GameObject* currentTarget = nullptr;  // topmost object under the pointer now
};

// Components that take pointer events implement this. Presses go to the topmost object
// under the pointer and bubble up to the nearest ancestor with a handler; drag and release
// go to the object that took the press; a click is a release over that same object.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
};

}  // namespace hv
