#pragma once
// What the level-complete screen asks of its coin burst spawner: the number of coins of the next
// burst, then the burst itself. The coin burst effect implements it.
class CoinBurst
{
public:
    virtual ~CoinBurst() = default;
    virtual void SetCoinCount(int count) = 0; // the spawner's mCacheNumber
    virtual void CreateItem() = 0;
};
