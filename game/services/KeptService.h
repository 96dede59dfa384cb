#pragma once
// The rule for services that live across scene loads (ads, remote values, analytics,
// notifications). Each scene that needs them builds them, so the second scene to load
// meets the first scene's copies, still alive, and its own. The first copy stays; a
// later copy must remove itself and nothing else, because the object it sits on may
// carry other controllers of the new scene.
namespace hv {

class Component;

// Removes `copy`: its whole object when `copy` was the only live component there (with
// the object's children when `ownsChildren`, as the ads facade owns the kinds below it),
// else only the component.
void RemoveSecondCopy(Component& copy, bool ownsChildren = false);

}  // namespace hv
