/*
 * Compares the screen size with the cached one each frame; Update drops the answer, so only the
 * cached fields show a change.
 */
#include "scenery/world_screen_scaler.h"

#include "engine/core/screen.h"

using namespace engine;

void WorldScreenScaler::Start()
{
    CachedWidth = Screen::width();
    CachedHeight = Screen::height();
}

void WorldScreenScaler::Update() { RecordScreenSize(); }

bool WorldScreenScaler::RecordScreenSize()
{
    if (Screen::width() == CachedWidth && Screen::height() == CachedHeight) return false;
    CachedWidth = Screen::width();
    CachedHeight = Screen::height();
    return true;
}
