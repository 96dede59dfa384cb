/*
 * Maps the calls of three analytics interfaces onto one event log, tagging each line with this
 * object's service name. Design and progression events go under fixed names with their details as
 * parameters, while the other events keep the caller's name.
 */
#include "game/services/JsonLinesAnalytics.h"

namespace hv {

void JsonLinesAnalytics::DesignEvent(const std::string& eventId) {
    file_->Append(service_, "design", {{"eventId", eventId}});
}

void JsonLinesAnalytics::DesignEvent(const std::string& eventId, float value) {
    file_->Append(service_, "design", {{"eventId", eventId}, {"value", value}});
}

void JsonLinesAnalytics::ProgressionEvent(ProgressionStatus status, const std::string& progression) {
    const char* s = status == ProgressionStatus::Start      ? "Start"
                    : status == ProgressionStatus::Complete ? "Complete"
                                                            : "Fail";
    file_->Append(service_, "progression", {{"status", s}, {"progression", progression}});
}

void JsonLinesAnalytics::SendEvent(const std::string& name, const std::map<std::string, std::string>& parameters) {
    nlohmann::ordered_json p = nlohmann::ordered_json::object();
    // The map iterates in key order, so parameters are written sorted by key, not in the order the
    // caller listed them.
    for (const auto& [k, v] : parameters) p[k] = v;
    file_->Append(service_, name, p);
}

void JsonLinesAnalytics::LogEvent(const std::string& name) {
    // The collection switch gates only this method; design, progression and attribution events are
    // written regardless.
    if (collecting_) file_->Append(service_, name, nlohmann::ordered_json::object());
}

}  // namespace hv
