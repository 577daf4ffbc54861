/*
 * Draws a short film over the whole screen for as long as the house ad service plays one. Update
 * polls the service each frame: a film that has started or changed goes through Begin, which sets
 * its colours and texts, and Draw then places the moving parts from the elapsed seconds alone.
 * Closing only asks the service to stop; the film is hidden once an Update finds it no longer
 * playing. The component sits on the film's parent, so hiding the film leaves the component's own
 * object active.
 */
#include "ui/HouseVideoScreen.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/math/Color.h"
#include "engine/render/Font.h"
#include "engine/scene/Clock.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/AdSdk.h"
#include "services/HouseAdSdk.h"
#include "ui/UIKit.h"
#include "ui/UIManager.h"
#include "ui/UIPictures.h"

using engine::Color;
using engine::FontStyle;
using engine::GameObject;
using engine::Vec2;
using engine::ui::TextAnchor;

namespace {

constexpr Vec2 kMiddle{0.5f, 0.5f};
constexpr float kWidth = 1080, kHeight = 1920;
constexpr float kBarWidth = 900;

// The two films' colours: the top and bottom of the water, the glow and the accent.
struct FilmLook {
    Color top, bottom, glow, accent;
    const char* tagline;
};
// Indexed by film number. Draw treats film 1 as the gate run, and Build takes the posts' colour
// from entry 1, so the order matters.
constexpr FilmLook kLooks[HouseAdSdk::kFilmCount] = {
    {Color::Hex(0x1b7fa6), Color::Hex(0x020b1f), Color::Hex(0x5fe3e8), Color::Hex(0xc4f1ff),
     "Climb the glowing deep"},
    {Color::Hex(0x8a3fb8), Color::Hex(0x12061f), Color::Hex(0xffc76b), Color::Hex(0xffe3b0),
     "Thread the moving gates"},
};
// "Reward in N s", prepared once so the film's frames do not build strings.
constexpr const char* kTimeLeft[] = {"Reward granted", "Reward in 1 s", "Reward in 2 s",
                                     "Reward in 3 s",  "Reward in 4 s", "Reward in 5 s"};

// Null when the current service is of another kind or there is none, so callers test the result.
HouseAdSdk* House() {
    return dynamic_cast<HouseAdSdk*>(AdSdk::Current());
}

// A fixed spread for the bubbles (the film is the same every time it plays).
float Spread(int i, float range) {
    // Multiples of the golden ratio's fraction, wrapped to 0..1, put neighbouring indices far
    // apart. For i = 3 and range 40, 1.854 wraps to 0.854 and gives about 14.2.
    const float f = std::fmod(static_cast<float>(i) * 0.618034f, 1.f);
    return (f - 0.5f) * range;
}

// Rises from 0 at `from` to 1 at `from + length`; length must be above zero.
float Fade(float t, float from, float length) {
    return std::clamp((t - from) / length, 0.f, 1.f);
}

}  // namespace

HouseVideoScreen& HouseVideoScreen::Build(engine::Scene& scene, GameObject& canvas) {
    GameObject& o = UIKit::Fill(scene, canvas, "HouseVideo");
    auto& screen = o.AddComponent<HouseVideoScreen>();
    GameObject& film = UIKit::Fill(scene, o, "Film");
    screen.film = &film;
    // The whole screen holds back every tap meant for the game below.
    UIKit::AddImage(UIKit::Fill(scene, film, "Back"), "", Color::Hex(0x020b1f), true);
    const float band = kHeight / kBands;
    for (int i = 0; i < kBands; ++i) {
        // Bands are 60 units apart, centred from 930 down to -930. The 2 extra units make
        // neighbours overlap so that no seam shows.
        GameObject& b = UIKit::Rect(scene, film, "Band",
                                    {kMiddle,
                                     {0, kHeight / 2 - band * (static_cast<float>(i) + 0.5f)},
                                     {kWidth * 2, band + 2}});
        screen.bands[static_cast<size_t>(i)] = &UIKit::AddImage(b, "");
    }
    for (int i = 0; i < kBubbles; ++i) {
        // Sizes lie between 24 and 44; the first bubble gets about 38.2.
        const float size = 24 + std::fabs(Spread(i * 7 + 3, 40));
        GameObject& b = UIKit::Rect(scene, film, "Bubble", {kMiddle, {}, {size, size}});
        UIKit::AddImage(b, "bubble", Color::Hex(0xffffff, 0.55f));
        screen.bubbles[static_cast<size_t>(i)] = &UIKit::Layout(b);
    }
    // Two posts for each gate, stored side by side: g * 2 is the left one and g * 2 + 1 the right
    // one, as Draw expects.
    for (int i = 0; i < kGates * 2; ++i) {
        GameObject& p = UIKit::Rect(scene, film, "GatePost", {kMiddle, {}, {46, 300}});
        UIKit::AddImage(p, UIPictures::kButtonRound, kLooks[1].glow);
        screen.gatePosts[static_cast<size_t>(i)] = &UIKit::Layout(p);
    }
    // Glow and core are children of this object, so Draw moves only the parent.
    GameObject& plankton = UIKit::Rect(scene, film, "Plankton", {kMiddle, {}, {360, 360}});
    screen.planktonGlow = &UIKit::AddImage(UIKit::Fill(scene, plankton, "Glow"), "glow");
    GameObject& core = UIKit::Rect(scene, plankton, "Core", {kMiddle, {}, {84, 84}});
    UIKit::AddImage(core, "circle", UIKit::kWhite);
    screen.plankton = &UIKit::Layout(plankton);

    screen.title =
        &UIKit::AddText(UIKit::Rect(scene, film, "Title", {{0.5f, 1}, {0, -420}, {1000, 170}}),
                        "N E R I V O", 140, FontStyle::Bold, UIKit::kWhite);
    screen.tagline =
        &UIKit::AddText(UIKit::Rect(scene, film, "Tagline", {{0.5f, 1}, {0, -560}, {1000, 90}}), "",
                        54, FontStyle::Regular, UIKit::kCaption);
    screen.rewardHint =
        &UIKit::AddText(UIKit::Rect(scene, film, "RewardHint", {{0.5f, 0}, {0, 300}, {1000, 80}}),
                        "", 42, FontStyle::Regular, UIKit::kCaption);
    GameObject& bar = UIKit::Rect(scene, film, "Progress", {{0.5f, 0}, {0, 200}, {kBarWidth, 36}});
    UIKit::AddImage(bar, UIPictures::kBarBack);
    GameObject& fill = UIKit::Fill(scene, bar, "Fill");
    UIKit::AddImage(fill, UIPictures::kBarFill);
    screen.progressFill = &UIKit::Layout(fill);
    screen.timeLeft =
        &UIKit::AddText(UIKit::Rect(scene, film, "TimeLeft", {{0.5f, 0}, {0, 130}, {1000, 70}}),
                        kTimeLeft[5], 38, FontStyle::Regular, UIKit::kWhite);
    HouseVideoScreen* s = &screen;
    UIKit::MakeButton(scene, film, "VideoCloseButton", {{1, 1}, {-110, -110}, {150, 150}},
                      {UIPictures::kButtonRound, "X", 64, UIKit::kWhite}, {[s] { s->Close(); }});
    film.SetActive(false);
    return screen;
}

void HouseVideoScreen::Close() {
    if (HouseAdSdk* house = House()) house->Close();
}

bool HouseVideoScreen::HandleBack() {
    HouseAdSdk* house = House();
    if (!house || !house->Playing()) return false;
    house->Close();
    return true;
}

void HouseVideoScreen::Update() {
    HouseAdSdk* house = House();
    const bool playing = house && house->Playing();
    // The placement is read only when a film begins, so the hint stays the same until the next
    // Begin.
    if (playing && (!shown_ || house->Film() != film_))
        Begin(house->Film(), house->Placement() == UIManager::kRevivePlacement);
    if (!playing && shown_) {
        shown_ = false;
        if (film) film->SetActive(false);
    }
    // After the two steps above, shown_ equals playing, so house cannot be null here.
    if (shown_) Draw(static_cast<float>(house->Elapsed()));
    // Also called when nothing plays, which is what brings the sound back gradually.
    DuckToward(playing ? kDuckGain : 1.f);
}

void HouseVideoScreen::OnDisable() {
    // The sound never stays ducked behind a viewer that has gone.
    if (duck_ != 1.f) engine::AudioListener::SetDuck(1.f);
    // Keeps the stored level equal to the listener's, so the next ramp starts from full sound.
    duck_ = 1.f;
}

void HouseVideoScreen::Begin(int filmIndex, bool revive) {
    shown_ = true;
    film_ = filmIndex;
    // Differs from the count that Draw(0) works out, so the time text is written afresh for each
    // film.
    secondsShown_ = -1;
    const FilmLook& look = kLooks[std::clamp(filmIndex, 0, HouseAdSdk::kFilmCount - 1)];
    // Dividing by kBands - 1 gives the first band exactly the top colour and the last exactly the
    // bottom one.
    for (int i = 0; i < kBands; ++i)
        if (auto* b = bands[static_cast<size_t>(i)])
            b->color = Color::Lerp(look.top, look.bottom,
                                   static_cast<float>(i) / static_cast<float>(kBands - 1));
    if (planktonGlow) planktonGlow->color = look.glow.WithAlpha(0.8f);
    if (tagline) tagline->text = look.tagline;
    if (rewardHint)
        rewardHint->text =
            revive ? "Watch to the end to climb on" : "Watch to the end to skip a challenge";
    if (film) film->SetActive(true);
    // Puts the parts at their starting places and makes the title and tagline transparent in the
    // same call that shows the film.
    Draw(0);
}

void HouseVideoScreen::Draw(float t) {
    const bool gates = film_ == 1;
    const FilmLook& look = kLooks[gates ? 1 : 0];
    // The plankton climbs in dashes: fast after each release, slower as it coasts.
    const float dashes = t * 1.2f;
    const float coast = dashes - std::floor(dashes);
    // Each dash adds 170 units and eases out, ending where the next begins. At t = 1, dashes is
    // 1.2 and coast 0.2, so y = -620 + 170 * (2 - 0.64), about -389.
    const float y = -620 + 170 * (std::floor(dashes) + 1 - (1 - coast) * (1 - coast));
    const float x = gates ? 0 : 240 * std::sin(std::floor(dashes) * 2.1f + coast);
    if (plankton) plankton->anchoredPosition = {x, y};
    // Pulses between 0.25 and 0.85, replacing the alpha set in Begin.
    if (planktonGlow) planktonGlow->color = look.glow.WithAlpha(0.55f + 0.3f * std::sin(t * 6.f));
    // The water goes by as the view rises with the plankton.
    const float scroll = t * 260;
    for (int i = 0; i < kBubbles; ++i) {
        auto* b = bubbles[static_cast<size_t>(i)];
        if (!b) continue;
        // Reaches 100 units past kHeight at either end, so a bubble of at most 44 units is outside
        // that height when it wraps from the bottom to the top.
        const float span = kHeight + 200;
        const float base = Spread(i, span) + span / 2;
        // Five speeds, from 0.6 to 0.8 of the scroll, keep the bubbles from moving as one sheet.
        const float by =
            std::fmod(base + scroll * (0.6f + 0.05f * static_cast<float>(i % 5)), span);
        b->anchoredPosition = {Spread(i * 3 + 1, kWidth - 80), span / 2 - by};
    }
    for (int g = 0; g < kGates; ++g) {
        // Three gates 700 apart fill the 2100 wrap exactly, so the spacing stays even. At t = 0
        // they stand at 900, 200 and -500. A change of kGates needs a matching wrap length.
        const float gy = 900 - std::fmod(scroll * 1.5f + static_cast<float>(g) * 700, 2100);
        const float cx = 220 * std::sin(t * 1.3f + static_cast<float>(g) * 1.7f);
        for (int side = 0; side < 2; ++side) {
            auto* p = gatePosts[static_cast<size_t>(g * 2 + side)];
            if (!p) continue;
            // Done for both films, because the posts are built active and the other film has to
            // hide them.
            p->gameObject().SetActive(gates);
            p->anchoredPosition = {cx + (side == 0 ? -190.f : 190.f), gy};
        }
    }
    if (title) title->color = UIKit::kWhite.WithAlpha(Fade(t, 0.4f, 1.f));
    if (tagline) tagline->color = look.accent.WithAlpha(Fade(t, 1.4f, 1.f));
    const float progress = std::clamp(t / static_cast<float>(HouseAdSdk::kFilmSeconds), 0.f, 1.f);
    if (progressFill) {
        // Only the anchors move, as fractions of the bar: two seconds into a five-second film the
        // right edge is at 0.4.
        progressFill->anchorMin.x = 0;
        progressFill->anchorMax.x = progress;
    }
    // The small margin stops a time just short of a whole second from rounding up to one second
    // more. In a five-second film, t = 0 gives 5, 4.5 gives 1 and 5 gives 0.
    const int left = static_cast<int>(std::ceil(HouseAdSdk::kFilmSeconds - t - 1e-4));
    if (timeLeft && left != secondsShown_) {
        secondsShown_ = left;
        timeLeft->text = kTimeLeft[std::clamp(left, 0, 5)];
    }
}

void HouseVideoScreen::DuckToward(float target) {
    if (duck_ == target) return;
    // Covers the whole way between full and ducked sound in kDuckSeconds: a frame of 1/60 s moves
    // it by about 0.044. Stopping exactly at the target lets the equality test above end the ramp.
    const float step = (1.f - kDuckGain) * clock().UnscaledDeltaTime() / kDuckSeconds;
    duck_ = duck_ < target ? std::min(target, duck_ + step) : std::max(target, duck_ - step);
    engine::AudioListener::SetDuck(duck_);
}
