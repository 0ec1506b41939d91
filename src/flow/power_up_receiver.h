#pragma once
// What the power-up boost asks of each soldier of the crowd. The soldier component implements it.
class PowerUpReceiver
{
public:
    virtual ~PowerUpReceiver() = default;
    // The soldier's power-up notification (sound and haptic responses are wired in the layout).
    virtual void RaisePowerUpEvent() = 0;
    virtual void SetHealth(int health) = 0;
};
