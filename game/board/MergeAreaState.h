#pragma once
// What the board asks of whoever runs the merge area above it: which board is open (the
// energy, the queue buttons and the throws follow it), the flag a merge raises so the task
// bar recounts its sounds once, and closing the area from the panel's back button. Bound
// by the UI manager while it lives; with nobody bound the main board counts as open.
#include <string_view>

#include "engine/core/Port.h"

namespace hv {

class MergeAreaState {
public:
    static constexpr std::string_view PortName = "MergeAreaState";
    virtual int OpenGridID() const = 0;
    virtual void SetTaskCountAlreadyExist(bool on) = 0;
    virtual void CloseMergeArea() = 0;

    static int OpenGrid() {
        const MergeAreaState* s = Port<MergeAreaState>::Get();
        return s ? s->OpenGridID() : 0;
    }
    static void MergeMadeItem() {
        if (MergeAreaState* s = Port<MergeAreaState>::Get()) s->SetTaskCountAlreadyExist(true);
    }

protected:
    ~MergeAreaState() = default;
};

}  // namespace hv
