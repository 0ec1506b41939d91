#pragma once
// Haptic feedback: one typed haptic per request, or a plain vibration. Every request is recorded
// (tests and the trace read them) whether or not a device could play it.
#include <cstdint>
#include <deque>
#include <string>

namespace engine {

// The typed haptics of phone platforms, numbered as the haptics package numbers them.
enum class HapticType
{
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
    None = -1,
};

const char* ToString(HapticType type);

struct HapticRecord
{
    // A plain vibration has type None and vibrate set.
    HapticType type = HapticType::None;
    bool vibrate = false;
    uint64_t frame = 0;
    bool played = false; // a device gave it
};

class HapticService
{
public:
    static constexpr size_t kRecordLimit = 4096; // oldest records are dropped beyond this

    virtual ~HapticService() = default;

    // Platform set-up and release (the phone build needs them; the desktop opens and closes the
    // game controller).
    virtual void Initialize() = 0;
    virtual void Release() = 0;
    virtual void Haptic(HapticType type) = 0;
    virtual void Vibrate() = 0;

    const std::deque<HapticRecord>& requests() const { return requests_; }
    uint64_t requestCount() const { return requestCount_; }
    void ClearRequests()
    {
        requests_.clear();
        requestCount_ = 0;
    }

protected:
    void Record(const HapticRecord& record);

private:
    std::deque<HapticRecord> requests_;
    uint64_t requestCount_ = 0;
};

} // namespace engine
