#pragma once
// A test double for the analytics services: it records every event as one line of text
// ("service|name|k=v,k=v"), and answers the dependency check when the test says so.
#include <functional>
#include <string>
#include <vector>

#include "game/services/AnalyticsServices.h"

namespace hv {

class RecordingAnalytics final : public ProgressAnalyticsService,
                                 public AttributionService,
                                 public AppAnalyticsService {
public:
    explicit RecordingAnalytics(std::vector<std::string>* journal) : journal_(journal) {}

    void Initialize() override { ++initializations; }
    void DesignEvent(const std::string& eventId) override { Note("design|" + eventId); }
    void DesignEvent(const std::string& eventId, float value) override;
    void ProgressionEvent(ProgressionStatus status, const std::string& progression) override;
    void SendEvent(const std::string& name, const std::map<std::string, std::string>& parameters) override;
    void CheckDependencies(std::function<void(bool, std::string)> done) override { pendingCheck = std::move(done); }
    void SetCollectionEnabled(bool on) override { collecting = on; }
    void LogEvent(const std::string& name) override { Note("app|" + name); }

    int initializations = 0;
    bool collecting = false;
    std::function<void(bool, std::string)> pendingCheck;

private:
    void Note(std::string line) { journal_->push_back(std::move(line)); }
    std::vector<std::string>* journal_;
};

}  // namespace hv
