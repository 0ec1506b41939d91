#pragma once
// What the screens ask of the character shop when the balance changes: refresh the unlock button.
// The shop manager implements it.
class ShopView
{
public:
    virtual ~ShopView() = default;
    // The unlock button is clickable when unLockCnt is at most 8 and the balance covers the price.
    virtual void UnLockBtnEnabler(int unLockCnt) = 0;
};
