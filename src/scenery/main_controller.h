#pragma once
// Drives the character showcase: one button steps through the characters one at a time, each playing
// the chosen animation, and after the last one lines them all up on a staggered grid, each with a
// random animation; the other button steps through the animations. The camera moves closer for the
// single view and back for the group.
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"

#include <glm/glm.hpp>
#include <string>
#include <vector>

class MainController : public engine::ComponentOf<MainController>
{
public:
    std::vector<engine::Ref<engine::GameObject>>
        characters;                                   // templates in showing order, each with an animator
    engine::Ref<engine::GameObject> currentCharacter; // the single character on show
    std::vector<engine::Ref<engine::GameObject>> _tempCharacters; // not yet shown in this cycle
    std::vector<std::string> animations;                          // animator state names
    std::string currentAnimation;                                 // played by the single character
    std::vector<std::string> _tempAnimations;                     // not yet chosen in this cycle
    engine::Ref<engine::Animator> animator;                       // of currentCharacter
    engine::Ref<engine::Button> ChangeAnimationButton;
    engine::Ref<engine::Button> ChangeCharacterButton;
    bool allCharacters = false; // the next character step shows the whole group
    // Camera local z of the single view (entry 0) and of the group view (entry 1).
    std::vector<float> cameraZPositions;
    std::vector<glm::vec3> _places;               // world grid positions, one per character
    bool positiveDirectionX = true;               // the grid's first row grows along +x
    bool positiveDirectionZ = true;               // rows follow each other along +z
    int _unitInRow = 5;                           // characters per row
    glm::vec3 firstPlaceOffset{2.0f, 0.0f, 2.0f}; // first place relative to this object, world units
    float _unitDistance = 2.0f;                   // grid spacing, world units
    float _value = 0.5f;                          // each place moves sideways by a random amount up to this

    void Awake() override;
    void Start() override;
    void VisitRefs(engine::RefVisitor& visitor) override;

    // One step of the character button.
    void CreateCharacter();
    // One step of the animation button. In the group view there is no single character to address,
    // so it does nothing there.
    void OnChangeAnimationButtonClick();
    // The next animation of the cycle (and makes it the current one).
    std::string SelectAnimation();
    void PlayAnimation(const std::string& state);
    // The next character of the cycle; null when there is none.
    engine::GameObject* Character() const;
    glm::vec3 GetPosition(int place) const;
    virtual glm::vec3 GetFirstPlacePosition() const;
    void SetCameraPosition(float z);
    virtual void CreatePlaces();
    void CreateAllCharacters();
    void DestroyCharacters();
    void DestroyCurrentCharacter();
    void ResetCharacterTransform();
    void CreateTempCharactersList();
    void CreateTempAnimationsList();

    // True while the single view is on screen (a character exists and is not on its way out).
    bool ShowsSingleCharacter() const;

private:
    void WarnOnce(bool& flag, const std::string& message);
    bool warnedNoCharacters_ = false;
    bool warnedNoAnimations_ = false;
    bool warnedCameraPositions_ = false;
};
