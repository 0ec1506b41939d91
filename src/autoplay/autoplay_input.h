#pragma once
// `sandmarch --autoplay`: a built-in player in place of the finger. Every frame it looks at the live
// scene and moves pointer 0 as a patient player would: on the menu it taps the sand ahead of the
// crowd, during play it digs a lane from the crowd to the far end of the sand (AutoplayDigger), and
// it presses through the level-complete, game-over, review and key-room screens and waits out the
// adverts. Buttons are pressed through the pointer like a finger (down on the button's centre, up
// on the next frame), so the interface routes them as it routes a touch.
//
// It is deterministic: it reads only the scene, game time and the frames of a run, and takes no
// numbers from the game's random source, so a run with a seed repeats byte for byte. Each decision
// worth reading becomes an `autoplay` trace line.
#include "autoplay/autoplay_digger.h"
#include "engine/core/ref.h"
#include "engine/input/input.h"

#include <glm/glm.hpp>

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Scene;
}
namespace Brackwater {
class UIManager;
}
class Level;

class AutoplayInput : public engine::InputBackend
{
public:
    struct Settings
    {
        double pause = 1.0;        // real seconds on a new screen before the first press
        double pressGap = 1.5;     // real seconds between two presses on one screen
        double chestGap = 1.3;     // between two chests of the key room
        double adPause = 1.0;      // before closing an advert whose result is already decided
        double adOverrun = 1.0;    // an advert still up this long after its countdown gets closed
        double adGiveUp = 30.0;    // an advert of a network without a countdown is closed after this
        double skipPatience = 5.0; // after a skip, before retrying instead
        double planPatience = 3.0; // on a menu whose level cannot be planned, before starting anyway
        int doubleEvery = 3;       // the video-doubled reward on every third level
        int lossesBeforeSkip = 3;  // losses of one level before it is skipped
        AutoplayDigger::Settings digging;
    };

    AutoplayInput() : AutoplayInput(Settings{}) {}
    // Shows its lane in the F4 world view while it plays.
    explicit AutoplayInput(Settings settings);
    ~AutoplayInput() override;
    AutoplayInput(const AutoplayInput&) = delete;
    AutoplayInput& operator=(const AutoplayInput&) = delete;

    void Poll() override;

private:
    // What the player is looking at.
    enum class View
    {
        None,
        Menu,
        Game,
        LevelComplete,
        GameOver,
        Settings,
        Shop,
        KeyRoom,
        Review,
        Advert,
    };

    View Look() const;
    void Enter(View view, double now);
    void Act(engine::Scene& scene, double now);
    void OnMenu(engine::Scene& scene, double now);
    void OnGame();
    void OnLevelComplete(engine::Scene& scene, double now);
    void OnGameOver(engine::Scene& scene, double now);
    void OnKeyRoom(engine::Scene& scene, double now);
    void OnAdvert(engine::Scene& scene, double now);

    // Presses the named button if it can be pressed now; false when it cannot.
    bool Press(engine::Scene& scene, std::string_view name, double now);
    bool Ready(double now, double gap) const;
    void Tap(glm::vec2 pixel);
    void Lift();
    int LevelIndex() const;

    Settings settings_;
    AutoplayDigger digger_;
    bool releaseNext_ = false; // a tap went down last frame
    bool holding_ = false;     // the finger is down for digging

    View view_ = View::None;
    View beforeAdvert_ = View::None;
    engine::Ref<Brackwater::UIManager>
        ui_;                   // the screen manager the view belongs to (a reload makes a new one)
    engine::Ref<Level> level_; // the level the lane was planned for
    double viewSince_ = 0.0;   // real seconds
    double lastPress_ = -1e9;
    double advertSince_ = 0.0;
    double lastAdvertEnd_ = -1e9;
    std::optional<double> countdownOverAt_;
    int menuTries_ = 0;
    bool triedDouble_ = false;
    bool triedSkip_ = false;
    bool refillAsked_ = false;
    std::map<int, int> losses_; // level index -> levels lost in a row
};
