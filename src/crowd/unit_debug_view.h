#pragma once
// What the units show in the F4 world view: each soldier and enemy as a dot in the colour of its
// state, a walking soldier's look-ahead ray (at its longest reach) and back ray, the line to a
// soldier's target, and each enemy's detection radius. It only reads the units.
namespace engine {
class DebugDraw;
class Scene;
} // namespace engine

class UnitDebugView
{
public:
    static constexpr const char* kPainterName = "units";
    // Adds the painter of the current scene's units (once is enough; it survives scene loads).
    static void Install();
    static void Paint(const engine::Scene& scene, engine::DebugDraw& draw);
};
