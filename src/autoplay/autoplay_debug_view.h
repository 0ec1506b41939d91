#pragma once
// What the built-in player shows in the F4 world view: the lane it planned for the level, on the
// sand, brighter where it has dug it already.
namespace engine {
class DebugDraw;
}
class AutoplayDigger;

class AutoplayDebugView
{
public:
    static constexpr const char* kPainterName = "autoplay";
    static void Paint(const AutoplayDigger& digger, engine::DebugDraw& draw);
};
