/*
 * Start looks up each tread's block and label by name under this object. Update then polls the
 * step counters and the level manager's score, lights newly reached treads and animates the
 * highest one's label. The tread number in `reached` runs from 1 and only rises, while the
 * `treads_` array is indexed from 0.
 */
#include "content/stair_scoreboard.h"

#include "crowd/stair_steps.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "flow/level_manager.h"
#include "progress/player_prefs_manager.h"

#include <algorithm>
#include <cmath>

using Brackwater::PlayerPrefsManager;

namespace {

std::string TreadName(int tread)
{
    return tread <= StairSteps::kCount ? "Step " + std::to_string(tread) : std::string("Top");
}

// Null when the path or the component is missing; the callers keep that null and skip the tread's
// part when they use it.
template <typename T> T* ComponentAt(engine::Transform& root, const std::string& path)
{
    engine::Transform* t = root.Find(path);
    return t ? t->gameObject().GetComponent<T>() : nullptr;
}

} // namespace

int StairScoreboard::ScoreIndexOf(int tread)
{
    if (const StairStep* step = StairSteps::Find(tread)) return step->scoreIndex;
    return StairSteps::kTopScoreIndex;
}

// One material is made on first use and shared by all lit blocks, so a change to it shows on each
// of them.
engine::MaterialPtr StairScoreboard::LitMaterial()
{
    static const engine::MaterialPtr lit = [] {
        auto m = std::make_shared<engine::Material>();
        m->name = "Stair Lit";
        m->useVertexColors = true;
        m->emission = {0.12f, 0.10f, 0.06f, 1.0f};
        return m;
    }();
    return lit;
}

void StairScoreboard::Start()
{
    for (int k = 1; k <= kTreads; ++k) {
        Tread& tread = treads_[static_cast<size_t>(k - 1)];
        const std::string name = TreadName(k);
        tread.block = ComponentAt<engine::MeshRenderer>(transform(), name + "/Block");
        tread.label = ComponentAt<engine::TextMesh>(transform(), name + "/Label");
    }
}

// Returns false while the reward table is absent or empty, so Update tries again next frame. A
// score index beyond the table leaves that label blank and still counts as filled.
bool StairScoreboard::FillLabels()
{
    LevelManager* levels = LevelManager::Instance.get();
    if (!levels || levels->bonusScore.empty()) return false;
    for (int k = 1; k <= kTreads; ++k) {
        Tread& tread = treads_[static_cast<size_t>(k - 1)];
        const auto index = static_cast<size_t>(ScoreIndexOf(k));
        const std::string text = index < levels->bonusScore.size() ? Label(levels->bonusScore[index]) : "";
        // The label and its shadows below it.
        if (tread.label)
            for (engine::TextMesh* copy :
                 tread.label->gameObject().GetComponentsInChildren<engine::TextMesh>(true))
                copy->text = text;
    }
    return true;
}

int StairScoreboard::ReachedNow() const
{
    // The top has no step counter, so it is recognised by the score and tested before the steps.
    if (LevelManager* levels = LevelManager::Instance.get();
        levels && levels->getStairScore == StairSteps::kTopScoreIndex)
        return kTreads;
    // Searching downwards finds the highest entered step even across gaps: counts on 2 and 5 alone
    // give 5.
    for (int k = StairSteps::kCount; k >= 1; --k)
        if (PlayerPrefsManager::GetStairCount(k) > 0) return k;
    return 0;
}

void StairScoreboard::Update()
{
    if (!labelled_) labelled_ = FillLabels();
    const int now = ReachedNow();
    if (now > reached) {
        if (reached > 0)
            if (engine::TextMesh* before = treads_[static_cast<size_t>(reached - 1)].label.get())
                before->transform().SetLocalScale(glm::vec3(1.0f));
        // Lights skipped treads too: going from 3 to 5 resets label 3, then covers blocks 3 to 5.
        // The lower bound of 1 keeps the index valid when nothing was reached before.
        for (int k = std::max(reached, 1); k <= now; ++k)
            if (engine::MeshRenderer* block = treads_[static_cast<size_t>(k - 1)].block.get())
                block->material = LitMaterial();
        reached = now;
        poppedAt_ = engine::Time::time();
    }
    if (reached == 0) return;
    engine::TextMesh* label = treads_[static_cast<size_t>(reached - 1)].label.get();
    if (!label) return;
    // Swells to almost twice its size and settles a third larger than the others.
    const float age = std::clamp((engine::Time::time() - poppedAt_) / kPopSeconds, 0.0f, 1.0f);
    // The sine term vanishes at both ends: scale is 1.0 at age 0, about 1.77 halfway and 1.33 from
    // age 1 on.
    const float scale = 1.0f + 0.33f * age + 0.6f * std::sin(age * 3.14159265f);
    label->transform().SetLocalScale(glm::vec3(scale));
}
