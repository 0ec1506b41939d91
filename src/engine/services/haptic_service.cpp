/*
 * Names haptic types for the trace and keeps a bounded history of requests: an implementation
 * fills a HapticRecord and hands it to Record, which stores it, counts it and emits a trace event.
 */
#include "engine/services/haptic_service.h"

#include "engine/automation/trace.h"

namespace engine {

const char* ToString(HapticType type)
{
    switch (type) {
    case HapticType::Selection:
        return "Selection";
    case HapticType::Success:
        return "Success";
    case HapticType::Warning:
        return "Warning";
    case HapticType::Failure:
        return "Failure";
    case HapticType::LightImpact:
        return "LightImpact";
    case HapticType::MediumImpact:
        return "MediumImpact";
    case HapticType::HeavyImpact:
        return "HeavyImpact";
    case HapticType::RigidImpact:
        return "RigidImpact";
    case HapticType::SoftImpact:
        return "SoftImpact";
    case HapticType::None:
        return "None";
    }
    return "None";
}

void HapticService::Record(const HapticRecord& record)
{
    requests_.push_back(record);
    // The count is separate from the history: after 5000 requests requestCount_ reads 5000 while
    // the deque holds the latest 4096.
    if (requests_.size() > kRecordLimit) requests_.pop_front();
    ++requestCount_;
    Trace::Emit("haptic", {{"type", record.vibrate ? "Vibrate" : ToString(record.type)}});
}

} // namespace engine
