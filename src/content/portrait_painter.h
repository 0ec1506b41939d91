#pragma once
// The shop's picture of a character: head and shoulders in the house icon style, drawn from the same
// look the 3D model is built from (colours, headgear, hair, beard, shield), on a round badge.
#include "content/character_look.h"
#include "content/sdf_canvas.h"

class PortraitPainter
{
public:
    static void Paint(const CharacterLook& look, SdfCanvas& canvas);
};
