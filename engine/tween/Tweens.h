#pragma once
// Starting tweens. Every factory makes a tween that starts playing on the next tween tick
// of the current engine, targeted at what it animates (so Tweens::Kill(obj) finds it), and
// returns its handle for settings:
//   Tweens::Move(card, slot, 0.3f).SetEase(Ease::OutBack).OnComplete([this] { Land(); });
//   Tweens::Fade(banner, 0, 0.5f).SetDelay(1);
//   Tweens::Kill(card);
// Start values are read when a tween actually starts, after its delay. A null target (or
// no running engine) gives an empty handle, on which every call does nothing.
#include <functional>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenHandle.h"

namespace hv {

class CanvasGroup;
class GameObject;
class Image;
class Object;
class SpriteRenderer;
class Text;

namespace Tweens {

// Positions: world, or local to the parent.
TweenHandle Move(GameObject* obj, Vector3 to, float duration);
TweenHandle LocalMove(GameObject* obj, Vector3 to, float duration);
// To `to` in `jumps` hops, each rising `height` above the straight line between start and
// end; the ease shapes the whole path.
TweenHandle Jump(GameObject* obj, Vector3 to, float height, int jumps, float duration);

// Local scale.
TweenHandle Scale(GameObject* obj, Vector3 to, float duration);
TweenHandle Scale(GameObject* obj, float to, float duration);
// Shakes the scale by up to `punch` and settles back where it was: `vibrato` swings, each
// smaller than the last, and `elasticity` (0..1) how far each swing goes back past the
// start, 0 meaning it only ever grows.
TweenHandle PunchScale(GameObject* obj, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);

// Alpha of a colour, or of a whole group; kept within 0..1.
TweenHandle Fade(Image* image, float to, float duration);
TweenHandle Fade(Text* text, float to, float duration);
TweenHandle Fade(SpriteRenderer* sprite, float to, float duration);
TweenHandle Fade(CanvasGroup* group, float to, float duration);
// Fill amount of a bar or clock image, kept within 0..1.
TweenHandle Fill(Image* image, float to, float duration);

// Any float: from `from` to `to` through a setter, or from what the getter reads at start.
// These have no target; give them one with SetTarget when the setter reaches into a scene
// object, so they end with it.
TweenHandle Value(float from, float to, float duration, std::function<void(float)> setter);
TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);

// An empty sequence, to build with Append/Join/Insert in the same frame.
SequenceHandle Sequence();

// See TweenManager. Return how many were killed.
int Kill(const Object* target, bool complete = false);
int KillById(std::string_view id, bool complete = false);
void KillAll(bool complete = false);
bool IsTweening(const Object* target);

}  // namespace Tweens
}  // namespace hv
