/*
 * Keeps each ad it creates in `ads`, in load order, so a test can look one up by format and answer
 * it through its listener.
 */
#include "game/services/ScriptedAdSdk.h"

namespace hv {

std::shared_ptr<SdkAd> ScriptedAdSdk::Load(const AdLoadRequest& request, std::shared_ptr<AdListener> listener) {
    auto ad = std::make_shared<Ad>();
    ad->request = request;
    ad->listener = std::move(listener);
    ads.push_back(ad);
    return ad;
}

void ScriptedAdSdk::CompleteInitialization(std::vector<AdapterStatus> adapters) {
    if (auto done = std::move(initDone_)) done(std::move(adapters));
    // A moved-from std::function has an unspecified value, so it is emptied explicitly; completing
    // again then calls nothing.
    initDone_ = nullptr;
}

std::shared_ptr<ScriptedAdSdk::Ad> ScriptedAdSdk::Last(AdFormat format) const {
    for (auto it = ads.rbegin(); it != ads.rend(); ++it)
        if ((*it)->request.format == format) return *it;
    return nullptr;
}

std::vector<std::string> ScriptedAdSdk::UnitsLoaded(AdFormat format) const {
    std::vector<std::string> out;
    for (const auto& a : ads)
        if (a->request.format == format) out.push_back(a->request.unitId);
    return out;
}

}  // namespace hv
