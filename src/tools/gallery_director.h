#pragma once
// Runs the gallery: shows one page at a time, in turn every `pageSeconds` of game time (or the next
// one on a click or the space key), puts the camera where that page wants it, turns the turntables
// and replays the one-shot effects so there is always something to look at.
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

#include <glm/glm.hpp>
#include <string>
#include <vector>

class GalleryDirector : public engine::ComponentOf<GalleryDirector>
{
public:
    struct Page
    {
        engine::Ref<engine::GameObject> root;    // 3D content of the page, shown only on it
        engine::Ref<engine::GameObject> overlay; // interface of the page, shown only on it
        glm::vec3 cameraPosition{0.0f, 2.0f, -6.0f};
        glm::vec3 cameraTarget{0.0f, 0.5f, 0.0f};
    };

    // A model that keeps playing one state; one-shot states start over every `restartSeconds`. With
    // `toggle` set, the performer instead flips that bool parameter every `restartSeconds` and lets
    // the controller's transitions choose the state.
    struct Performer
    {
        engine::Ref<engine::Animator> animator;
        std::string state;
        float restartSeconds = 0.0f; // 0: never restarted (loops, or strikes that end in a stance)
        std::string toggle;
        float elapsed = 0.0f;
    };

    std::vector<Page> pages;
    std::vector<Performer> performers;
    engine::Ref<engine::Transform> cameraTransform;
    std::vector<engine::Ref<engine::Transform>> turntables; // turned about world Y
    float turnSpeed = 35.0f;                                // degrees per second
    float pageSeconds = 4.0f;
    float replaySeconds = 2.0f; // one-shot effects of the shown page start again this often

    void AddPerformer(engine::Animator* animator, std::string state, float restartSeconds = 0.0f,
                      std::string toggle = {})
    {
        performers.push_back({animator, std::move(state), restartSeconds, std::move(toggle), 0.0f});
    }

    int currentPage() const { return current_; }
    void ShowPage(int index);

    void Start() override;
    void Update() override;
    void VisitRefs(engine::RefVisitor& v) override;

private:
    int current_ = -1;
    float pageTime_ = 0.0f;
    float replayTime_ = 0.0f;
};
