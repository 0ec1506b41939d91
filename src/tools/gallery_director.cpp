/*
 * Steps through a list of pages by switching their objects on and off and moving one camera. Start
 * shows the first page; each Update then turns the turntables, drives the performers, and either
 * moves to the next page or counts towards replaying finished effects. ShowPage resets both
 * timers, so a page begins with a fresh count.
 */
#include "tools/gallery_director.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/particle_system.h"

void GalleryDirector::VisitRefs(engine::RefVisitor& v)
{
    for (Page& p : pages) {
        v(p.root);
        v(p.overlay);
    }
    for (Performer& p : performers) v(p.animator);
    v(cameraTransform);
    v(turntables);
}

void GalleryDirector::Start() { ShowPage(0); }

void GalleryDirector::ShowPage(int index)
{
    if (pages.empty()) return;
    int count = static_cast<int>(pages.size());
    // The second remainder wraps negative values too: with 5 pages, 5 gives 0 and -1 gives 4.
    current_ = ((index % count) + count) % count;
    for (int i = 0; i < count; ++i) {
        Page& p = pages[static_cast<size_t>(i)];
        if (p.root) p.root->SetActive(i == current_);
        if (p.overlay) p.overlay->SetActive(i == current_);
    }
    const Page& page = pages[static_cast<size_t>(current_)];
    if (cameraTransform) {
        cameraTransform->SetPosition(page.cameraPosition);
        cameraTransform->LookAt(page.cameraTarget);
    }
    pageTime_ = 0.0f;
    replayTime_ = 0.0f;
}

void GalleryDirector::Update()
{
    float dt = engine::Time::deltaTime();
    for (auto& t : turntables)
        if (t) t->Rotate({0.0f, turnSpeed * dt, 0.0f}, engine::Space::World);

    for (Performer& p : performers) {
        // Performers on hidden pages are skipped, so their elapsed time stands still until their
        // page returns.
        if (!p.animator || !p.animator->isActiveAndEnabled()) continue;
        p.elapsed += dt;
        if (!p.toggle.empty()) {
            if (p.elapsed >= p.restartSeconds) {
                p.elapsed = 0.0f;
                p.animator->SetBool(p.toggle, !p.animator->GetBool(p.toggle));
            }
        } else if (p.restartSeconds > 0.0f && p.elapsed >= p.restartSeconds) {
            p.elapsed = 0.0f;
            // Passing time 0 restarts the state even if it is still running.
            p.animator->Play(p.state, -1, 0.0f);
        } else {
            // A state that is already playing goes on; a strike that ended in its stance starts again.
            p.animator->Play(p.state);
        }
    }

    pageTime_ += dt;
    bool advance = engine::Input::GetMouseButtonDown(0) || engine::Input::GetKeyDown(engine::Key::Space);
    // A little slack, so a page of whole frames is not one frame late from rounding.
    if (advance || (pageSeconds > 0.0f && pageTime_ + 1e-4f >= pageSeconds)) {
        ShowPage(current_ + 1);
        return;
    }

    replayTime_ += dt;
    // current_ stays -1 while there are no pages, and would be out of range as an index below.
    if (replayTime_ < replaySeconds || current_ < 0) return;
    replayTime_ = 0.0f;
    const Page& page = pages[static_cast<size_t>(current_)];
    if (!page.root) return;
    for (engine::ParticleSystem* system : page.root->GetComponentsInChildren<engine::ParticleSystem>())
        if (!system->looping && !system->isPlaying()) system->Play(false);
}
