#pragma once
// A mark painted on the sand over a buried prop (the flat disc over a slot saw): it shows only while
// uncarved sand lies under it, so once the player digs the spot open the mark does not hang in the
// air over the channel. It only switches the renderers under it; nothing it does touches physics.
#include "engine/core/component.h"

class SandMark : public engine::ComponentOf<SandMark>
{
public:
    // How far below the mark the sand is looked for (the mark lies a hair above the surface).
    float depth = 0.3f;

    void LateUpdate() override;

    bool shown() const { return shown_; }

private:
    bool shown_ = true;
};
