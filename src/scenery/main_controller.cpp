/*
 * Runs a character showcase from two buttons. Each character step either clones the next template
 * or, if the step before set allCharacters, clones the whole list onto a grid. Characters and
 * animations are taken from the front of working lists that are refilled from the full ones. The
 * chosen animation stays in currentAnimation, so it carries over to the next single character.
 */
#include "scenery/main_controller.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"

#include <algorithm>

using namespace engine;

namespace {

Animator* AnimatorOf(GameObject& character) { return character.GetComponentInChildren<Animator>(true); }

} // namespace

void MainController::Awake() { Time::SetTargetFrameRate(60); }

void MainController::Start()
{
    if (ChangeAnimationButton)
        ChangeAnimationButton->onClick.AddListener<MainController>(
            *this, [](MainController& m) { m.OnChangeAnimationButtonClick(); });
    if (ChangeCharacterButton)
        ChangeCharacterButton->onClick.AddListener<MainController>(
            *this, [](MainController& m) { m.CreateCharacter(); });
    CreateTempCharactersList();
    CreateTempAnimationsList();
    // Must come before CreateCharacter, which plays currentAnimation on the new clone.
    SelectAnimation();
    CreateCharacter();
}

void MainController::VisitRefs(RefVisitor& visitor)
{
    visitor(characters);
    visitor(currentCharacter);
    visitor(_tempCharacters);
    visitor(animator);
    visitor(ChangeAnimationButton);
    visitor(ChangeCharacterButton);
}

void MainController::WarnOnce(bool& flag, const std::string& message)
{
    if (flag) return;
    flag = true;
    Log::Warning(engine::LogChannel::Showcase, "MainController on '" + name() + "': " + message);
}

// Takes the front entry and refills the list as soon as it runs out: with two animations, the
// calls give first, second, first. With no animations at all, the current name is returned
// unchanged.
std::string MainController::SelectAnimation()
{
    if (_tempAnimations.empty()) CreateTempAnimationsList();
    if (_tempAnimations.empty()) {
        WarnOnce(warnedNoAnimations_, "the animations list is empty, nothing to play");
        return currentAnimation;
    }
    currentAnimation = _tempAnimations.front();
    _tempAnimations.erase(_tempAnimations.begin());
    if (_tempAnimations.empty()) CreateTempAnimationsList();
    return currentAnimation;
}

void MainController::PlayAnimation(const std::string& state)
{
    if (animator && !state.empty()) animator->Play(state);
}

GameObject* MainController::Character() const
{
    return _tempCharacters.empty() ? nullptr : _tempCharacters.front().get();
}

// An index without a computed place falls back to the first place, so a CreatePlaces override that
// makes fewer places than characters still yields a position for each.
glm::vec3 MainController::GetPosition(int place) const
{
    if (place < 0 || place >= static_cast<int>(_places.size())) return GetFirstPlacePosition();
    return _places[static_cast<size_t>(place)];
}

glm::vec3 MainController::GetFirstPlacePosition() const { return transform().position() + firstPlaceOffset; }

void MainController::SetCameraPosition(float z)
{
    Camera* camera = Camera::main();
    if (!camera) return;
    Transform& t = camera->transform();
    glm::vec3 p = t.localPosition();
    t.SetLocalPosition(glm::vec3(p.x, p.y, z));
}

void MainController::CreateCharacter()
{
    if (characters.empty()) {
        WarnOnce(warnedNoCharacters_, "the characters list is empty, nothing to show");
        return;
    }
    // Entry 0 frames one character, entry 1 the group; a missing entry leaves the camera where it is.
    size_t view = allCharacters ? 1 : 0;
    if (view < cameraZPositions.size())
        SetCameraPosition(cameraZPositions[view]);
    else
        WarnOnce(warnedCameraPositions_,
                 "cameraZPositions needs two entries (single view, group view); has " +
                     std::to_string(cameraZPositions.size()));

    if (allCharacters) {
        // Places come first because the clones look theirs up by index. CreateAllCharacters also
        // clears allCharacters, so the next step returns to the single view.
        CreatePlaces();
        CreateAllCharacters();
        DestroyCurrentCharacter();
        return;
    }

    DestroyCharacters();
    DestroyCurrentCharacter();
    if (_tempCharacters.empty()) CreateTempCharactersList();
    // Reads the front entry, so it has to run before the erase below.
    GameObject* source = Character();
    _tempCharacters.erase(_tempCharacters.begin());
    // With characters A, B and C, showing C empties the list. It is refilled at once and the group
    // is set for the next step; the step after that shows A again.
    if (_tempCharacters.empty()) {
        CreateTempCharactersList();
        allCharacters = true;
    }
    if (!source) {
        // A template destroyed since the layout was made: its turn shows nothing.
        currentCharacter = nullptr;
        // Without an animator, PlayAnimation does nothing.
        animator = nullptr;
        return;
    }
    GameObject& clone = Instantiate(*source);
    clone.SetActive(true); // a template kept hidden in the scene still shows its copy
    currentCharacter = &clone;
    animator = AnimatorOf(clone);
    PlayAnimation(currentAnimation);
}

// With both directions positive, five per row and spacing 2, a first place at x 0 gives a first
// row from 0 to 8, a second from 7 back to -1 and a third starting at 0 again, before the random
// shift.
void MainController::CreatePlaces()
{
    _places.clear();
    // At least 1, because the row test below takes a remainder by it.
    const int perRow = std::max(1, _unitInRow);
    const float d = _unitDistance;
    float stepX = positiveDirectionX ? d : -d;
    const float stepZ = positiveDirectionZ ? d : -d;
    float half = d / 2.0f;
    glm::vec3 p = GetFirstPlacePosition();
    for (size_t i = 0; i < characters.size(); ++i) {
        // Index 0 is handled apart: its remainder is 0 too, so it would otherwise start a new row.
        if (i == 0) {
        } else if (i % static_cast<size_t>(perRow) != 0) {
            p.x += stepX;
        } else {
            // A new row runs back the other way, shifted by half a place so it sits in the gaps.
            half = -half;
            p.x += half;
            stepX = -stepX;
            p.z += stepZ;
        }
        // Added only to the stored place, not to p, so the random shifts do not build up along a
        // row.
        float jitter = Random::Range(-_value, _value);
        _places.push_back(glm::vec3(p.x + jitter, p.y, p.z));
    }
}

void MainController::CreateAllCharacters()
{
    for (size_t i = 0; i < characters.size(); ++i) {
        GameObject* source = characters[i].get();
        // The index still advances, so a missing template leaves a gap in the grid.
        if (!source) continue;
        GameObject& clone =
            Instantiate(*source, GetPosition(static_cast<int>(i)), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        // DestroyCharacters finds the group through this parenting.
        clone.transform().SetParent(&transform(), true);
        clone.SetActive(true);
        if (Animator* a = AnimatorOf(clone); a && !animations.empty())
            a->Play(animations[static_cast<size_t>(Random::Range(0, static_cast<int>(animations.size())))]);
    }
    allCharacters = false;
}

// Removes every child of this object, not just group clones, so anything parented here disappears
// at the next single-view step.
void MainController::DestroyCharacters()
{
    // Destroying outside a frame detaches at once, so walk a copy of the list.
    std::vector<Transform*> children = transform().children();
    for (Transform* child : children) Destroy(&child->gameObject());
}

void MainController::DestroyCurrentCharacter()
{
    if (currentCharacter) Destroy(currentCharacter.get());
}

bool MainController::ShowsSingleCharacter() const
{
    // After the group step the reference may still point at a clone awaiting destruction, which
    // must not count as on show.
    return currentCharacter && !currentCharacter->destroyPending();
}

void MainController::OnChangeAnimationButtonClick()
{
    // Returning before SelectAnimation keeps the animation cycle from advancing during the group
    // view.
    if (!ShowsSingleCharacter()) return;
    PlayAnimation(SelectAnimation());
    // Clears any offset or turn the clone has picked up, so the new animation starts from the
    // local origin.
    ResetCharacterTransform();
}

void MainController::ResetCharacterTransform()
{
    if (!currentCharacter) return;
    currentCharacter->transform().SetLocalPosition(glm::vec3(0.0f));
    currentCharacter->transform().SetLocalEulerAngles(glm::vec3(0.0f));
}

void MainController::CreateTempCharactersList() { _tempCharacters = characters; }

void MainController::CreateTempAnimationsList() { _tempAnimations = animations; }
