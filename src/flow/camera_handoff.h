#pragma once
// What the level manager asks of the camera controller on its camera: the stairs view, the view
// behind the boss, and whether the crowd has come to rest at the finish. The camera controller
// implements it; the level manager finds it on `_camera`'s object by type.
class CameraHandoff
{
public:
    virtual ~CameraHandoff() = default;
    // The controller's isLastStair: the crowd stopped at the finish and the camera is frozen.
    virtual bool IsLastStair() const = 0;
    // Fly to the fixed stairs viewpoint from now on.
    virtual void SetStairState() = 0;
    // Stop moving by itself; the level manager places the camera behind the boss.
    virtual void SetBossState() = 0;
};
