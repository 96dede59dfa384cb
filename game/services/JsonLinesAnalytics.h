#pragma once
// The analytics provider shipped: each service writes its events as JSON lines to its own
// file in the save folder (analytics-<service>.jsonl), so a developer can read exactly what
// the game reports. One object stands for one service, whichever interface it is used by.
#include <memory>
#include <string>

#include "game/services/AnalyticsServices.h"
#include "game/services/EventLogFile.h"

namespace hv {

class JsonLinesAnalytics final : public ProgressAnalyticsService,
                                 public AttributionService,
                                 public AppAnalyticsService {
public:
    // `file` may write nowhere (a store kept in memory).
    JsonLinesAnalytics(std::string service, std::shared_ptr<EventLogFile> file)
        : service_(std::move(service)), file_(std::move(file)) {}

    void Initialize() override { initialized_ = true; }
    void DesignEvent(const std::string& eventId) override;
    void DesignEvent(const std::string& eventId, float value) override;
    void ProgressionEvent(ProgressionStatus status, const std::string& progression) override;
    void SendEvent(const std::string& name, const std::map<std::string, std::string>& parameters) override;
    // Everything it needs is on this machine.
    void CheckDependencies(std::function<void(bool, std::string)> done) override { done(true, "Available"); }
    void SetCollectionEnabled(bool on) override { collecting_ = on; }
    void LogEvent(const std::string& name) override;

    const std::string& service() const { return service_; }

private:
    std::string service_;
    std::shared_ptr<EventLogFile> file_;
    bool initialized_ = false;
    bool collecting_ = true;
};

}  // namespace hv
