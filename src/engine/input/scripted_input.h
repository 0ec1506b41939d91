#pragma once
// Scripted input for automated runs: a text file, one event per line, '#' starts a comment.
//   <t> down <x> <y>     <t> move <x> <y>     <t> up
//   <t> tap <x> <y>                          down now, up on the next frame
//   <t> drag <x1> <y1> <x2> <y2> <seconds>   down at the start, one position per frame, up after the end
//   <t> key <name>       <t> button <name>   <t> quit
// t: seconds of run time; x, y: fractions of the window from the top left.
#include "engine/input/input.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct ScriptedEvent
{
    enum class Kind
    {
        Down,
        Move,
        Up,
        Tap,
        Drag,
        Key,
        Button,
        Quit
    };
    double t = 0.0;
    Kind kind = Kind::Tap;
    glm::vec2 a{0.0f};    // position (fractions)
    glm::vec2 b{0.0f};    // drag end
    float seconds = 0.0f; // drag length
    Key key = Key::None;
    std::string name; // button name
    int line = 0;
};

const char* ToString(ScriptedEvent::Kind kind);

struct ScriptParseResult
{
    std::vector<ScriptedEvent> events; // in time order (stable for equal times)
    std::string error;                 // "FILE:LINE: what is wrong"; empty on success
};

ScriptParseResult ParseInputScript(const std::string& text, const std::string& fileName);
ScriptParseResult LoadInputScript(const std::string& path);

class ScriptedInputBackend : public InputBackend
{
public:
    // Finds the screen position (pixels, bottom-left origin) of a visible, interactable button by
    // object name; set by the interface layer.
    using ButtonLocator = std::function<std::optional<glm::vec2>(const std::string& name)>;
    // Reports each event as it is applied (the trace records it).
    using AppliedListener = std::function<void(const ScriptedEvent&)>;

    explicit ScriptedInputBackend(std::vector<ScriptedEvent> events) : events_(std::move(events)) {}
    void Poll() override;
    bool quitRequested() const override { return quit_; }
    bool finished() const { return next_ >= events_.size() && !drag_ && !tapRelease_; }

    static void SetButtonLocator(ButtonLocator locator) { locator_() = std::move(locator); }
    void SetAppliedListener(AppliedListener listener) { applied_ = std::move(listener); }

private:
    static ButtonLocator& locator_();
    void Apply(const ScriptedEvent& e);
    glm::vec2 ToPixels(glm::vec2 fraction) const;

    std::vector<ScriptedEvent> events_;
    size_t next_ = 0;
    bool quit_ = false;
    bool tapRelease_ = false;
    std::optional<ScriptedEvent> drag_;
    AppliedListener applied_;
};

} // namespace engine
