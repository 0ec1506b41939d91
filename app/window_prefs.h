#pragma once
// The window's size and fullscreen state: chosen on the command line, or else as the player left
// them last time (kept in the preferences under keys of their own, apart from the game's), or
// else a portrait default that fits the display.
#include <glm/glm.hpp>

#include <optional>
#include <string>

namespace engine {
class Window;
}

namespace sandmarch {

struct WindowRequest
{
    std::optional<glm::ivec2> size; // --window WxH: this exact windowed size, and not fullscreen
    bool fullscreen = false;        // --fullscreen
};

inline constexpr const char* kWindowWidthKey = "window.width";
inline constexpr const char* kWindowHeightKey = "window.height";
inline constexpr const char* kWindowFullscreenKey = "window.fullscreen";
inline constexpr int kMinWindowSide = 64; // window units
inline constexpr int kMaxWindowSide = 16384;

// Reads "WIDTHxHEIGHT"; returns an error message, empty on success.
std::string ParseWindowSize(const std::string& text, glm::ivec2& out);

// Gives the (still hidden) window its size and state and shows it.
void ShowWindowAsChosen(engine::Window& window, const WindowRequest& request);

// Remembers the windowed size and the fullscreen state; keys are written only when they change.
void SaveWindowState(const engine::Window& window);

} // namespace sandmarch
