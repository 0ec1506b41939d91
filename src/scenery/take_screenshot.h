#pragma once
// A developer tool: F1 saves what the screen shows as "screenshot<N>.png" in the working directory,
// N the first number from screenshotCount + 1 on that names no file yet, so no earlier shot is ever
// overwritten.
#include "engine/core/component.h"

#include <string>

class TakeScreenshot : public engine::ComponentOf<TakeScreenshot>
{
public:
    int screenshotCount = 0; // number of the last shot taken (or found)
    std::string imagePath;   // full path of the last shot requested

    void Update() override;

    // Picks the next free file name, requests the capture and returns its full path.
    std::string Capture();
    static std::string FileName(int number) { return "screenshot" + std::to_string(number) + ".png"; }
};
