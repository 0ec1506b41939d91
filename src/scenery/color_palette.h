#pragma once
// A named list of colours shared by every object that refers to it (a data asset).
#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

class ColorPalette
{
public:
    std::string name;
    std::vector<glm::vec4> colors; // linear 0..1, alpha included
};

using ColorPalettePtr = std::shared_ptr<ColorPalette>;
