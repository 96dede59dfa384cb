#pragma once
// Placeholder of the other phone platform's scheduler: the scene carries it, it does nothing.
#include "engine/scene/Component.h"

namespace hv {

class _IOSNotification : public ComponentOf<_IOSNotification> {};

}  // namespace hv
