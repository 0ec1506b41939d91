#include "autoplay/autoplay_input.h"
#include "autoplay/autoplay_debug_view.h"

#include "autoplay/autoplay_survey.h"
#include "economy/game_controller.h"
#include "engine/automation/trace.h"
#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/debug_draw.h"
#include "engine/services/services.h"
#include "engine/services/simulated_ad_network.h"
#include "engine/ui/button_directory.h"
#include "engine/ui/ui_layout.h"
#include "flow/level.h"
#include "flow/level_manager.h"
#include "terrain/raycaster.h"
#include "ui/ui_manager.h"

#include <cmath>

using Brackwater::UIManager;

namespace {

constexpr int kChests = 16;            // chest buttons looked for in the key room
constexpr float kMenuTapAhead = 4.0f;  // the menu tap lands this far ahead of the front soldier
constexpr int kMenuTapCandidates = 12; // spots tried, one unit apart, when the interface covers one
constexpr float kMenuTapInside = 0.3f; // how far inside the play-starting part of the sand a tap lands

const char* ViewName(int view)
{
    static const char* const kNames[] = {"none",     "menu", "game",     "level_complete", "game_over",
                                         "settings", "shop", "key_room", "review",         "advert"};
    return kNames[view];
}

} // namespace

AutoplayInput::View AutoplayInput::Look() const
{
    if (engine::Services::ads().IsShowing()) return View::Advert;
    if (!UIManager::instance) return View::None;
    switch (UIManager::gameState) {
    case UIManager::GameState::MENU:
        return View::Menu;
    case UIManager::GameState::GAME:
        return View::Game;
    case UIManager::GameState::LEVELCOMPLETE:
        return View::LevelComplete;
    case UIManager::GameState::GAMEOVER:
        return View::GameOver;
    case UIManager::GameState::SETTINGS:
        return View::Settings;
    case UIManager::GameState::SHOP:
        return View::Shop;
    case UIManager::GameState::MINIGAME:
        return View::KeyRoom;
    case UIManager::GameState::REVIEW:
        return View::Review;
    }
    return View::None;
}

int AutoplayInput::LevelIndex() const
{
    LevelManager* manager = LevelManager::Instance.get();
    return manager ? manager->level : -1;
}

AutoplayInput::AutoplayInput(Settings settings) : settings_(settings), digger_(settings.digging)
{
    engine::DebugDraw::SetPainter(AutoplayDebugView::kPainterName, [this](engine::DebugDraw& draw) {
        AutoplayDebugView::Paint(digger_, draw);
    });
}

AutoplayInput::~AutoplayInput() { engine::DebugDraw::RemovePainter(AutoplayDebugView::kPainterName); }

void AutoplayInput::Poll()
{
    // A tap's release has a frame to itself, so a press never shares a frame with one.
    if (releaseNext_) {
        engine::Input::PointerUp();
        releaseNext_ = false;
        return;
    }
    engine::Scene* scene = engine::Scene::Current();
    if (!scene) return;
    const double now = engine::Time::unscaledTimeAsDouble();

    // A new level layout (next level, retry, a reload) is planned afresh.
    Level* level = AutoplaySurvey::CurrentLevel();
    if (level != level_.get()) {
        level_ = level;
        digger_.Reset();
    }

    const View view = Look();
    if (view != view_ || (view != View::Advert && UIManager::instance.get() != ui_.get())) Enter(view, now);
    Act(*scene, now);
}

void AutoplayInput::Enter(View view, double now)
{
    const View from = view_;
    view_ = view;
    viewSince_ = now;
    if (view != View::Game) Lift();
    if (view == View::Advert) {
        // The screen under the advert is remembered: it is the same screen when the advert closes.
        beforeAdvert_ = from;
        advertSince_ = now;
        countdownOverAt_.reset();
        return;
    }
    if (from == View::Advert) lastAdvertEnd_ = now;
    const bool sameScreen =
        from == View::Advert && view == beforeAdvert_ && UIManager::instance.get() == ui_.get();
    ui_ = UIManager::instance;
    if (sameScreen) return;
    menuTries_ = 0;
    triedDouble_ = false;
    triedSkip_ = false;
    refillAsked_ = false;
    if (view == View::GameOver) {
        const int index = LevelIndex();
        int& lost = losses_[index];
        ++lost;
        engine::Trace::Emit("autoplay", {{"action", "lost"}, {"level", index}, {"times", lost}});
    }
    if (view == View::LevelComplete) losses_.erase(LevelIndex());
}

void AutoplayInput::Act(engine::Scene& scene, double now)
{
    switch (view_) {
    case View::None:
        return;
    case View::Menu:
        return OnMenu(scene, now);
    case View::Game:
        return OnGame();
    case View::LevelComplete:
        return OnLevelComplete(scene, now);
    case View::GameOver:
        return OnGameOver(scene, now);
    case View::Settings:
        if (Ready(now, settings_.pressGap)) Press(scene, "CloseSettings", now);
        return;
    case View::Shop:
        if (Ready(now, settings_.pressGap)) Press(scene, "CloseShop", now);
        return;
    case View::KeyRoom:
        return OnKeyRoom(scene, now);
    case View::Review:
        if (Ready(now, settings_.pressGap)) Press(scene, "CloseReview", now);
        return;
    case View::Advert:
        return OnAdvert(scene, now);
    }
}

bool AutoplayInput::Ready(double now, double gap) const
{
    return now - viewSince_ >= settings_.pause && now - lastPress_ >= gap;
}

void AutoplayInput::Tap(glm::vec2 pixel)
{
    engine::Input::PointerDown(pixel);
    releaseNext_ = true;
}

void AutoplayInput::Lift()
{
    if (!holding_) return;
    engine::Input::PointerUp();
    holding_ = false;
}

bool AutoplayInput::Press(engine::Scene& scene, std::string_view name, double now)
{
    std::optional<glm::vec2> at = engine::LocateButton(scene, name);
    if (!at) return false;
    Lift();
    Tap(*at);
    lastPress_ = now;
    engine::Trace::Emit(
        "autoplay", {{"action", "press"}, {"button", name}, {"screen", ViewName(static_cast<int>(view_))}});
    return true;
}

void AutoplayInput::OnMenu(engine::Scene& scene, double now)
{
    if (!Ready(now, settings_.pressGap)) return;
    // The lane is planned before play starts, so the first touch already lands on it. A level that
    // cannot be planned (no crowd, no sand) is started all the same after a while: the game decides
    // what becomes of it.
    const bool planned = digger_.planned() || digger_.Plan();
    if (!planned && now - viewSince_ < settings_.planPatience) return;
    LevelManager* manager = LevelManager::Instance.get();
    engine::Camera* camera = manager && manager->_camera ? manager->_camera.get() : engine::Camera::main();
    if (!camera) return;
    std::optional<AutoplaySurvey::Crowd> crowd = AutoplaySurvey::CrowdNow();
    const float ahead = crowd && crowd->soldiers > 0 ? crowd->front.z + kMenuTapAhead : 0.0f;

    // The sand ahead of the crowd, on the lane, where no button or panel takes the touch and the
    // dig ray meets the playfield where play starts; a little further on each time one did not.
    engine::UiLayout layout;
    layout.Build(scene);
    const float first = std::max(ahead, Raycaster::kPlayfieldMinZ + 0.5f);
    for (int i = 0; i < kMenuTapCandidates; ++i) {
        const float z = first + static_cast<float>((menuTries_ + i) % kMenuTapCandidates);
        // Play starts only beyond the menu's own corner of the playfield: the tap keeps inside it,
        // within the channel the lane will open there.
        const float laneX = planned ? digger_.lane().XAt(z) : 0.0f;
        const glm::vec3 world{std::max(laneX, Raycaster::kPlayfieldMinX + kMenuTapInside),
                              AutoplayDigger::kDigHeight, z};
        const glm::vec3 s = camera->WorldToScreenPoint(world);
        const glm::vec2 pixel{s.x, s.y};
        if (s.z <= 0.0f || pixel.x < 1.0f || pixel.y < 1.0f ||
            pixel.x > static_cast<float>(engine::Screen::width()) - 1.0f ||
            pixel.y > static_cast<float>(engine::Screen::height()) - 1.0f || layout.Raycast(pixel))
            continue;
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(camera->ScreenPointToRay(pixel), hit, engine::Physics::kInfinity,
                                      AutoplaySurvey::DigMask()) ||
            !Raycaster::StartsPlay(hit.point))
            continue;
        Tap(pixel);
        lastPress_ = now;
        ++menuTries_;
        engine::Trace::Emit("autoplay", {{"action", "start"},
                                         {"level", LevelIndex()},
                                         {"x", std::round(world.x * 100.0) / 100.0},
                                         {"z", std::round(world.z * 100.0) / 100.0}});
        return;
    }
}

void AutoplayInput::OnGame()
{
    AutoplayDigger::Touch touch = digger_.Frame(engine::Time::timeAsDouble());
    if (!touch.pixel) {
        Lift();
        return;
    }
    if (holding_ && touch.beginsStroke) {
        // A new stroke never joins the last one: up now, down again next frame.
        Lift();
        return;
    }
    if (holding_) {
        engine::Input::PointerMove(*touch.pixel);
    } else {
        engine::Input::PointerDown(*touch.pixel);
        holding_ = true;
    }
}

void AutoplayInput::OnLevelComplete(engine::Scene& scene, double now)
{
    if (!Ready(now, settings_.pressGap)) return;
    // The doubled reward costs a video; a player takes it now and then, on every few levels.
    const int index = LevelIndex();
    const bool wantDouble = settings_.doubleEvery > 0 && (index + 1) % settings_.doubleEvery == 0;
    if (wantDouble && !triedDouble_) {
        if (Press(scene, "OnClickNextLevelDouble", now)) triedDouble_ = true;
        return;
    }
    Press(scene, "NextLevelButtonCallback", now);
}

void AutoplayInput::OnGameOver(engine::Scene& scene, double now)
{
    if (!Ready(now, settings_.pressGap)) return;
    auto it = losses_.find(LevelIndex());
    const int lost = it == losses_.end() ? 0 : it->second;
    if (lost >= settings_.lossesBeforeSkip && !triedSkip_) {
        if (Press(scene, "OnClickSkip", now)) triedSkip_ = true;
        return;
    }
    // A watched skip video pays out and moves on a little later: retry only once it clearly did not.
    if (triedSkip_ &&
        (now - lastPress_ < settings_.skipPatience || now - lastAdvertEnd_ < settings_.skipPatience))
        return;
    Press(scene, "OnClickRetryButton", now);
}

void AutoplayInput::OnKeyRoom(engine::Scene& scene, double now)
{
    if (!Ready(now, settings_.chestGap)) return;
    // The popup at the end of a round: take the keys it offers; when that did not work out (the
    // video was not watched), leave.
    if (!refillAsked_ && Press(scene, "OnClickCallRewardedAd", now)) {
        refillAsked_ = true;
        return;
    }
    if (refillAsked_ && engine::LocateButton(scene, "OnClickCallRewardedAd")) {
        Press(scene, "Close", now);
        return;
    }
    Lootwick::GameController* room = Lootwick::GameController::ins();
    if (room && room->keyCount <= 0) return;
    for (int i = 0; i < kChests; ++i) {
        if (Press(scene, "LootboxSelected" + std::to_string(i), now)) {
            refillAsked_ = false;
            return;
        }
    }
}

void AutoplayInput::OnAdvert(engine::Scene& scene, double now)
{
    // A patient player watches the advert to its end, when it closes by itself. When the run has
    // decided how every advert ends, waiting changes nothing, so the player closes it after a pause;
    // and one still up after its countdown is closed by hand.
    auto* simulated = dynamic_cast<engine::SimulatedAdNetwork*>(&engine::Services::ads());
    bool close = false;
    if (simulated && simulated->options().forcedResult) {
        close = now - advertSince_ >= settings_.adPause;
    } else if (simulated) {
        if (simulated->secondsLeft() <= 0.0f && !countdownOverAt_) countdownOverAt_ = now;
        close = countdownOverAt_ && now - *countdownOverAt_ >= settings_.adOverrun;
    } else {
        close = now - advertSince_ >= settings_.adGiveUp;
    }
    if (!close || now - lastPress_ < settings_.pressGap) return;
    if (Press(scene, "AdClose", now)) return;
    if (simulated) {
        const engine::Rect r = engine::SimulatedAdNetwork::CloseButtonRect(
            {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())});
        Tap(r.center());
        lastPress_ = now;
        engine::Trace::Emit("autoplay", {{"action", "press"}, {"button", "AdClose"}, {"screen", "advert"}});
    }
}
