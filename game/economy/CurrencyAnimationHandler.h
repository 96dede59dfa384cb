#pragma once
// The collect flight of a tapped collectible: a copy of the item's picture flies from the
// item to its counter in the header, and the header is refreshed when it lands. Ten
// pooled pictures, made from a template when the component is created and used in turn,
// so a second tap while a flight is running takes the next one and both arrive.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace hv {

class GameObject;
class MergeInfo;

class CurrencyAnimationHandler : public ComponentOf<CurrencyAnimationHandler> {
public:
    static CurrencyAnimationHandler* instance;
    static constexpr int kPoolSize = 10;

    // Designer-set.
    Ref<GameObject> PrefaImage;

    // Run time.
    std::vector<Ref<GameObject>> Images;
    int count = 0;

    void Awake() override;
    void OnDestroy() override;

    void Animation(MergeInfo* MI);
    // Pictures flying now.
    int flightsInProgress() const;
};

}  // namespace hv
