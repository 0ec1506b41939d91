#pragma once
// What the physics shows in the F4 world view: every enabled collider of the scene as a wire shape
// in the colour of its layer, solid colliders bright and triggers faint, with one legend line per
// layer in use.
namespace engine {

class DebugDraw;
class Scene;

void PaintColliders(const Scene& scene, DebugDraw& draw);

} // namespace engine
