/*
 * Builds and draws control trees for tests. DrawUlvoTree walks a tree depth first, setting each
 * visible control's world matrix before it renders and wrapping the children of clipping controls
 * in a clip push and pop; an invisible control hides its whole subtree. MakeBusyTree fills a root
 * with panels of up to twenty pulsing buttons whose handlers count presses, releases and clicks in
 * the BusyTree that owns the root, then gives the first four panels their special roles.
 */
#include "support/UlvoTestTree.h"

#include "ui/ulvo/IUlvoGraphics.h"
#include "ui/ulvo/MemberFunctor.h"
#include "ui/ulvo/animation/UlvoAnimatable.h"

#include <vector>

namespace TestSupport {

using Ulvo::UlvoButton;
using Ulvo::UlvoControl;

void DrawUlvoTree(
    Ulvo::IUlvoGraphics& graphics, UlvoControl& control, const std::function<void()>& flush)
{
    if (!control.GetVisible())
        return;
    graphics.SetCurrentMatrix(control.GetWorldMatrix());
    control.Render(&graphics);
    const bool clip = control.GetClipChildren();
    // The flush comes before the clip change so that what is already batched is drawn under the
    // old clip; the matrix is set again so the clip is taken in this control's space whatever
    // Render left current.
    if (clip) {
        if (flush)
            flush();
        graphics.SetCurrentMatrix(control.GetWorldMatrix());
        const Ulvo::UlvoSize size = control.GetSize();
        graphics.PushClip({0, 0, size.width, size.height});
    }
    for (UlvoControl* child : control.ChildrenRaw())
        DrawUlvoTree(graphics, *child, flush);
    if (clip) {
        if (flush)
            flush();
        graphics.PopClip();
    }
}

namespace {

// A button that runs its press animation over and over, one step per update.
class PulseButton : public UlvoButton {
public:
    PulseButton(Ulvo::UlvoPoint at, Ulvo::UlvoSize size)
        : UlvoButton(at, size, kAnchorTopLeft)
    {
        SetAnimationScales({1.0f, 1.05f, 1.1f, 1.05f}, {1.0f, 0.95f, 0.9f, 0.95f}, kAnimationPress);
    }
    void OnUpdate(float) override
    {
        // Restarting the press animation whenever it ends keeps the button scaling on every
        // update.
        if (!IsScaleAndMoveAnimating())
            SetScaleAndMoveAnimating(true, kAnimationPress);
        ScaleAndMoveAnimate();
    }
};

UlvoControl* MakePanel(int index)
{
    // Panels sit in rows of four, 252 pixels apart across and 250 down: panel 5 starts at (264,
    // 262).
    const float x = 12.0f + float(index % 4) * 252.0f, y = 12.0f + float(index / 4) * 250.0f;
    auto* panel = new UlvoControl({x, y}, {240, 236}, UlvoControl::kAnchorTopLeft);
    panel->SetDrawBackground(true);
    panel->SetBackgroundColor({0.15f + 0.05f * float(index % 5), 0.2f, 0.35f, 1.0f});
    panel->SetId(100 + index);
    return panel;
}

UlvoButton* MakeButton(BusyTree& tree, int index)
{
    // Buttons sit in rows of four inside their panel; button 19, the last a panel holds, starts at
    // (182, 184) and ends at (232, 220), inside the 240 x 236 panel.
    const float x = 8.0f + float(index % 4) * 58.0f, y = 8.0f + float(index / 4) * 44.0f;
    auto* button = new PulseButton({x, y}, {50, 36});
    button->SetDrawBackground(true);
    button->SetBackgroundColor({0.9f, 0.6f + 0.02f * float(index % 10), 0.2f, 1.0f});
    using Binder = Ulvo::MemberFunctor1<BusyTree, UlvoButton*>;
    button->SetPressHandler(UlvoButton::ButtonHandler(Binder(&tree, &BusyTree::OnPress)));
    button->SetReleaseHandler(UlvoButton::ButtonHandler(Binder(&tree, &BusyTree::OnRelease)));
    button->SetClickHandler(UlvoButton::ButtonHandler(Binder(&tree, &BusyTree::OnClick)));
    return button;
}

} // namespace

std::unique_ptr<BusyTree> MakeBusyTree(int count)
{
    auto tree = std::make_unique<BusyTree>();
    tree->root.reset(new UlvoControl({0, 0}, {1024, 768}, UlvoControl::kAnchorTopLeft));
    tree->root->SetId(0);
    std::vector<UlvoControl*> panels;
    // Each pass makes one control, the root being the first: a panel, then 20 buttons in it, then
    // the next panel, so count 43 gives two full panels.
    for (int made = 1, inPanel = 20; made < count; ++made) {
        if (inPanel == 20) {
            panels.push_back(MakePanel(int(panels.size())));
            tree->root->AddToChildren(panels.back());
            inPanel = 0;
            continue;
        }
        panels.back()->AddToChildren(MakeButton(*tree, inPanel++));
    }
    if (panels.size() > 1)
        panels[1]->SetClipChildren(true);
    if (panels.size() > 2)
        panels[2]->SetRotation(0.1f);
    if (panels.size() > 3) {
        tree->follower = panels[3];
        tree->follower->SetFollowPointer(true);
        tree->follower->SetHomePosition(tree->follower->GetPosition());
    }
    tree->fade = std::make_unique<Ulvo::UlvoToAnimation<float>>(
        1.0f, 0.5f, nullptr, Ulvo::UlvoAnimationBase::kPingPong);
    panels.front()->PlayAnimation(Ulvo::UlvoAnimatable::kAlpha, tree->fade.get(), {}, 0.0f);
    return tree;
}

} // namespace TestSupport
