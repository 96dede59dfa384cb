/*
 * Routes a reward by its kind: XP goes to the level progression, gems, crowns and energy go to the
 * wallet, and the header is redrawn afterwards. It also answers whether the open board holds a
 * list of products, and which picture belongs to a reward kind. Balances and item counts are kept
 * elsewhere and are only passed on or compared here.
 */
#include "game/economy/CurrencyManagerScript.h"

#include "game/board/MergeManager.h"
#include "game/economy/EnergyItemManager.h"
#include "game/economy/GameCurrencyHandler.h"
#include "game/economy/LevelProgression.h"
#include "game/economy/ProductCounter.h"

namespace hv {

CurrencyManagerScript* CurrencyManagerScript::Instance = nullptr;

void CurrencyManagerScript::Awake() { Instance = this; }

void CurrencyManagerScript::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void CurrencyManagerScript::CurrencyAddFunction(RewardName rewardname, int rewardamount) {
    GameCurrencyHandler* wallet = GameCurrencyHandler::instance;
    switch (rewardname) {
        case RewardName::EXP:
            if (LevelProgression* xp = Port<LevelProgression>::Get()) xp->IncreaseXP(rewardamount);
            break;
        case RewardName::Gems:
            if (wallet) wallet->AddToGems(rewardamount);
            break;
        case RewardName::Crowns:
            if (wallet) wallet->AddToCoins(rewardamount);
            break;
        case RewardName::Energy:
            if (wallet) wallet->AddToEnergy(rewardamount, GameCurrencyHandler::OpenGridID());
            // CheckStatus looks at the grids' new amounts, so it has to follow the credit; it
            // starts or stops the countdown to match.
            if (EnergyItemManager* energy = EnergyItemManager::instance) energy->CheckStatus();
            break;
        default:
            break;
    }
    // Comes after CheckStatus so that the header also shows points which a catch-up there may have
    // added.
    if (wallet) wallet->UpdateUI();
}

// Entries are tested one by one and the first shortfall ends the check: 2 held against 3 asked
// gives false. An empty list gives true. Entries for the same product are not added up, so asks of
// 2 and 3 both pass with 3 held.
bool CurrencyManagerScript::ProductIsGreater(std::span<const ProductRequiredData> productrequired) const {
    MergeManager* mm = MergeManager::Instance;
    for (const ProductRequiredData& need : productrequired) {
        const ProductIDsData* product = mm ? mm->Product(need.productIDsData) : nullptr;
        // A product the catalogue does not know can never be held.
        if (!product) return false;
        const ProductCounter* board = Port<ProductCounter>::Get();
        const int held =
            board ? board->HowManyItemAvailable(product->ProductName, GameCurrencyHandler::OpenGridID()) : 0;
        if (held < need.ProductAmount) return false;
    }
    return true;
}

std::string CurrencyManagerScript::CurrencyPicture(RewardName rewardname) const {
    // A negative value becomes a huge index here, so the single bound check below covers both
    // ends.
    auto i = static_cast<std::size_t>(rewardname);
    const auto& pictures = CurrencySprite.CurrencySprite;
    return i < pictures.size() ? pictures[i] : std::string();
}

}  // namespace hv
