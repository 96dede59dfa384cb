#pragma once
// The merge hint: after a release (and once a little after start) the board looks for two
// equal items that could merge and pulses them, one pair for each grid. Locked items take
// part only as the second of a pair, stored items never. It holds nothing of its own: the
// search flag stays with the board manager.
#include <vector>

namespace hv {

class MergeInfo;
class MergeManager;

class MergeHints {
public:
    // Stops every hint pulse, then starts one pair per grid when a pair is there.
    static void Search(MergeManager& board);

private:
    // Groups the candidates by identity and pulses one pair of a random group.
    static void PulseOnePair(MergeManager& board, std::vector<MergeInfo*>& items);
};

}  // namespace hv
