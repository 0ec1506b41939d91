#pragma once
// Marks an object as belonging to a colour palette. It carries the reference only; nothing recolours
// the object from it.
#include "engine/core/component.h"
#include "scenery/color_palette.h"

class PaletteElement : public engine::ComponentOf<PaletteElement>
{
public:
    ColorPalettePtr colorPalette;
};
