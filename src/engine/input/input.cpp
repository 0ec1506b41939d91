/*
 * Holds the state of one pointer and the keyboard, and translates between keys and their names. A
 * backend's reports set both the held state, which lasts until the matching release, and the
 * per-frame marks, which BeginFrame wipes. BeginFrame must therefore run before the frame's
 * reports, or they would be lost.
 */
#include "engine/input/input.h"

#include <array>
#include <utility>

namespace engine {
namespace {

// Both lookups take the first match, so aliases belong after the main names: "Enter" is read as
// Key::Return, but KeyName gives "Return". The array size must grow with the rows.
constexpr std::array<std::pair<Key, std::string_view>, 61> kKeyNames{{
    {Key::A, "A"},
    {Key::B, "B"},
    {Key::C, "C"},
    {Key::D, "D"},
    {Key::E, "E"},
    {Key::F, "F"},
    {Key::G, "G"},
    {Key::H, "H"},
    {Key::I, "I"},
    {Key::J, "J"},
    {Key::K, "K"},
    {Key::L, "L"},
    {Key::M, "M"},
    {Key::N, "N"},
    {Key::O, "O"},
    {Key::P, "P"},
    {Key::Q, "Q"},
    {Key::R, "R"},
    {Key::S, "S"},
    {Key::T, "T"},
    {Key::U, "U"},
    {Key::V, "V"},
    {Key::W, "W"},
    {Key::X, "X"},
    {Key::Y, "Y"},
    {Key::Z, "Z"},
    {Key::Digit0, "0"},
    {Key::Digit1, "1"},
    {Key::Digit2, "2"},
    {Key::Digit3, "3"},
    {Key::Digit4, "4"},
    {Key::Digit5, "5"},
    {Key::Digit6, "6"},
    {Key::Digit7, "7"},
    {Key::Digit8, "8"},
    {Key::Digit9, "9"},
    {Key::Space, "Space"},
    {Key::Escape, "Escape"},
    {Key::Return, "Return"},
    {Key::Tab, "Tab"},
    {Key::Backspace, "Backspace"},
    {Key::Left, "Left"},
    {Key::Right, "Right"},
    {Key::Up, "Up"},
    {Key::Down, "Down"},
    {Key::F1, "F1"},
    {Key::F2, "F2"},
    {Key::F3, "F3"},
    {Key::F4, "F4"},
    {Key::F5, "F5"},
    {Key::F6, "F6"},
    {Key::F7, "F7"},
    {Key::F8, "F8"},
    {Key::F9, "F9"},
    {Key::F10, "F10"},
    {Key::F11, "F11"},
    {Key::F12, "F12"},
    {Key::None, "None"},
    {Key::Return, "Enter"},
    {Key::Escape, "Esc"},
    {Key::Space, "space"},
}};

} // namespace

// Matching is case-sensitive, and "None" yields nullopt like an unknown name.
std::optional<Key> KeyFromName(std::string_view name)
{
    for (auto& [key, n] : kKeyNames)
        if (n == name && key != Key::None) return key;
    return std::nullopt;
}

std::string_view KeyName(Key key)
{
    for (auto& [k, n] : kKeyNames)
        if (k == key) return n;
    return "None";
}

void Input::BeginFrame()
{
    pointer_.pressed = false;
    pointer_.released = false;
    keysDown_.clear();
}

void Input::PointerDown(glm::vec2 position)
{
    pointer_.position = position;
    // A second press without a release moves the pointer but does not count as a new press.
    if (!pointer_.held) pointer_.pressed = true;
    pointer_.held = true;
}

void Input::PointerMove(glm::vec2 position) { pointer_.position = position; }

void Input::PointerUp()
{
    if (pointer_.held) pointer_.released = true;
    pointer_.held = false;
}

void Input::KeyDown(Key key)
{
    // Tested before the insert below, so repeated reports of a held key do not count as new
    // presses.
    if (!keysHeld_.contains(key)) keysDown_.insert(key);
    keysHeld_.insert(key);
}

// Leaves keysDown_ alone, so a key pressed and released within one frame is still seen by
// GetKeyDown.
void Input::KeyUp(Key key) { keysHeld_.erase(key); }

void Input::Reset()
{
    pointer_ = {};
    keysDown_.clear();
    keysHeld_.clear();
    captured_ = false;
}

} // namespace engine
