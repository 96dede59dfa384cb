#pragma once
// Stand-in for the social network SDK: it has to be initialised before it accepts app
// events, reports app activations, and writes what it is given to its own event file.
// Initialisation answers at once unless told to wait (a slow SDK), in which case it answers
// when CompleteInit() is called.
#include <functional>
#include <memory>
#include <string>

#include "game/services/EventLogFile.h"

namespace hv {

class SocialSdk {
public:
    explicit SocialSdk(std::shared_ptr<EventLogFile> file, bool answersAtOnce = true)
        : file_(std::move(file)), answersAtOnce_(answersAtOnce) {}
    virtual ~SocialSdk() = default;

    virtual bool IsInitialized() const { return initialized_; }
    virtual void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideApp);
    virtual void ActivateApp();
    virtual void LogAppEvent(const std::string& name);
    virtual void SetAdvertiserTrackingEnabled(bool on) { advertiserTracking = on; }
    virtual void SetAutoLogAppEventsEnabled(bool on) { autoLogAppEvents = on; }

    // Answers a waiting Init; `succeeded` false leaves the SDK uninitialised.
    void CompleteInit(bool succeeded = true);

    bool advertiserTracking = false;
    bool autoLogAppEvents = false;
    int activations = 0;

private:
    std::shared_ptr<EventLogFile> file_;
    bool answersAtOnce_;
    bool initialized_ = false;
    std::function<void()> pending_;
};

}  // namespace hv
