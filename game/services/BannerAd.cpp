/*
 * ShowAd stores place and size before LoadAd, because the load calls CompleteRequest, which copies
 * them into the request; Update later calls OnAdLoaded.
 */
#include "game/services/BannerAd.h"

namespace hv {

// Banners log nothing.
BannerAd::BannerAd()
    : AdSlot({AdFormat::Banner, nullptr, nullptr, nullptr, /*readsConsent=*/true, /*destroysReplacedAd=*/true},
             "local-banner") {}

void BannerAd::ShowAd(AdPosition position, AdSize size) {
    BannerPos = position;
    BannerSize = size;
    AdHideCalled = false;
    LoadAd();
}

void BannerAd::CompleteRequest(AdLoadRequest& request) const {
    request.position = BannerPos;
    request.size = BannerSize;
}

void BannerAd::OnAdLoaded() {
    if (!AdHideCalled && AdView) AdView->Show();
}

void BannerAd::Hide() {
    AdHideCalled = true;
    // DropAds also drops the listener, so no later answer could clear this.
    AdLoading = false;
    DropAds(/*destroy=*/true);
}

}  // namespace hv
