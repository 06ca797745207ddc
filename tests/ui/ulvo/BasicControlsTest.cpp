// The stock controls: button, check box, page dots, text control, panel.
#include "UlvoProbes.h"

#include "ui/ulvo/MemberFunctor.h"
#include "ui/ulvo/UlvoBubble.h"
#include "ui/ulvo/UlvoButton.h"
#include "ui/ulvo/UlvoCheckBox.h"
#include "ui/ulvo/UlvoGenericPanel.h"
#include "ui/ulvo/UlvoImageControl.h"
#include "ui/ulvo/UlvoTextControl.h"

#include "support/RecordingUlvoGraphics.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Qorv::COM::AutoRefCount;
using Ulvo::IUlvoImageClass;
using Ulvo::UlvoButton;
using Ulvo::UlvoControl;
using UlvoTest::FakeImage;
using Action = UlvoControl::PointerAction;

// One pointer event at a position in root coordinates.
struct Step {
    Action action;
    float x, y;
};

// Records the button's handler calls in the order they come.
struct ButtonLog {
    std::vector<std::string> log;
    void Press(UlvoButton*) { log.push_back("press"); }
    void Release(UlvoButton*) { log.push_back("release"); }
    void Click(UlvoButton*) { log.push_back("click"); }
};

TEST(BasicControls, AButtonReportsPressReleaseAndClickAlongTheGesture)
{
    const Action down = UlvoControl::kPointerDown, move = UlvoControl::kPointerMove,
                 up = UlvoControl::kPointerUp, cancel = UlvoControl::kPointerCancel;
    const struct {
        const char* name;
        std::vector<Step> gesture;
        std::vector<std::string> log;
    } cases[] = {
        {"out and back in, up inside",
            {{down, 15, 15}, {move, 50, 50}, {move, 20, 20}, {up, 20, 20}},
            {"press", "release", "press", "release", "click"}},
        {"up outside", {{down, 15, 15}, {up, 50, 15}}, {"press", "release"}},
        {"cancel inside", {{down, 15, 15}, {cancel, 15, 15}}, {"press", "release"}},
        {"a down outside reaches nothing", {{down, 5, 5}, {up, 15, 15}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UlvoControl root({}, {100, 100}, 9);
        // The button covers 10 to 30 on both axes of the root.
        auto* button = new UlvoButton({10, 10}, {20, 20}, 9);
        root.AddToChildren(button);
        ButtonLog log;
        using Binder = Ulvo::MemberFunctor1<ButtonLog, UlvoButton*>;
        button->SetPressHandler(UlvoButton::ButtonHandler(Binder(&log, &ButtonLog::Press)));
        button->SetReleaseHandler(UlvoButton::ButtonHandler(Binder(&log, &ButtonLog::Release)));
        button->SetClickHandler(UlvoButton::ButtonHandler(Binder(&log, &ButtonLog::Click)));
        root.UpdateTreeMetrics({}, 1);
        for (const Step& step : c.gesture)
            root.PumpEvent(step.action, 1, step.x, step.y);
        // In the first case the move to 50 leaves the button and releases it, the move back to 20
        // presses it again, and the up at 20 releases and clicks; an up outside or a cancel
        // releases without a click, and a down at 5 misses the button, so nothing is reported.
        EXPECT_EQ(log.log, c.log);
    }
}

TEST(BasicControls, AButtonHandlesWhatItGetsExceptAMoveOutside)
{
    // An unparented button at the origin, 20 wide, is called directly so that only its own hit
    // test decides.
    UlvoButton button({}, {20, 20}, 9);
    UlvoControl::TouchEvent event;
    const struct {
        Action action;
        float x;
        bool handled;
    } cases[] = {{UlvoControl::kPointerDown, 5, true}, {UlvoControl::kPointerMove, 5, true},
        {UlvoControl::kPointerMove, 25, false}, {UlvoControl::kPointerUp, 25, true},
        {UlvoControl::kPointerCancel, 25, true}};
    for (const auto& c : cases) {
        event.action = c.action;
        event.x = c.x;
        event.y = 5;
        // handled starts as the opposite of the expectation, so each call must set it; the move to
        // 25 is outside and stays unhandled, while the up and the cancel at 25 are handled anyway.
        event.handled = !c.handled;
        switch (c.action) {
        case UlvoControl::kPointerDown:
            button.OnPointerDown(event);
            break;
        case UlvoControl::kPointerMove:
            button.OnPointerMove(event);
            break;
        case UlvoControl::kPointerUp:
            button.OnPointerUp(event);
            break;
        case UlvoControl::kPointerCancel:
            button.OnPointerCancel(event);
            break;
        }
        EXPECT_EQ(event.handled, c.handled) << c.action << " at " << c.x;
    }
}

AutoRefCount<IUlvoImageClass> Image(const char* name, float w, float h)
{
    return AutoRefCount<IUlvoImageClass>(new FakeImage(name, {w, h}));
}

const std::string& NameOf(const Ulvo::UlvoImageControl* control)
{
    // The cast holds only because every image these tests hand out is a FakeImage.
    return static_cast<FakeImage*>(control->GetImage())->Name();
}

struct Changes {
    int count = 0;
    void Changed(Ulvo::UlvoCheckBox*) { ++count; }
};

TEST(BasicControls, ACheckBoxTogglesOnUpsWithinItsTouchArea)
{
    UlvoControl root({}, {200, 200}, 9);
    auto* box = new Ulvo::UlvoCheckBox(Image("on", 16, 16), Image("off", 16, 16),
        Image("on pressed", 16, 16), Image("off pressed", 16, 16));
    box->SetPosition({50, 50});
    // The box sits at 50, so its touch area spans 42 to 74 while the drawn square spans 50 to 66.
    box->m_touchAreaScaleX = box->m_touchAreaScaleY = 2; // 16 x 16 hits -8 to 24
    root.AddToChildren(box);
    Changes changes;
    box->SetChangedHandler(Ulvo::UlvoCheckBox::ChangedHandler(
        Ulvo::MemberFunctor1<Changes, Ulvo::UlvoCheckBox*>(&changes, &Changes::Changed)));
    // The box takes its 16-unit width from the images.
    EXPECT_EQ(box->GetSize().width, 16);
    EXPECT_FALSE(box->GetChecked());
    EXPECT_TRUE(box->GetUncheckedControl()->GetVisible());
    EXPECT_FALSE(box->GetCheckedControl()->GetVisible());
    root.UpdateTreeMetrics({}, 1);

    // Down shows the pressed images; an up just outside the drawn square
    // but within the touch area toggles.
    root.PumpEvent(UlvoControl::kPointerDown, 1, 48, 52);
    EXPECT_EQ(NameOf(box->GetCheckedControl()), "on pressed");
    EXPECT_EQ(NameOf(box->GetUncheckedControl()), "off pressed");
    // 70 is past the drawn square's right edge at 66 but within 74.
    root.PumpEvent(UlvoControl::kPointerUp, 1, 70, 52);
    EXPECT_EQ(NameOf(box->GetCheckedControl()), "on");
    EXPECT_EQ(NameOf(box->GetUncheckedControl()), "off");
    EXPECT_TRUE(box->GetChecked());
    EXPECT_TRUE(box->GetCheckedControl()->GetVisible());
    EXPECT_FALSE(box->GetUncheckedControl()->GetVisible());
    EXPECT_EQ(changes.count, 1);
    // An up beyond the touch area does not; a cancel inside does.
    root.PumpEvent(UlvoControl::kPointerDown, 1, 55, 55);
    // 80 lies beyond 74, so this gesture leaves the box checked.
    root.PumpEvent(UlvoControl::kPointerUp, 1, 80, 55);
    EXPECT_TRUE(box->GetChecked());
    root.PumpEvent(UlvoControl::kPointerDown, 1, 55, 55);
    // A cancel toggles like an up inside, unchecking the box and calling the handler a second
    // time.
    root.PumpEvent(UlvoControl::kPointerCancel, 1, 55, 55);
    EXPECT_FALSE(box->GetChecked());
    EXPECT_EQ(changes.count, 2);
    // SetChecked shows the state without telling anyone.
    box->SetChecked(true);
    EXPECT_TRUE(box->GetCheckedControl()->GetVisible());
    EXPECT_FALSE(box->GetUncheckedControl()->GetVisible());
    EXPECT_EQ(changes.count, 2);
}

TEST(BasicControls, ACheckBoxWithoutPressedImagesKeepsItsImagesOnDown)
{
    // Both pressed images are empty references.
    Ulvo::UlvoCheckBox box(Image("on", 16, 16), Image("off", 16, 16), {}, {});
    UlvoControl::TouchEvent down;
    down.action = UlvoControl::kPointerDown;
    // The down is handled, and the normal images stay because there are no pressed ones to swap
    // in.
    box.ProcessPointer(down);
    EXPECT_TRUE(down.handled);
    EXPECT_EQ(NameOf(box.GetCheckedControl()), "on");
    EXPECT_EQ(NameOf(box.GetUncheckedControl()), "off");
}

TEST(BasicControls, BubbleDotsSitInARowWithOneSelected)
{
    const struct {
        Ulvo::UlvoBubble::Orientation orientation;
        float step[2];
        float size[2];
    } cases[] = {{Ulvo::UlvoBubble::kHorizontal, {14, 0}, {66, 10}},
        {Ulvo::UlvoBubble::kVertical, {0, 14}, {10, 66}}};
    for (const auto& c : cases) {
        Ulvo::UlvoBubble bubble(
            Image("dot", 10, 10), Image("selected", 10, 10), 5, 2, 4, c.orientation, 1);
        EXPECT_EQ(bubble.GetCount(), 5);
        EXPECT_EQ(bubble.ChildrenRaw().Size(), 5u);
        EXPECT_EQ(bubble.GetSize().width, c.size[0]);
        EXPECT_EQ(bubble.GetSize().height, c.size[1]);
        for (short i = 0; i < 5; ++i) {
            EXPECT_EQ(bubble.GetDot(i)->GetPosition().x, c.step[0] * i);
            EXPECT_EQ(bubble.GetDot(i)->GetPosition().y, c.step[1] * i);
            EXPECT_EQ(NameOf(bubble.GetDot(i)), i == 2 ? "selected" : "dot");
        }
        // Indexes outside the dots change nothing.
        for (short index : {short(5), short(-1), short(400)}) {
            // 5 is one past the last dot, so it is out of range like -1 and 400.
            bubble.SetIndex(index);
            EXPECT_EQ(bubble.GetIndex(), 2);
            EXPECT_EQ(NameOf(bubble.GetDot(2)), "selected");
        }
        bubble.SetIndex(4);
        EXPECT_EQ(NameOf(bubble.GetDot(2)), "dot");
        EXPECT_EQ(NameOf(bubble.GetDot(4)), "selected");
        // One more dot.
        bubble.AddBubble();
        EXPECT_EQ(bubble.GetCount(), 6);
        EXPECT_EQ(bubble.GetDot(5)->GetPosition().x, c.step[0] * 5);
        // Six dots span 6 × 10 + 5 × 4 = 80.
        EXPECT_EQ(std::max(bubble.GetSize().width, bubble.GetSize().height), 80);
        bubble.SetIndex(5);
        EXPECT_EQ(NameOf(bubble.GetDot(5)), "selected");
    }
    // At another scale the first size holds the scale; dots are added unscaled.
    Ulvo::UlvoBubble empty(
        Image("dot", 10, 10), Image("selected", 10, 10), 0, 0, 4, Ulvo::UlvoBubble::kHorizontal, 2);
    EXPECT_EQ(empty.GetCount(), 0);
    // At scale 2 the empty row is 10 × 2 = 20 high.
    EXPECT_EQ(empty.GetSize().height, 20);
    empty.SetIndex(0);
    EXPECT_EQ(empty.GetIndex(), 0);
}

TEST(BasicControls, ATextControlLaysOutAtItsAncestorsScale)
{
    std::vector<std::string> log;
    UlvoControl screen({}, {1024, 768}, 9); // id 0: the scale stops here
    screen.SetId(0);
    screen.SetScale({3, 3});
    auto* panel = new UlvoControl({}, {500, 500}, 9);
    panel->SetId(5);
    panel->SetScale({1, 2});
    // The text control is 100 × 20 at 4, 4, with a scale of 1 by 4.
    auto* text = new Ulvo::UlvoTextControl(new UlvoTest::FakeText(log), {4, 4}, {100, 20});
    text->SetScale({1, 4});
    screen.AddToChildren(panel);
    panel->AddToChildren(text);
    // The factor 2 comes from the panel's scale of 1 by 2; the screen's 3 is not used because the
    // walk stops at id 0.
    text->OnScale();
    EXPECT_EQ(log, (std::vector<std::string> {"OnScale 2", "OnResize 0"}));
    // The size grows by the factor, so 100 × 20 becomes 200 × 40.
    EXPECT_EQ(text->GetSize().width, 200);
    EXPECT_EQ(text->GetSize().height, 40);
    // Each axis keeps its own scale, divided by the layout factor.
    EXPECT_EQ(text->GetScale().x, 0.5f);
    EXPECT_EQ(text->GetScale().y, 2.0f);

    // Without scaled ancestors nothing is laid out again.
    log.clear();
    Ulvo::UlvoTextControl alone(new UlvoTest::FakeText(log), {}, {100, 20});
    alone.SetScale({1, 3});
    // With no ancestors no fake call is made and the scale stays 3.
    alone.OnScale();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(alone.GetScale().y, 3);
}

struct Clicks {
    int count = 0;
    void Click(Ulvo::UlvoTextControl*) { ++count; }
};

TEST(BasicControls, ATextControlShowsItsTextAndClicksWhenAsked)
{
    std::vector<std::string> log;
    {
        Ulvo::UlvoTextControl text(new UlvoTest::FakeText(log), {}, {100, 20});
        text.SetText(u"Go", 12);
        text.SetText(std::u16string(u"Other"), 14);
        EXPECT_EQ(text.GetText(), u"Go");
        EXPECT_EQ(text.GetLineCount(), 2);
        EXPECT_EQ(text.GetActualTextWidth(), 34);
        text.SetAlpha(0.5f);
        text.SetColor(7);
        TestSupport::RecordingUlvoGraphics g;
        text.Render(&g);
        // Each SetText is preceded by a height and width matching the control's size, 20 and 100,
        // before the text and its size are passed on.
        EXPECT_EQ(log,
            (std::vector<std::string> {"SetHeight 20", "SetWidth 100", "SetText Go 12",
                "SetHeight 20", "SetWidth 100", "SetText Other 14", "SetAlpha 0.5", "SetColor 7",
                "Render 0 0"}));

        Clicks clicks;
        text.SetClickHandler(Ulvo::UlvoTextControl::ClickHandler(
            Ulvo::MemberFunctor1<Clicks, Ulvo::UlvoTextControl*>(&clicks, &Clicks::Click)));
        UlvoControl::TouchEvent up;
        up.action = UlvoControl::kPointerUp;
        up.x = up.y = 5;
        // A non-clickable control still handles the up but calls no handler.
        text.ProcessPointer(up);
        EXPECT_TRUE(up.handled); // not clickable, still handled
        EXPECT_EQ(clicks.count, 0);
        text.SetClickable(true);
        up.handled = false;
        text.ProcessPointer(up);
        EXPECT_EQ(clicks.count, 1);
        // 150 lies past the 100-unit width, so no click.
        up.x = 150; // outside
        text.ProcessPointer(up);
        EXPECT_EQ(clicks.count, 1);
        log.clear();
    }
    EXPECT_EQ(log, (std::vector<std::string> {"deleted"})); // owned by the control
}

TEST(BasicControls, ImageControlsTakeTheImagesSizeAndHotSpot)
{
    auto* raw = new FakeImage("frame", {40, 20}, {20, 10});
    AutoRefCount<IUlvoImageClass> image(raw);
    Ulvo::UlvoImageControl control(image);
    // Two references: `image` and the control's.
    EXPECT_EQ(raw->GetRefCount(), 2);
    EXPECT_EQ(control.GetSize().width, 40);
    EXPECT_EQ(control.GetAnchorPoint().x, 20);
    EXPECT_EQ(control.GetAnchorPoint().y, 10);
    TestSupport::RecordingUlvoGraphics g;
    control.SetAlpha(0.5f);
    control.UpdateTreeMetrics({}, 1);
    control.Render(&g);
    control.Update(0.25f);
    // Rendering sets colour 1, 1, 1 with the control's alpha 0.5 and draws the image once; Update
    // passes its 0.25 on to the image.
    EXPECT_EQ(g.Lines(), (std::vector<std::string> {"SetColor 1 1 1 0.5"}));
    EXPECT_EQ(raw->renders, (std::vector<std::string> {"frame 20 10"}));
    EXPECT_EQ(raw->updated, 0.25f);
    // Another image keeps the size and anchor; the old one is let go.
    control.SetImage(Image("small", 4, 4));
    EXPECT_EQ(raw->GetRefCount(), 1);
    EXPECT_EQ(control.GetSize().width, 40);
    // No image: nothing drawn, nothing updated.
    Ulvo::UlvoImageControl blank({});
    blank.Render(&g);
    blank.Update(1);

    // The panel stays 0 wide, while its single child, the background, takes the image's 40-unit
    // width with its anchor at 0 rather than the image's hot spot of 20.
    Ulvo::UlvoGenericPanel panel(image);
    EXPECT_EQ(panel.GetSize().width, 0);
    ASSERT_EQ(panel.ChildrenRaw().Size(), 1u);
    EXPECT_EQ(panel.GetBackground()->GetAnchorPoint().x, 0);
    EXPECT_EQ(panel.GetBackground()->GetSize().width, 40);
}

} // namespace
