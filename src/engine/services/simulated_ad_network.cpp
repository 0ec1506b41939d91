/*
 * Plays out the life of a pretend advert on its own clock: start the network, load, show, close,
 * load again. Public calls change the state and queue listener calls in pending_; OnFrameStart
 * then advances the clock, finishes loads, runs the countdown and the close input, brings the
 * widgets into line and delivers the queue. So a listener does not run inside the Show or
 * Initialize call that caused its event. While an advert is up the time scale is zero and Input is
 * captured; Close gives the time scale back at once, but the capture goes only after the pointer
 * is lifted. The widgets follow from showing_ and the banner fields, so they can be dropped and
 * rebuilt.
 */
#include "engine/services/simulated_ad_network.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/services/services.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Above every screen of the game.
constexpr int kOverlaySortOrder = 32000;
// One below the overlay, so a full-screen advert covers a banner that is still shown.
constexpr int kBannerSortOrder = 31999;
// Reference units of the portrait canvas.
constexpr float kCloseSize = 150.0f;
constexpr float kCloseMargin = 40.0f;
constexpr float kBannerHeight = 150.0f;

// Adds the RectTransform that callers then fetch with GetComponent and use without a null check.
GameObject& Widget(Scene& scene, const char* name, GameObject& parent)
{
    GameObject& go = scene.CreateGameObject(name, &parent.transform());
    go.AddComponent<RectTransform>();
    return go;
}

Text& Caption(Scene& scene, const char* name, GameObject& parent, const std::string& text, float size)
{
    GameObject& go = Widget(scene, name, parent);
    Text& t = go.AddComponent<Text>();
    t.text = text;
    t.fontSize = size;
    t.alignment = TextAnchor::MiddleCenter;
    // A label must not take the pointer from what lies under it: the "X" covers the whole close
    // button.
    t.raycastTarget = false;
    return t;
}

} // namespace

const char* ToString(AdShowResult result)
{
    switch (result) {
    case AdShowResult::Failed:
        return "failed";
    case AdShowResult::Skipped:
        return "skipped";
    case AdShowResult::Finished:
        return "finished";
    }
    // Reached only by a value outside the enumeration, which then reads as a failure.
    return "failed";
}

SimulatedAdNetwork::SimulatedAdNetwork(SimulatedAdOptions options) : options_(std::move(options)) {}

// Destroying the network in the middle of an advert must not leave the game frozen or its input
// captured.
SimulatedAdNetwork::~SimulatedAdNetwork() { Shutdown(); }

Subscription SimulatedAdNetwork::AddListener(AdListener& listener)
{
    // The wrapper keeps a reference to the listener, so the listener has to live as long as it is
    // subscribed. Each queued Delivery is a function that is handed the listener and picks the
    // method to call on it.
    return listeners_.Subscribe([&listener](const Delivery& d) { d(listener); });
}

// Only starts the wait; OnFrameStart completes it. A refused call changes nothing but the queue,
// so a later call with a proper id can still start the network. testMode affects the log line
// alone.
void SimulatedAdNetwork::Initialize(const std::string& gameId, bool testMode)
{
    if (!options_.enabled) {
        Queue([](AdListener& l) { l.OnAdsDidError("ads are switched off"); });
        return;
    }
    if (gameId.empty()) {
        Queue([](AdListener& l) { l.OnAdsDidError("initialisation failed: empty game id"); });
        return;
    }
    // Every new advert manager initialises again; the network is up once and stays up.
    if (initializing_ || initialized_) return;
    initializing_ = true;
    // A deadline on clock_: called at 2.0 with the default delay of 0.5, the network is up in the
    // first frame whose clock reaches 2.5.
    initializedAt_ = clock_ + options_.initDelaySeconds;
    Log::Info(LogChannel::Ads,
              "simulated ad network starting for game " + gameId + (testMode ? " (test mode)" : ""));
}

// Finds the placement or creates it, and a new one begins to load if the network is up. One
// created earlier stays idle until OnFrameStart completes the initialisation. It is const because
// IsReady needs it, hence the mutable map; map references stay valid when other placements are
// added.
SimulatedAdNetwork::Placement& SimulatedAdNetwork::Track(const std::string& placementId) const
{
    auto [it, inserted] = placements_.try_emplace(placementId);
    if (inserted && initialized_) StartLoading(it->second);
    return it->second;
}

void SimulatedAdNetwork::StartLoading(Placement& p) const
{
    p.ready = false;
    p.loading = true;
    // Cleared so that OnAdsReady is sent again for this load.
    p.announced = false;
    p.readyAt = clock_ + options_.loadDelaySeconds;
}

// Asking has an effect: the first question about a placement registers it, answers false and, once
// the network is up, starts its load. An empty id is turned away before it can create an entry.
bool SimulatedAdNetwork::IsReady(const std::string& placementId) const
{
    if (!options_.enabled || placementId.empty()) return false;
    return Track(placementId).ready;
}

void SimulatedAdNetwork::Queue(Delivery delivery) { pending_.push_back(std::move(delivery)); }

// Sends the error first and then a Failed finish, so code waiting for OnAdsDidFinish gets its
// answer though no advert started. The lambdas copy the strings, as the caller's may be gone by
// the time they run.
void SimulatedAdNetwork::Fail(const std::string& placementId, const std::string& why)
{
    std::string message = "cannot show '" + placementId + "': " + why;
    Queue([message](AdListener& l) { l.OnAdsDidError(message); });
    Queue([placementId](AdListener& l) { l.OnAdsDidFinish(placementId, AdShowResult::Failed); });
}

// The first check that fails decides the message, and a refused show leaves the time scale, the
// input and any advert already up as they were.
void SimulatedAdNetwork::Show(const std::string& placementId)
{
    if (!options_.enabled) return Fail(placementId, "ads are switched off");
    if (!initialized_) return Fail(placementId, "the ad network is not initialised");
    if (showing_) return Fail(placementId, "another advert is on screen");
    // An empty forcedResult equals no value, so normal runs pass. Standing before Track, a forced
    // failure does not use up a loaded advert.
    if (options_.forcedResult == AdShowResult::Failed)
        return Fail(placementId, "failure forced for this run");
    // An unknown placement is registered here, so this show fails but its load has begun.
    Placement& p = Track(placementId);
    if (!p.ready) return Fail(placementId, "no advert loaded yet");
    // The advert is used up. Neither ready nor loading, the placement is passed over by
    // OnFrameStart until Close starts the next load.
    p.ready = false;
    p.loading = false;
    // The time scale has to be saved before it is set to zero below, or Close would restore zero.
    showing_ = Showing{placementId, options_.advertSeconds, Time::timeScale(), false};
    // Like a phone advert, the game underneath stops until it closes, and touches reach only the
    // advert.
    Time::SetTimeScale(0.0f);
    Input::SetCaptured(true);
    capturing_ = true;
    // A press made before the advert appeared must not count as the first half of a click on its
    // button.
    pressStartedOnClose_ = false;
    Queue([placementId](AdListener& l) { l.OnAdsDidStart(placementId); });
}

// The static empty string allows a reference to be returned when no advert is up. A reference to a
// real placement holds only until that advert closes.
const std::string& SimulatedAdNetwork::showingPlacement() const
{
    static const std::string none;
    return showing_ ? showing_->placement : none;
}

void SimulatedAdNetwork::Close(bool early)
{
    if (!showing_) return;
    // A forced result wins over how the advert ended: with Finished forced, even an early close
    // counts as watched.
    AdShowResult result = options_.forcedResult ? *options_.forcedResult
                                                : (early ? AdShowResult::Skipped : AdShowResult::Finished);
    // Copied because the reset below destroys the original, while the reload and the queued result
    // still need it.
    std::string placementId = showing_->placement;
    Time::SetTimeScale(showing_->savedTimeScale);
    showing_.reset();
    StartLoading(Track(placementId)); // the next advert of this placement
    DestroyOverlay();
    Queue([placementId, result](AdListener& l) { l.OnAdsDidFinish(placementId, result); });
}

// Only leaves a request for OnFrameStart, so the overlay is not torn down inside the click handler
// of its own button.
void SimulatedAdNetwork::PressClose()
{
    if (showing_) showing_->closeRequested = true;
}

// Has to match the anchors, size and offset given to "AdClose" in UpdateOverlay. With a scale of
// 0.5 in a 600 by 1000 window, the size is 75 and the margin 20, so the button runs from (505,
// 905) to (580, 980).
Rect SimulatedAdNetwork::CloseButtonRect(glm::vec2 screen)
{
    float scale = Canvas::ScaleFor(screen, {Canvas::kReferenceWidth, Canvas::kReferenceHeight},
                                   CanvasScaleMode::Expand);
    float size = kCloseSize * scale;
    float margin = kCloseMargin * scale;
    glm::vec2 max{screen.x - margin, screen.y - margin};
    return Rect{max - glm::vec2(size), max};
}

// Tests the pointer against the computed rectangle, not the widget, so closing also works when
// drawOverlay is off. Needs showing_ to be set.
void SimulatedAdNetwork::HandlePointer()
{
    const PointerState& p = Input::pointer();
    Rect close = CloseButtonRect({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
    // Handled before the release, so a press and release within one frame still make a click.
    if (p.pressed) pressStartedOnClose_ = close.Contains(p.position);
    if (p.released) {
        // A click: pressed and released over the button.
        if (pressStartedOnClose_ && close.Contains(p.position)) showing_->closeRequested = true;
        pressStartedOnClose_ = false;
    }
    if (Input::KeyDownThisFrame(Key::Escape)) showing_->closeRequested = true;
}

void SimulatedAdNetwork::ReleaseCaptureWhenLifted()
{
    // The finger that closed the advert is still the advert's until it has been lifted, so the game
    // beneath never sees half a touch.
    const PointerState& p = Input::pointer();
    // The frame of the release itself still belongs to the advert; the game gets input back in the
    // first frame with neither flag set.
    if (!p.held && !p.released) {
        Input::SetCaptured(false);
        capturing_ = false;
    }
}

// UpdateBanner notices that this differs from bannerBuiltAt_ and rebuilds the strip.
void SimulatedAdNetwork::SetBannerPosition(AdBannerPosition position) { bannerPosition_ = position; }

void SimulatedAdNetwork::ShowBanner() { ShowBanner(options_.defaultBannerPlacement); }

// Unlike Show, this does not use up the loaded advert, and a refusal sends only an error, with no
// finish. A banner already shown stays as it was when the call is refused.
void SimulatedAdNetwork::ShowBanner(const std::string& placementId)
{
    if (!options_.enabled || !initialized_) {
        Queue([placementId](AdListener& l) {
            l.OnAdsDidError("banner '" + placementId + "': the ad network is not initialised");
        });
        return;
    }
    if (!Track(placementId).ready) {
        Queue([placementId](AdListener& l) {
            l.OnAdsDidError("banner '" + placementId + "': no banner loaded yet");
        });
        return;
    }
    bannerShown_ = true;
    bannerPlacement_ = placementId;
}

void SimulatedAdNetwork::HideBanner() { bannerShown_ = false; }

// Undelivered events are dropped, and an advert cut off here sends no OnAdsDidFinish.
void SimulatedAdNetwork::Shutdown()
{
    if (showing_) {
        Time::SetTimeScale(showing_->savedTimeScale);
        showing_.reset();
    }
    // Released without waiting for the finger to lift, since no further frame may come to do it.
    if (capturing_) {
        Input::SetCaptured(false);
        capturing_ = false;
    }
    pending_.clear();
    DestroyOverlay();
    DestroyBanner();
}

void SimulatedAdNetwork::OnFrameStart(Scene& scene)
{
    // Unscaled, because Show sets the time scale to zero and a scaled delta would stop the
    // countdown.
    clock_ += Time::unscaledDeltaTime();
    if (initializing_ && !initialized_ && clock_ >= initializedAt_) {
        // Set before the calls to Track, which starts loads only on an initialised network. The
        // second loop picks up placements that were asked about earlier.
        initialized_ = true;
        initializing_ = false;
        for (const std::string& id : options_.placements) Track(id);
        for (auto& [id, p] : placements_)
            if (!p.ready && !p.loading) StartLoading(p);
    }
    for (auto& [id, p] : placements_) {
        if (p.loading && clock_ >= p.readyAt) {
            p.loading = false;
            p.ready = true;
        }
        // Announces each load once, in the same frame in which it completes.
        if (p.ready && !p.announced) {
            p.announced = true;
            Queue([placementId = id](AdListener& l) { l.OnAdsReady(placementId); });
        }
    }
    if (showing_) {
        showing_->secondsLeft = std::max(0.0f, showing_->secondsLeft - Time::unscaledDeltaTime());
        HandlePointer();
        // A request in the very frame the countdown reaches zero counts as watched, because no
        // time is left.
        if (showing_->closeRequested)
            Close(showing_->secondsLeft > 0.0f);
        else if (showing_->secondsLeft <= 0.0f)
            Close(false);
    } else if (capturing_) {
        // Runs from the frame after Close at the earliest, and not at all while another advert is
        // up.
        ReleaseCaptureWhenLifted();
    }
    if (scene.running()) {
        UpdateOverlay(scene);
        UpdateBanner(scene);
    }
    // Deliveries queued by callbacks wait for the next frame.
    std::vector<Delivery> now;
    // Taking the queue out first also keeps the loop valid: a callback that calls Show pushes to
    // pending_, not to the vector being walked.
    now.swap(pending_);
    for (const Delivery& d : now) listeners_.Invoke(d);
}

void SimulatedAdNetwork::OnSceneCleared(Scene&)
{
    // The scene took the widgets with it; they are rebuilt in the next scene while still needed.
    overlay_.Reset();
    countdownText_.Reset();
    banner_.Reset();
}

// Builds the panel once per advert and scene; after that only the countdown text changes.
void SimulatedAdNetwork::UpdateOverlay(Scene& scene)
{
    if (!showing_ || !options_.drawOverlay) {
        DestroyOverlay();
        return;
    }
    if (!overlay_) {
        GameObject& root = scene.CreateGameObject("AdOverlay");
        root.AddComponent<Canvas>().sortOrder = kOverlaySortOrder;
        root.AddComponent<CanvasGroup>();

        GameObject& back = Widget(scene, "AdBackground", root);
        back.GetComponent<RectTransform>()->Stretch();
        back.AddComponent<Image>().color = {0.06f, 0.07f, 0.10f, 0.97f};

        Text& title = Caption(scene, "AdTitle", root, Services::localization().GetText("ad_title"), 72.0f);
        auto* titleRect = title.gameObject().GetComponent<RectTransform>();
        titleRect->sizeDelta = {900.0f, 120.0f};
        titleRect->SetAnchoredPosition({0.0f, 360.0f});

        Text& placement = Caption(scene, "AdPlacement", root, showing_->placement, 40.0f);
        auto* placementRect = placement.gameObject().GetComponent<RectTransform>();
        placementRect->sizeDelta = {900.0f, 80.0f};
        placementRect->SetAnchoredPosition({0.0f, 260.0f});
        placement.color = {0.7f, 0.75f, 0.85f, 1.0f};

        Text& countdown = Caption(scene, "AdCountdown", root, "", 160.0f);
        countdown.gameObject().GetComponent<RectTransform>()->sizeDelta = {600.0f, 240.0f};
        countdownText_ = Ref<Text>(countdown);

        GameObject& close = Widget(scene, "AdClose", root);
        auto* closeRect = close.GetComponent<RectTransform>();
        // Anchor and pivot both sit in the top right corner, so the negative offset moves the
        // button inwards by the margin.
        closeRect->SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
        closeRect->SetPivot({1.0f, 1.0f});
        closeRect->sizeDelta = {kCloseSize, kCloseSize};
        closeRect->SetAnchoredPosition({-kCloseMargin, -kCloseMargin});
        Image& closeImage = close.AddComponent<Image>();
        closeImage.color = {0.9f, 0.9f, 0.92f, 1.0f};
        closeImage.cornerRadius = kCloseSize / 2.0f;
        // The interface may route the click here too; either way the advert closes once.
        close.AddComponent<Button>().onClick.AddListener([this] { PressClose(); });
        Text& cross = Caption(scene, "AdCloseLabel", close, "X", 80.0f);
        cross.gameObject().GetComponent<RectTransform>()->Stretch();
        cross.color = {0.1f, 0.1f, 0.12f, 1.0f};

        overlay_ = Ref<GameObject>(root);
    }
    if (Text* countdown = countdownText_.get()) {
        // Rounded up, so 4.2 seconds left shows 5 and 0 appears only when the time is over.
        int seconds = static_cast<int>(std::ceil(showing_->secondsLeft));
        countdown->text = std::to_string(seconds);
    }
}

void SimulatedAdNetwork::DestroyOverlay()
{
    // Goes through the object's own scene, as Shutdown has none to pass.
    if (GameObject* go = overlay_.get(); go && go->scene()) go->scene()->Destroy(go);
    overlay_.Reset();
    countdownText_.Reset();
}

void SimulatedAdNetwork::UpdateBanner(Scene& scene)
{
    bool wanted = bannerShown_ && options_.drawOverlay;
    // A changed position destroys the strip here and the code below builds it anew in the same
    // call.
    if (banner_ && (!wanted || bannerBuiltAt_ != bannerPosition_)) DestroyBanner();
    if (!wanted || banner_) return;
    GameObject& root = scene.CreateGameObject("AdBanner");
    root.AddComponent<Canvas>().sortOrder = kBannerSortOrder;
    CanvasGroup& group = root.AddComponent<CanvasGroup>();
    // The banner takes no pointer input, so the game under it can still be played.
    group.interactable = false;
    group.blocksRaycasts = false;

    bool top = bannerPosition_ == AdBannerPosition::TopLeft ||
               bannerPosition_ == AdBannerPosition::TopCenter ||
               bannerPosition_ == AdBannerPosition::TopRight;
    GameObject& strip = Widget(scene, "AdBannerStrip", root);
    auto* rect = strip.GetComponent<RectTransform>();
    // The strip spans the full width, so only top or bottom matters and left, centre and right
    // look the same. For the top, the anchors are (0, 1) and (1, 1) with the pivot on the upper
    // edge, so the height extends downwards into the screen.
    float edge = top ? 1.0f : 0.0f;
    rect->SetAnchors({0.0f, edge}, {1.0f, edge});
    rect->SetPivot({0.5f, edge});
    rect->sizeDelta = {0.0f, kBannerHeight};
    rect->SetAnchoredPosition({0.0f, 0.0f});
    Image& image = strip.AddComponent<Image>();
    image.color = {0.12f, 0.13f, 0.18f, 0.92f};
    image.raycastTarget = false;
    // The placement id is the ad network's business; a player sees only that a banner stands here.
    Text& label = Caption(scene, "AdBannerLabel", strip, "Advertisement  \u00b7  simulated banner", 40.0f);
    label.gameObject().GetComponent<RectTransform>()->Stretch();
    label.color = {0.85f, 0.87f, 0.95f, 1.0f};

    banner_ = Ref<GameObject>(root);
    bannerBuiltAt_ = bannerPosition_;
}

void SimulatedAdNetwork::DestroyBanner()
{
    if (GameObject* go = banner_.get(); go && go->scene()) go->scene()->Destroy(go);
    banner_.Reset();
}

} // namespace engine
