// Pointer input on the UI: what counts as "over a control", press / release / click on
// buttons, which widget a finger reaches, events before Update, drags in a scroll view,
// sliders and toggles, and presses by name for the simulator.
#include <gtest/gtest.h>

#include "../common/NonNull.h"
#include "engine/scene/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "ui_fixture.h"

namespace {

using namespace engine;
using namespace engine::ui;
using uitest::UiRig;
using Lines = std::vector<std::string>;

// A button that writes its callbacks into a journal as "name:press" etc.
Button& Journaled(GameObject& o, Lines& j) {
    auto& b = o.AddComponent<Button>();
    const std::string n = o.Name();
    b.onPress.push_back([&j, n] { j.push_back(n + ":press"); });
    b.onRelease.push_back([&j, n] { j.push_back(n + ":release"); });
    b.onClick.push_back([&j, n] { j.push_back(n + ":click"); });
    return b;
}

const Vec2 kCentre{540, 960};

TEST(PointerOverControl, IsAnsweredForInputByTheGraphicsThatCatchThePointer) {
    UiRig rig;
    Lines j;
    Journaled(rig.Widget("Pause", {0, 0}, {200, 100}), j);
    GameObject& label =
        rig.Widget("Label", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 400}, {300, 80}, false);
    label.AddComponent<Text>().text = "S C O R E";  // texts let the pointer through
    GameObject& deco = rig.Widget("Glow", {0, -400}, {300, 80});
    deco.GetComponent<Image>()->raycastTarget = false;
    rig.Frame();
    Input& in = rig.scene.input();
    struct Case {
        Vec2 at;
        bool over;
        const char* what;
    };
    const Case cases[] = {
        {kCentre, true, "on the button"},
        {kCentre + Vec2{99, 49}, true, "inside its corner"},
        {kCentre + Vec2{101, 0}, false, "just beside it"},
        {kCentre + Vec2{0, 400}, false, "on a text"},
        {kCentre + Vec2{0, -400}, false, "on an image that lets the pointer through"},
        {{5, 5}, false, "on the play area"},
    };
    for (const Case& c : cases) {
        in.FeedMove(c.at);
        EXPECT_EQ(in.IsPointerOverControl(), c.over) << c.what;
    }
}

TEST(PointerOverControl, FollowsActivityGroupsMasksAndObjectsShownThisFrame) {
    UiRig rig;
    GameObject& menu = rig.Widget("Menu", nullptr, {0, 0}, {1, 1}, {0, 0}, {0, 0}, false);
    GameObject& button = rig.Widget("Close", {0, 0}, {200, 100}, &menu);
    rig.Frame();
    Input& in = rig.scene.input();
    in.FeedMove(kCentre);
    EXPECT_TRUE(in.IsPointerOverControl());
    menu.SetActive(false);
    EXPECT_FALSE(in.IsPointerOverControl());
    menu.SetActive(true);
    auto& group = menu.AddComponent<CanvasGroup>();
    group.blocksRaycasts = false;  // a faded-out overlay that lets touches through
    EXPECT_FALSE(in.IsPointerOverControl());
    group.blocksRaycasts = true;
    group.interactable = false;  // still catches the pointer, takes no input
    EXPECT_TRUE(in.IsPointerOverControl());
    // A mask clips what lies below it.
    menu.AddComponent<RectMask>();
    UiRig::R(menu).sizeDelta = {0, -1920 + 100};  // a strip 100 high across the middle
    UiRig::R(button).anchoredPosition = {0, 60};  // the button spans 10..110 above the centre
    EXPECT_FALSE(in.IsPointerOverControl());      // at the centre: beside the button
    in.FeedMove(kCentre + Vec2{0, 60});           // on the button, outside the strip
    EXPECT_FALSE(in.IsPointerOverControl());
    in.FeedMove(kCentre + Vec2{0, 30});  // inside both
    EXPECT_TRUE(in.IsPointerOverControl());
    // A widget made during the frame is laid out before the question is answered.
    GameObject& late = rig.Widget("Late", {0, -600}, {100, 100});
    in.FeedMove(kCentre + Vec2{0, -600});
    EXPECT_TRUE(in.IsPointerOverControl());
    late.SetActive(false);
    EXPECT_FALSE(in.IsPointerOverControl());
}

TEST(Button, PressReleaseAndClickFollowWhereThePointerGoesDownAndUp) {
    struct Case {
        Vec2 down, up;
        Lines want;
        const char* what;
    };
    const Vec2 away{100, 100};
    const Case cases[] = {
        {kCentre, kCentre, {"B:press", "B:release", "B:click"}, "tap on it"},
        {kCentre, away, {"B:press", "B:release"}, "pressed, then slid off"},
        {away, kCentre, {}, "pressed elsewhere, released on it"},
        {kCentre, kCentre + Vec2{90, 40}, {"B:press", "B:release", "B:click"}, "moved within it"},
    };
    for (const Case& c : cases) {
        UiRig rig;
        Lines j;
        Journaled(rig.Widget("B", {0, 0}, {200, 100}), j);
        rig.Down(c.down);
        rig.Frame();
        rig.Move(c.up);
        rig.Frame();
        rig.Up(c.up);
        rig.Frame();
        EXPECT_EQ(j, c.want) << c.what;
    }
}

TEST(Button, AQuickTapWithinOneFrameStillClicks) {
    UiRig rig;
    Lines j;
    Journaled(rig.Widget("B", {0, 0}, {200, 100}), j);
    rig.Down(kCentre);
    rig.Up(kCentre);
    rig.Frame();
    EXPECT_EQ(j, (Lines{"B:press", "B:release", "B:click"}));
}

TEST(Button, TakesNoInputWhenNotInteractableOrUnderANonInteractableGroup) {
    UiRig rig;
    Lines j;
    GameObject& panel = rig.Widget("Panel", nullptr, {0, 0}, {1, 1}, {0, 0}, {0, 0}, false);
    Button& b = Journaled(rig.Widget("B", {0, 0}, {200, 100}, &panel), j);
    rig.Frame();
    Image& image = *b.gameObject().GetComponent<Image>();
    b.interactable = false;
    rig.Tap(kCentre);
    EXPECT_TRUE(j.empty());
    EXPECT_EQ(image.StateTint(), b.disabledColor);  // drawn dimmed
    b.interactable = true;
    panel.AddComponent<CanvasGroup>().interactable = false;
    rig.Tap(kCentre);
    EXPECT_TRUE(j.empty());
    panel.GetComponent<CanvasGroup>()->interactable = true;
    rig.Down(kCentre);
    rig.Frame();
    EXPECT_EQ(image.StateTint(), b.pressedColor);  // drawn pressed while held
    rig.Up(kCentre);
    rig.Frame();
    EXPECT_EQ(image.StateTint(), b.normalColor);
    EXPECT_EQ(j, (Lines{"B:press", "B:release", "B:click"}));
}

// Notes in Update whether the pause button was pressed this frame.
class Reader : public Component {
public:
    NERIVO_COMPONENT(Reader)
    Reader(Lines* j, Lines* seen) : j_(j), seen_(seen) {}
    void Update() override {
        if (scene().input().GetPointerDown())
            seen_->push_back(
                j_->empty()
                    ? "press not yet seen"
                    : "press seen, over control: " +
                          std::string(scene().input().IsPointerOverControl() ? "yes" : "no"));
    }

private:
    Lines* j_;
    Lines* seen_;
};

TEST(Button, IsPressedBeforeGameCodeRunsInTheSameFrame) {
    UiRig rig;
    Lines j, seen;
    Journaled(rig.Widget("Pause", {0, 0}, {200, 100}), j);
    rig.scene.CreateObject("Game").AddComponent<Reader>(&j, &seen);
    rig.Frame();
    rig.Down(kCentre);
    rig.Frame();
    EXPECT_EQ(seen, (Lines{"press seen, over control: yes"}));
}

TEST(Button, TheFingerReachesTheTopmostWidget) {
    UiRig rig;
    Lines j;
    Journaled(rig.Widget("Under", {0, 0}, {200, 100}), j);
    Journaled(rig.Widget("Over", {50, 0}, {200, 100}), j);  // later sibling: drawn on top
    rig.Tap(kCentre + Vec2{80, 0});
    rig.Tap(kCentre + Vec2{-80, 0});
    EXPECT_EQ(j, (Lines{"Over:press", "Over:release", "Over:click", "Under:press", "Under:release",
                        "Under:click"}));

    // A canvas with a higher sorting order is on top even when it came first.
    j.clear();
    GameObject& top = rig.scene.CreateObject("Dialog");
    auto& topCanvas = top.AddComponent<Canvas>();
    topCanvas.sortingOrder = 5;
    GameObject& ok = rig.scene.CreateObject("Ok", &top);
    ok.AddComponent<RectTransform>().sizeDelta = {100, 100};
    ok.AddComponent<Image>();
    Journaled(ok, j);
    rig.canvas.sortingOrder = 1;
    rig.Tap(kCentre);
    EXPECT_EQ(j, (Lines{"Ok:press", "Ok:release", "Ok:click"}));
}

TEST(PointerEvents, AWidgetsChildImageSendsItsEventsUpToTheWidget) {
    UiRig rig;
    Lines j;
    GameObject& tile =
        rig.Widget("Tile", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 300}, false);
    rig.Widget("Icon", {0, 0}, {100, 100}, &tile);
    auto& events = tile.AddComponent<PointerEvents>();
    events.onPointerDown.push_back([&] { j.push_back("TouchDown"); });
    events.onPointerUp.push_back([&] { j.push_back("TouchUp"); });
    rig.Tap(kCentre);
    rig.Tap(kCentre + Vec2{120, 0});  // on the tile but not on its only graphic: nothing
    EXPECT_EQ(j, (Lines{"TouchDown", "TouchUp"}));
    EXPECT_EQ(events.HandledPointerEvents(), PointerHandler::kDown | PointerHandler::kUp);
}

TEST(Button, SwitchedOffOrRemovedWhilePressedLetsGoWithoutEvents) {
    UiRig rig;
    Lines j;
    GameObject& o = rig.Widget("Start", {0, 0}, {200, 100});
    Button& b = Journaled(o, j);
    b.onPress.push_back([&] { o.SetActive(false); });  // a screen that hides on touch
    rig.Tap(kCentre);
    EXPECT_EQ(j, (Lines{"Start:press"}));
    EXPECT_FALSE(UISystem::Find(rig.scene)->IsPressing());

    GameObject& o2 = rig.Widget("Again", {0, 0}, {200, 100});
    Journaled(o2, j);
    rig.Down(kCentre);
    rig.Frame();
    rig.scene.Remove(o2);
    rig.Frame();  // removed at the end of this frame
    rig.Up(kCentre);
    rig.Frame();
    EXPECT_EQ(j, (Lines{"Start:press", "Again:press"}));
}

TEST(Slider, KeepsItsValueInsideTheRange) {
    UiRig rig;
    GameObject& o = rig.Widget("Countdown", {0, 0}, {1000, 40});
    Slider& s = o.AddComponent<Slider>();
    std::vector<float> changes;
    s.onValueChanged.push_back([&](float v) { changes.push_back(v); });
    struct Case {
        float set, want;
    };
    const Case cases[] = {{0.5f, 0.5f},  {-3, 0},        {7, 1},        {std::nanf(""), 1},
                          {INFINITY, 1}, {-INFINITY, 0}, {0.25f, 0.25f}};
    for (const Case& c : cases) {
        s.SetValue(c.set);
        EXPECT_FLOAT_EQ(s.Value(), c.want) << c.set;
    }
    EXPECT_EQ(changes, (std::vector<float>{0.5f, 0, 1, 0, 0.25f}));  // only real changes
    s.SetRange(5, 2);  // either order: 2..5, the value is pulled in
    EXPECT_FLOAT_EQ(s.MinValue(), 2);
    EXPECT_FLOAT_EQ(s.MaxValue(), 5);
    EXPECT_FLOAT_EQ(s.Value(), 2);
    s.SetRange(std::nanf(""), 9);  // ignored
    EXPECT_FLOAT_EQ(s.MaxValue(), 5);
    s.wholeNumbers = true;
    s.SetValue(3.6f);
    EXPECT_FLOAT_EQ(s.Value(), 4);
    s.SetRange(2.2f, 2.8f);  // no whole number inside: the minimum
    EXPECT_FLOAT_EQ(s.Value(), 2.2f);
    s.wholeNumbers = false;
    s.SetRange(0, 1);
    s.SetValueWithoutNotify(0.75f);
    EXPECT_FLOAT_EQ(s.NormalizedValue(), 0.75f);
    EXPECT_EQ(changes.back(), 1.f);  // SetRange(0, 1) pulled 2.2 down to 1; no call since
}

TEST(Slider, DraggingSetsTheValueAndMovesFillAndHandle) {
    UiRig rig;
    GameObject& o = rig.Widget("Volume", {0, 0}, {1000, 40});
    GameObject& fill = rig.Widget("Fill", &o, {0, 0}, {0, 1}, {0, 0}, {0, 0});
    GameObject& handle = rig.Widget("Handle", &o, {0, 0}, {0, 1}, {0, 0}, {40, 0});
    Slider& s = o.AddComponent<Slider>();
    s.fillRect = &UiRig::R(fill);
    s.handleRect = &UiRig::R(handle);
    s.SetValue(1);
    rig.Drag({540 - 250, 960}, {540 + 400, 960}, 4);  // pressed at 1/4, dragged to 9/10
    EXPECT_NEAR(s.Value(), 0.9f, 1e-4);
    EXPECT_NEAR(UiRig::R(fill).anchorMax.x, 0.9f, 1e-4);
    EXPECT_NEAR(UiRig::R(handle).anchorMin.x, 0.9f, 1e-4);
    rig.Drag({540 + 400, 960}, {0, 960}, 2);  // past the left end: the minimum
    EXPECT_FLOAT_EQ(s.Value(), 0);
    s.interactable = false;
    rig.Drag({540, 960}, {1000, 960}, 2);
    EXPECT_FLOAT_EQ(s.Value(), 0);
}

TEST(Toggle, EachClickFlipsItAndShowsTheCheckmark) {
    UiRig rig;
    GameObject& o = rig.Widget("ShowTouch", {0, 0}, {100, 100});
    GameObject& mark = rig.Widget("Check", {0, 0}, {80, 80}, &o);
    UiRig::R(mark).anchoredPosition = {0, 0};
    mark.GetComponent<Image>()->raycastTarget = false;
    Toggle& t = o.AddComponent<Toggle>();
    t.checkmark = &mark;
    std::vector<bool> seen;
    t.onValueChanged.push_back([&](bool on) { seen.push_back(on); });
    rig.Frame();
    EXPECT_FALSE(mark.ActiveSelf());
    rig.Tap(kCentre);
    EXPECT_TRUE(t.IsOn());
    EXPECT_TRUE(mark.ActiveSelf());
    rig.Tap(kCentre);
    EXPECT_FALSE(t.IsOn());
    t.SetIsOn(true, false);
    EXPECT_TRUE(mark.ActiveSelf());
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

// A row of entries 140 wide in a viewport 540 wide: content 12 x 140 = 1680.
struct Row {
    Row() {
        view = &rig.Widget("Row", {0, 0}, {540, 200});
        view->AddComponent<RectMask>();
        content = &rig.Widget("Content", view, {0, 0.5f}, {0, 0.5f}, {0, 0}, {1680, 200}, false);
        UiRig::R(*content).pivot = {0, 0.5f};
        for (int i = 0; i < 12; ++i) {
            GameObject& e = rig.Widget("Entry" + std::to_string(i), content, {0, 0.5f}, {0, 0.5f},
                                       {70.f + 140.f * static_cast<float>(i), 0}, {140, 200});
            auto& events = e.AddComponent<PointerEvents>();
            events.onPointerDown.push_back(
                [this, i] { log.push_back("down " + std::to_string(i)); });
            events.onPointerUp.push_back([this, i] { log.push_back("up " + std::to_string(i)); });
            events.onClick.push_back([this, i] { log.push_back("click " + std::to_string(i)); });
        }
        scroll = &view->AddComponent<ScrollView>();
        scroll->content = &UiRig::R(*content);
        rig.Frame();
    }
    UiRig rig;
    GameObject* view;
    GameObject* content;
    ScrollView* scroll;
    Lines log;
};

TEST(ScrollView, DraggingScrollsTheContentAndTakesThePressFromTheEntry) {
    Row r;
    r.scroll->inertia = false;
    const Vec2 start{540 + 100, 960};  // over entry 2 (the viewport starts at x = 270)
    r.rig.Drag(start, start - Vec2{300, 0}, 6);
    EXPECT_NEAR(r.scroll->ContentPosition().x, -300, 1e-3);
    // The entry got its press and, when the drag began, its release; no click.
    EXPECT_EQ(r.log, (Lines{"down 2", "up 2"}));
    // A tap without moving clicks the entry now under the finger.
    r.log.clear();
    r.rig.Tap(start);
    EXPECT_EQ(r.log, (Lines{"down 4", "up 4", "click 4"}));
}

TEST(ScrollView, KeepsTheContentOverTheViewportAndGlidesAfterAFlick) {
    Row r;
    r.scroll->inertia = false;
    r.rig.Drag({700, 960}, {700 + 400, 960}, 4);  // towards the start: stays at 0
    EXPECT_FLOAT_EQ(r.scroll->ContentPosition().x, 0);
    r.rig.Drag({800, 960}, {800 - 2000, 960}, 8);  // far past the end: 540 - 1680 = -1140
    EXPECT_FLOAT_EQ(r.scroll->ContentPosition().x, -1140);

    // Code may place the content anywhere (the selected entry third from the left).
    r.scroll->SetContentPosition({-420, 0});
    r.rig.Frame();
    EXPECT_FLOAT_EQ(r.scroll->ContentPosition().x, -420);
    EXPECT_NEAR(UiRig::R(*r.content->Find("Entry5")).ScreenBounds().min.x, 270 + 280, 1e-3);

    // A flick: the content glides on after the release, slows down and stops at the end.
    r.scroll->inertia = true;
    r.rig.Drag({700, 960}, {600, 960}, 2);
    float released = r.scroll->ContentPosition().x;
    EXPECT_LT(r.scroll->Velocity().x, 0);
    for (int i = 0; i < 30; ++i) r.rig.Frame();
    EXPECT_LT(r.scroll->ContentPosition().x, released);
    for (int i = 0; i < 600; ++i) r.rig.Frame();
    EXPECT_GE(r.scroll->ContentPosition().x, -1140);
    EXPECT_FLOAT_EQ(r.scroll->Velocity().x, 0);
    // Pressing stops a glide.
    r.scroll->SetContentPosition({-500, 0});
    r.rig.Drag({700, 960}, {500, 960}, 2);
    r.rig.Down({700, 960});
    r.rig.Frame();
    EXPECT_FLOAT_EQ(r.scroll->Velocity().x, 0);
}

TEST(ScrollView, AVerticalListStartsAtTheTopAndStopsAtItsBottom) {
    UiRig rig;
    GameObject& view = rig.Widget("List", {0, 0}, {400, 600});
    GameObject& content = rig.Widget("Items", &view, {0.5f, 1}, {0.5f, 1}, {0, 0}, {400, 1000});
    UiRig::R(content).pivot = {0.5f, 1};
    auto& scroll = view.AddComponent<ScrollView>();
    scroll.content = &UiRig::R(content);
    scroll.horizontal = false;
    scroll.vertical = true;
    scroll.inertia = false;
    rig.Frame();
    rig.Drag({540, 900}, {540, 700}, 4);  // pulling down at the top: stays
    EXPECT_FLOAT_EQ(scroll.ContentPosition().y, 0);
    rig.Drag({540, 700}, {540, 950}, 4);  // pushing up: the list moves up
    EXPECT_FLOAT_EQ(scroll.ContentPosition().y, 250);
    rig.Drag({540, 700}, {540, 1500}, 8);  // past the bottom: 1000 - 600
    EXPECT_FLOAT_EQ(scroll.ContentPosition().y, 400);
}

TEST(ScrollView, EntriesOutsideTheMaskCatchNoPointer) {
    Row r;
    // Entry 5 lies at x 970..1110, past the viewport's right edge (810).
    r.rig.Tap({1000, 960});
    EXPECT_TRUE(r.log.empty());
    r.rig.scene.input().FeedMove({1000, 960});
    EXPECT_FALSE(r.rig.scene.input().IsPointerOverControl());
}

TEST(ClickByName, TapsTheNamedControlThatTakesInputAtItsCentre) {
    UiRig rig;
    Lines j;
    GameObject& shop = rig.Widget("Shop", nullptr, {0, 0}, {1, 1}, {0, 0}, {0, 0}, false);
    GameObject& options = rig.Widget("Options", nullptr, {0, 0}, {1, 1}, {0, 0}, {0, 0}, false);
    Journaled(rig.Widget("Close", {0, 0}, {100, 100}, &shop), j).onClick.push_back([&] {
        j.push_back("shop closed");
    });
    Button& optionsClose = Journaled(rig.Widget("Close", {0, 200}, {100, 100}, &options), j);
    Button& start = Journaled(rig.Widget("Start", {0, -300}, {100, 100}), j);
    GameObject& toggle = rig.Widget("Vibrate", {0, -500}, {100, 100});
    toggle.AddComponent<Toggle>();
    rig.Widget("Volume", {0, -700}, {100, 100}).AddComponent<Slider>();
    rig.Frame();

    const auto at = UISystem::Locate(rig.scene, "Start");
    EXPECT_TRUE(at.Reachable());
    EXPECT_FLOAT_EQ(at.point.x, 540);
    EXPECT_FLOAT_EQ(at.point.y, 660);
    EXPECT_TRUE(j.empty()) << "locating presses nothing";
    EXPECT_TRUE(rig.TapControl("Start"));
    EXPECT_EQ(j, (Lines{"Start:press", "Start:release", "Start:click"}));
    // Two controls of one name: a path picks one; without it the topmost that takes input.
    j.clear();
    EXPECT_TRUE(rig.TapControl("Shop/Close"));
    EXPECT_EQ(j.back(), "shop closed");
    j.clear();
    EXPECT_TRUE(rig.TapControl("Close"));
    EXPECT_EQ(j.front(), "Close:press");
    EXPECT_EQ(j.back(), "Close:click");  // the options menu's (drawn last, on top)
    optionsClose.interactable = false;
    j.clear();
    EXPECT_TRUE(rig.TapControl("Close"));
    EXPECT_EQ(j.back(), "shop closed");
    EXPECT_TRUE(rig.TapControl("Vibrate"));
    EXPECT_TRUE(NonNull(toggle.GetComponent<Toggle>()).IsOn());

    struct Case {
        const char* name;
        const char* why;
    };
    start.interactable = false;
    shop.SetActive(false);
    const Case refused[] = {
        {"Start", "not interactable"},         {"Shop/Close", "inactive"},
        {"Options/Close", "not interactable"}, {"Nothing", "no such object"},
        {"Volume", "a slider is dragged"},     {"", "no name"},
        {"Options/Start", "wrong path"},
    };
    for (const Case& c : refused) {
        const auto t = UISystem::Locate(rig.scene, c.name);
        EXPECT_EQ(t.status, UISystem::TapTarget::Status::kMissing) << c.why;
        EXPECT_EQ(UISystem::Refusal(t, c.name), std::string("no control named ") + c.name);
    }
}

TEST(ClickByName, ARefusedTapNamesWhatCoversTheControlOrThatItIsOffTheScreen) {
    UiRig rig;
    Lines j;
    Journaled(rig.Widget("Continue", {0, 0}, {300, 100}), j);
    Journaled(rig.Widget("Away", {900, 0}, {100, 100}), j);  // centre past the right edge
    GameObject& shade = rig.Widget("Shade", nullptr, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Journaled(rig.Widget("Yes", {0, -400}, {300, 100}, &shade), j);
    rig.Frame();

    auto t = UISystem::Locate(rig.scene, "Continue");
    EXPECT_EQ(t.status, UISystem::TapTarget::Status::kCovered);
    EXPECT_EQ(UISystem::Refusal(t, "Continue"), "Continue is covered by Shade");
    t = UISystem::Locate(rig.scene, "Away");
    EXPECT_EQ(UISystem::Refusal(t, "Away"), "Away is off the screen");
    // A control over the shade is covered by the control a tap there reaches.
    Journaled(rig.Widget("Cover", {0, -400}, {50, 50}, &shade), j);
    rig.Frame();
    EXPECT_EQ(UISystem::Refusal(UISystem::Locate(rig.scene, "Yes"), "Yes"),
              "Yes is covered by Shade/Cover");
    EXPECT_TRUE(j.empty());
    // The shade gone, the control takes the tap.
    shade.SetActive(false);
    EXPECT_TRUE(rig.TapControl("Continue"));
    EXPECT_EQ(j.back(), "Continue:click");
}

TEST(PointerEvents, AReleaseAndTheNextPressInOneFrameClickWhereTheFirstTouchEnded) {
    // A tap's release and the next tap's press in one frame; the next tap may end in it too.
    for (bool nextEndsInTheSameFrame : {false, true}) {
        SCOPED_TRACE(nextEndsInTheSameFrame ? "whole second tap in the frame" : "press only");
        UiRig rig;
        Lines j;
        Journaled(rig.Widget("A", {0, 0}, {200, 100}), j);
        Journaled(rig.Widget("B", {0, 400}, {200, 100}), j);
        rig.Frame();
        rig.Down({540, 960});
        rig.Frame();
        rig.Up({540, 960});
        rig.Down({540, 1360});
        if (nextEndsInTheSameFrame) rig.Up({540, 1360});
        rig.Frame();
        rig.Up({540, 1360});
        rig.Frame();
        EXPECT_EQ(j, (Lines{"A:press", "A:release", "A:click", "B:press", "B:release", "B:click"}));
    }
}

TEST(ClickByName, ASceneWithoutUiHasNoControls) {
    Scene scene;
    EXPECT_FALSE(UISystem::Locate(scene, "Start").Reachable());
    EXPECT_FALSE(scene.input().IsPointerOverControl());
}

}  // namespace
