#pragma once
// Read-only views of the wallet, the energy timer and the flights for tools: the
// driver's dump.
#include <nlohmann/json.hpp>

namespace hv {

// Coins, gems, XP, level, XP needed, the energy of every grid, the energy countdown and
// the flights in progress. Null when there is no wallet.
nlohmann::ordered_json DumpWallet();

}  // namespace hv
