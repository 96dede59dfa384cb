/*
 * Sets up an ad slot for the interstitial format and shows its ad when one is loaded, first
 * marking the facade's AdShown; otherwise the request shows nothing, though it may start a load.
 */
#include "game/services/Interstitial.h"

#include "game/services/AdsManagerWrapper.h"

namespace hv {

Interstitial::Interstitial()
    : AdSlot({AdFormat::Interstitial, "Inter Loading with ID Number", "Inter Loaded with ID Number",
              "Inter Failed to Load", /*readsConsent=*/true, /*destroysReplacedAd=*/true},
             "local-interstitial") {}

void Interstitial::ShowAd() {
    AdsManagerWrapper::Write("Inter Show Called");
    if (!isAdAvailable()) return;
    if (AdsManagerWrapper::Instance) AdsManagerWrapper::Instance->AdShown = true;
    AdView->Show();
}

}  // namespace hv
