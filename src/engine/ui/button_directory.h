#pragma once
// Finding buttons by name, for scripted runs and for checks that every button is wired.
#include "engine/core/ref.h"
#include "engine/ui/button.h"

#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;

// The centre (window pixels, origin bottom left) of the button whose object is named `name` and that
// a tap there would click: active, enabled, interactable, in groups with alpha above 0, and not
// covered by another widget at its centre. None when no such button exists.
std::optional<glm::vec2> LocateButton(Scene& scene, std::string_view name);

struct ButtonListing
{
    Ref<Button> button;
    std::string path;        // "Canvas/Menu/PlayButton"
    size_t handlerCount = 0; // calls in onClick
    bool active = false;     // object active and component enabled
    bool clickable = false;  // active and interactable now
};

// Every button of the scene, active or not, in creation order.
std::vector<ButtonListing> ListButtons(const Scene& scene);

// Names from the root down to the object, joined by '/'.
std::string ObjectPath(const GameObject& object);

} // namespace engine
