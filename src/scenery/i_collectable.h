#pragma once
// Something a character picks up by touching it. A component that implements it is found on the
// touched object by BrackCharacterDetection.
namespace Brackwater {

class BrackCharacter;

class ICollectable
{
public:
    virtual ~ICollectable() = default;
    virtual void Collect(BrackCharacter& characterWhoCollected) = 0;
};

} // namespace Brackwater
