/*
 * Formats the events that need more than a plain join and appends them to the caller's journal in
 * call order. The journal is not owned and must outlive this object.
 */
#include "game/services/RecordingAnalytics.h"

#include <cstdio>

namespace hv {

void RecordingAnalytics::DesignEvent(const std::string& eventId, float value) {
    char v[32];
    // %g drops trailing zeros: 3 is written as "3", 2.5 as "2.5".
    std::snprintf(v, sizeof v, "%g", static_cast<double>(value));
    Note("design|" + eventId + "|" + v);
}

void RecordingAnalytics::ProgressionEvent(ProgressionStatus status, const std::string& progression) {
    const char* s = status == ProgressionStatus::Start      ? "start"
                    : status == ProgressionStatus::Complete ? "complete"
                                                            : "fail";
    Note(std::string("progression|") + s + "|" + progression);
}

void RecordingAnalytics::SendEvent(const std::string& name, const std::map<std::string, std::string>& parameters) {
    std::string line = "attribution|" + name + "|";
    bool first = true;
    // The map iterates in key order, so the line does not depend on insertion order; without
    // parameters it ends after the last "|".
    for (const auto& [k, v] : parameters) {
        if (!first) line += ",";
        first = false;
        line += k + "=" + v;
    }
    Note(line);
}

}  // namespace hv
