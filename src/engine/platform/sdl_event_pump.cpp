#include "engine/platform/sdl_event_pump.h"

#include "engine/core/screen.h"
#include "engine/platform/window.h"

#include <SDL.h>

namespace engine {

void SdlEventPump::Pump()
{
    // Once per frame, before the pointer events of the frame are mapped with it.
    if (window_) window_->RefreshSize();
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event);
    if (window_) {
        glm::ivec2 size = window_->drawableSize();
        Screen::SetSize(size.x, size.y);
    }
}

void SdlEventPump::Handle(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
        quit_ = true;
        return;
    case SDL_KEYDOWN:
        if (event.key.keysym.sym == SDLK_F11 && !event.key.repeat && window_) window_->ToggleFullscreen();
        break;
    default:
        break;
    }
    if (listener_) listener_(event);
}

} // namespace engine
