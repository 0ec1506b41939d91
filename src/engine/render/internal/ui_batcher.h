#pragma once
// Gathers interface quads into batches that one draw call each can draw: consecutive quads with the
// same texture, mask mode and clip rectangle share a batch, so order (and so overlap) is kept.
#include "engine/render/draw_list_2d.h"
#include "engine/render/render_stats.h"
#include "engine/render/render_view.h"

namespace engine {

class UiBatcher
{
public:
    static void Add(const Quad2D& quad, UiPass& pass);
    // Counts the pass's work into `stats`.
    static void Count(const UiPass& pass, RenderStats& stats);
};

} // namespace engine
