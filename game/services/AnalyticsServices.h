#pragma once
// The outside analytics services the game reports to, as the facade calls them. Each is a
// small interface so the shipped file-writing providers and the recording test double can
// stand behind it. Calls come from the game's main thread.
#include <functional>
#include <map>
#include <string>

namespace hv {

enum class ProgressionStatus { Start, Complete, Fail };

// Design and progression events.
class ProgressAnalyticsService {
public:
    virtual ~ProgressAnalyticsService() = default;
    virtual void Initialize() = 0;
    virtual void DesignEvent(const std::string& eventId) = 0;
    virtual void DesignEvent(const std::string& eventId, float value) = 0;
    virtual void ProgressionEvent(ProgressionStatus status, const std::string& progression) = 0;
};

// Named events with text parameters.
class AttributionService {
public:
    virtual ~AttributionService() = default;
    virtual void SendEvent(const std::string& name, const std::map<std::string, std::string>& parameters) = 0;
};

// Named events, once the service has found what it depends on.
class AppAnalyticsService {
public:
    virtual ~AppAnalyticsService() = default;
    // `done(available, status)` may run on any thread, once.
    virtual void CheckDependencies(std::function<void(bool available, std::string status)> done) = 0;
    virtual void SetCollectionEnabled(bool on) = 0;
    virtual void LogEvent(const std::string& name) = 0;
};

}  // namespace hv
