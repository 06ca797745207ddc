// The control tree: children, anchors, transforms, metrics and docking.
#include "ui/ulvo/UlvoDockableControl.h"
#include "ui/ulvo/UlvoGhostControl.h"

#include "support/RecordingUlvoGraphics.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Ulvo::UlvoControl;
using Ulvo::UlvoPoint;
using Ulvo::UlvoRect;
using Ulvo::UlvoSize;

// Copies the child pointers in list order so they can be compared as a vector.
std::vector<const UlvoControl*> Children(const UlvoControl& parent)
{
    return {parent.ChildrenRaw().begin(), parent.ChildrenRaw().end()};
}

// Counts its destructions.
struct Counted : UlvoControl {
    // Adds the reference-held counter to the control. The counter must outlive the control.
    explicit Counted(int& deaths)
        : UlvoControl({}, {10, 10}, kAnchorTopLeft)
        , m_deaths(deaths)
    {
    }
    // Counts each destruction, which lets a test tell removal apart from deletion.
    ~Counted() override { ++m_deaths; }
    int& m_deaths;
};

TEST(ControlTree, ChildrenKeepTheirOrderAndOneParent)
{
    // The parents live on the stack, while the children are made with new and handed to a parent.
    UlvoControl first({}, {100, 100}, 9), second({}, {100, 100}, 9);
    auto* a = new UlvoControl({}, {1, 1}, 9);
    auto* b = new UlvoControl({}, {1, 1}, 9);
    auto* c = new UlvoControl({}, {1, 1}, 9);
    for (UlvoControl* child : {a, b, c})
        first.AddToChildren(child);
    EXPECT_EQ(Children(first), (std::vector<const UlvoControl*> {a, b, c}));

    // BringToFront moves a child to the end of the list, and SendToBack moves it to the start.
    // Each keeps the order of the rest.
    first.BringToFront(a);
    EXPECT_EQ(Children(first), (std::vector<const UlvoControl*> {b, c, a}));
    first.SendToBack(c);
    EXPECT_EQ(Children(first), (std::vector<const UlvoControl*> {c, b, a}));
    // Reverse iteration runs from the front-most child back to the start of the list.
    std::vector<const UlvoControl*> reversed(
        first.ChildrenReverseBegin(), first.ChildrenReverseEnd());
    EXPECT_EQ(reversed, (std::vector<const UlvoControl*> {a, b, c}));

    // Adding a child of another parent moves it.
    second.AddToChildren(b);
    EXPECT_EQ(Children(first), (std::vector<const UlvoControl*> {c, a}));
    EXPECT_EQ(b->GetParent(), &second);
    // Operations on controls that are not children, or null, do nothing.
    first.RemoveFromChildren(b);
    first.BringToFront(b);
    first.SendToBack(nullptr);
    first.AddToChildren(nullptr);
    EXPECT_EQ(Children(first), (std::vector<const UlvoControl*> {c, a}));
    EXPECT_EQ(b->GetParent(), &second);

    // RemoveFromParent only unlinks a and does not delete it, so the test deletes a itself.
    a->RemoveFromParent();
    EXPECT_EQ(a->GetParent(), nullptr);
    EXPECT_EQ(Children(first), (std::vector<const UlvoControl*> {c}));
    delete a;
}

TEST(ControlTree, RemovingAllChildrenDeletesThemOrSetsThemFree)
{
    int deaths = 0;
    UlvoControl parent({}, {100, 100}, 9);
    auto* kept = new Counted(deaths);
    parent.AddToChildren(kept);
    parent.AddToChildren(new Counted(deaths));
    // With false the children are unlinked but not destroyed, so the death count stays 0.
    parent.RemoveAllChildren(false);
    EXPECT_EQ(deaths, 0);
    EXPECT_TRUE(parent.ChildrenRaw().Empty());
    // A kept child has no parent left to point at.
    EXPECT_EQ(kept->GetParent(), nullptr);

    parent.AddToChildren(kept);
    auto* grandchild = new Counted(deaths);
    kept->AddToChildren(grandchild);
    // With true the child is destroyed, and its destruction takes its own child with it. That
    // makes 2 deaths.
    parent.RemoveAllChildren(true);
    EXPECT_EQ(deaths, 2); // the child and its own child
}

TEST(ControlTree, DestroyingAChildTakesItOutOfItsParent)
{
    int deaths = 0;
    UlvoControl parent({}, {100, 100}, 9);
    auto* child = new Counted(deaths);
    parent.AddToChildren(child);
    parent.AddToChildren(new Counted(deaths));
    // Deleting a child on its own unlinks it from its parent. The later metrics pass and Update
    // then walk only the remaining child.
    delete child;
    EXPECT_EQ(parent.ChildrenRaw().Size(), 1u);
    parent.UpdateTreeMetrics({}, 1);
    parent.Update(0.1f);
}

// FindById checks the control itself first, then each child's subtree in list order. So a1, under
// the first child, is found before its later sibling b, although both have id 7.
TEST(ControlTree, FindByIdSearchesDepthFirstSelfFirst)
{
    UlvoControl root({}, {1, 1}, 9);
    auto* a = new UlvoControl({}, {1, 1}, 9);
    auto* a1 = new UlvoControl({}, {1, 1}, 9);
    auto* b = new UlvoControl({}, {1, 1}, 9);
    root.AddToChildren(a);
    a->AddToChildren(a1);
    root.AddToChildren(b);
    root.SetId(1);
    a->SetId(2);
    a1->SetId(7);
    b->SetId(7);
    EXPECT_EQ(root.FindById(1), &root);
    EXPECT_EQ(root.FindById(7), a1); // the first in tree order
    EXPECT_EQ(root.FindById(8), nullptr);
    EXPECT_EQ(b->FindById(7), b);
}

// Per the table, 0x01, 0x02 and 0x04 put the anchor x at the left, centre or right. 0x08, 0x10 and
// 0x20 put y at the top, middle or bottom. When two flags in one group are set, the centre one
// wins (0x06, 0x30).
TEST(ControlTree, AnchorFlagsPlaceTheAnchorPoint)
{
    const struct {
        unsigned char flags;
        UlvoPoint anchor;
    } cases[] = {
        {0x01, {0, 0}},
        {0x02, {20, 0}},
        {0x04, {40, 0}},
        {0x06, {20, 0}}, // centre wins
        {0x08, {0, 0}},
        {0x10, {0, 5}},
        {0x20, {0, 10}},
        {0x30, {0, 5}},
        {0x24, {40, 10}},
        {0x12, {20, 5}},
    };
    for (const auto& c : cases) {
        UlvoControl control({}, {40, 10}, 0);
        control.SetAnchorType(c.flags);
        EXPECT_EQ(control.GetAnchorPoint().x, c.anchor.x) << int(c.flags);
        EXPECT_EQ(control.GetAnchorPoint().y, c.anchor.y) << int(c.flags);
        // Resizing follows the flags.
        control.SetSize({80, 20});
        EXPECT_EQ(control.GetAnchorPoint().x, 2 * c.anchor.x) << int(c.flags);
        EXPECT_EQ(control.GetAnchorPoint().y, 2 * c.anchor.y) << int(c.flags);
        EXPECT_EQ(control.GetSizeUnscaled().width, 40);
    }
    // A custom point survives resizing, and the custom flag ignores the others.
    UlvoControl custom({}, {40, 10}, 0x24);
    // Setting a point directly switches the flags to 0x40. After that neither resizing nor flags
    // carrying 0x40 move the point. The top-left is the position minus the anchor: 0 − 3 = −3.
    custom.SetAnchorPoint({3, 4});
    EXPECT_EQ(custom.GetAnchorType(), 0x40);
    custom.SetSize({100, 100});
    custom.SetAnchorType(0x46);
    EXPECT_EQ(custom.GetAnchorPoint().x, 3);
    EXPECT_EQ(custom.GetAnchorPoint().y, 4);
    EXPECT_EQ(custom.GetTopLeft().x, -3);

    UlvoControl turned({10, 20}, {40, 10}, 9);
    // RotatePI sets the flags to 0x24, which by the table above puts the anchor at the right and
    // bottom (x = 40). It also sets the rotation to π.
    turned.RotatePI();
    EXPECT_EQ(turned.GetAnchorType(), 0x24);
    EXPECT_EQ(turned.GetAnchorPoint().x, 40);
    EXPECT_FLOAT_EQ(turned.GetRotation(), 3.1415927f);
}

// A local point is moved to be relative to the anchor, then scaled, turned a quarter and placed at
// the position. The anchor (5, 5) lands on (100, 50). One unit of local x becomes 2 units down the
// screen, and one unit of local y becomes 3 units to the left. So (0, 0), which is (−5, −5) from
// the anchor, lands on (100 + 15, 50 − 10).
TEST(ControlTree, TheTransformTakesAnchorScaleTurnAndPosition)
{
    UlvoControl control({100, 50}, {20, 20}, 0);
    control.SetAnchorPoint({5, 5});
    control.SetScale({2, 3});
    control.SetRotation(1.5707964f); // clockwise on screen
    control.UpdateTreeMetrics({}, 1);
    const struct {
        float x, y, screenX, screenY;
    } points[] = {{5, 5, 100, 50}, {6, 5, 100, 52}, {5, 6, 97, 50}, {0, 0, 115, 40}};
    for (const auto& p : points) {
        float x = p.x, y = p.y;
        control.GetWorldMatrix().TransformPoint(x, y);
        EXPECT_NEAR(x, p.screenX, 1e-4) << p.x << "," << p.y;
        EXPECT_NEAR(y, p.screenY, 1e-4) << p.x << "," << p.y;
        // ToLocalCoords reports whether it succeeded. The test stops if it fails, then checks that
        // the round trip gives back the local point.
        ASSERT_TRUE(control.GetTransform().ToLocalCoords(x, y));
        EXPECT_NEAR(x, p.x, 1e-4);
        EXPECT_NEAR(y, p.y, 1e-4);
    }
}

// The child's origin is the root's position plus the root's scale times the child's position: 100
// + 2 × 10 = 120 and 50 + 2 × 10 = 70. Its tree alpha is 0.5 × 0.5 = 0.25. Its bounds are its 100
// x 10 size doubled.
TEST(ControlTree, MetricsComposeTransformsAlphaAndBounds)
{
    UlvoControl root({100, 50}, {50, 40}, 9);
    root.SetScale({2, 2});
    root.SetAlpha(0.5f);
    auto* child = new UlvoControl({10, 10}, {100, 10}, 9);
    root.AddToChildren(child);
    child->SetAlpha(0.5f);
    auto* flipped = new UlvoControl({0, 0}, {10, 10}, 9);
    flipped->SetScale({-1, -1});
    root.AddToChildren(flipped);
    root.UpdateTreeMetrics({}, 1);

    float x = 0, y = 0;
    child->GetWorldMatrix().TransformPoint(x, y);
    EXPECT_FLOAT_EQ(x, 120);
    EXPECT_FLOAT_EQ(y, 70);
    EXPECT_FLOAT_EQ(child->GetTreeAlpha(), 0.25f);
    const UlvoRect c = child->GetBounds();
    EXPECT_EQ((std::vector<float> {c.x, c.y, c.width, c.height}),
        (std::vector<float> {120, 70, 200, 20}));
    // A negative scale still gives a positive rectangle.
    const UlvoRect f = flipped->GetBounds();
    EXPECT_EQ(
        (std::vector<float> {f.x, f.y, f.width, f.height}), (std::vector<float> {80, 30, 20, 20}));
    // The root's bounds hold its children unless it clips them.
    const UlvoRect r = root.GetBounds();
    EXPECT_EQ((std::vector<float> {r.x, r.y, r.width, r.height}),
        (std::vector<float> {80, 30, 240, 100}));
    root.SetClipChildren(true);
    root.UpdateTreeMetrics({}, 1);
    // Clipping limits the bounds to the root's own 50 width times its scale of 2.
    EXPECT_EQ(root.GetBounds().width, 100);

    // SetAlpha reaches the whole subtree.
    root.SetAlpha(0.8f);
    EXPECT_FLOAT_EQ(child->GetAlpha(), 0.8f);
    TestSupport::RecordingUlvoGraphics g;
    root.SetBackgroundColor({0.1f, 0.2f, 0.3f, 0.5f});
    // The background colour's alpha becomes 0.5 × 0.8 × 0.5 = 0.2 after the 0.5 passed here and
    // the root's 0.8. Render sets the colour either way, but only fills the rectangle, in local
    // units, once the background is drawn.
    root.UpdateTreeMetrics({}, 0.5f);
    root.Render(&g);
    EXPECT_EQ(g.Lines(), (std::vector<std::string> {"SetColor 0.1 0.2 0.3 0.2"}));
    root.SetDrawBackground(true);
    g.Clear();
    root.Render(&g);
    EXPECT_EQ(
        g.Lines(), (std::vector<std::string> {"SetColor 0.1 0.2 0.3 0.2", "FillRect 0 0 50 40"}));
}

// Each ancestor adds its position less its anchor offset at its scale. For inner that is (40, 20)
// − (30, 30), its whole size for flags 0x24. For outer it is (500, 300) − (100, 50), half of 100 x
// 50 at scale 2. The leaf adds its own (10, 10) unchanged.
TEST(ControlTree, AbsolutePositionCorrectsAncestorsByTheirAnchorFlags)
{
    UlvoControl outer({500, 300}, {100, 50}, 0x12); // centred both ways
    outer.SetScale({2, 2});
    auto* inner = new UlvoControl({40, 20}, {30, 30}, 0x24); // bottom right
    outer.AddToChildren(inner);
    auto* leaf = new UlvoControl({10, 10}, {5, 5}, 0x12);
    inner->AddToChildren(leaf);
    const UlvoPoint at = leaf->GetAbsolutePosition();
    EXPECT_FLOAT_EQ(at.x, 10 + (40 - 30) + (500 - 100));
    EXPECT_FLOAT_EQ(at.y, 10 + (20 - 30) + (300 - 50));
}

// The 100 x 40 area is scaled to 50 x 80. With true it is centred: (100 − 50) / 2 = 25 and (40 −
// 80) / 2 = −20, and the {7, 3} point is not used. With false the point is added to give 32 and
// −17.
TEST(ControlTree, ScaleAreaCentresOrOffsetsTheArea)
{
    UlvoControl control({}, {100, 40}, 9);
    UlvoPoint at;
    UlvoSize size;
    control.ScaleArea(at, size, {7, 3}, 0.5f, 2, true);
    EXPECT_EQ((std::vector<float> {at.x, at.y, size.width, size.height}),
        (std::vector<float> {25, -20, 50, 80}));
    control.ScaleArea(at, size, {7, 3}, 0.5f, 2, false);
    EXPECT_EQ((std::vector<float> {at.x, at.y}), (std::vector<float> {32, -17}));
}

// Per the cases below, dock code 0 puts the control at the near edge, 1 centres it and 2 puts it
// at the far edge. Scale and at hold the expected results.
struct DockCase {
    const char* name;
    unsigned char hDock, vDock;
    UlvoSize parentSize;
    bool scaleWithParent;
    Ulvo::UlvoDockableControl::ScaleCriteria criteria;
    float minScale, maxScale;
    bool keepScale;
    float scale; // expected
    UlvoPoint at; // expected
};

// The scale is the parent's size over the 2048 x 1536 it was made with. The shorter-side criterion
// takes the smaller ratio: 768 / 1536 = 0.5 for the wide parent and 512 / 2048 = 0.25 for the tall
// one. The ratio is then held between the minimum and maximum. 512 / 2048 = 0.25 is raised to 0.4,
// giving x = 512 − 0.4 × 200. A maximum of −1 leaves 2 unchanged. When the control does not scale
// with its parent, its scale becomes 1.
TEST(ControlTree, DockableControlsDockAndScaleWithTheirParent)
{
    using D = Ulvo::UlvoDockableControl;
    // The parent was designed at 2048 x 1536; the docked control is 200 x 100.
    const DockCase cases[] = {
        {"far edge at half scale", 2, 0, {1024, 768}, true, D::kScaleByWidth, 0, 1, false, 0.5f,
            {1024 - 0.5f * 200, 0}},
        {"centred by height", 1, 1, {1024, 768}, true, D::kScaleByHeight, 0, 1, false, 0.5f,
            {(1024 - 100) / 2.0f, (768 - 50) / 2.0f}},
        {"wide parent scales by height", 0, 2, {2048, 768}, true, D::kScaleByShorterSide, 0, 1,
            false, 0.5f, {0, 768 - 50}},
        {"tall parent scales by width", 0, 0, {512, 1536}, true, D::kScaleByShorterSide, 0, 1,
            false, 0.25f, {0, 0}},
        {"raised to the minimum", 2, 2, {512, 384}, true, D::kScaleByWidth, 0.4f, 1, false, 0.4f,
            {512 - 80, 384 - 40}},
        {"lowered to the maximum", 0, 0, {4096, 3072}, true, D::kScaleByWidth, 0, 1, false, 1,
            {0, 0}},
        {"no maximum", 0, 0, {4096, 3072}, true, D::kScaleByWidth, 0, -1, false, 2, {0, 0}},
        {"not scaling with the parent", 2, 0, {1024, 768}, false, D::kScaleByWidth, 0, 1, false, 1,
            {1024 - 200, 0}},
        {"keeping the scale", 2, 0, {1024, 768}, true, D::kScaleByWidth, 0, 1, true, 0.75f,
            {1024 - 150, 0}},
        {"another code keeps the parent's coordinate", 9, 9, {1024, 768}, true, D::kScaleByWidth, 0,
            1, false, 0.5f, {0, 0}},
    };
    for (const DockCase& c : cases) {
        SCOPED_TRACE(c.name);
        UlvoControl parent({}, {2048, 1536}, 9);
        parent.SetSize(c.parentSize);
        auto* dock = new D({}, {200, 100}, 0, 0, c.scaleWithParent, c.criteria);
        parent.AddToChildren(dock);
        dock->SetMinScale(c.minScale);
        dock->SetMaxScale(c.maxScale);
        // The scale is set before SetDock, so the keep-scale case can show that 0.75 survives.
        dock->SetScale({0.75f, 0.75f});
        dock->SetDock(c.hDock, c.vDock, c.keepScale);
        EXPECT_FLOAT_EQ(dock->GetScale().x, c.scale);
        EXPECT_FLOAT_EQ(dock->GetScale().y, c.scale);
        EXPECT_FLOAT_EQ(dock->GetPosition().x, c.at.x);
        EXPECT_FLOAT_EQ(dock->GetPosition().y, c.at.y);
    }
    // The parent's top-left is taken off the docked position.
    UlvoControl parent({30, 40}, {1024, 768}, 9);
    auto* dock = new D({}, {200, 100}, 2, 1, false, D::kScaleByWidth);
    parent.AddToChildren(dock);
    // SetSize re-docks the children even though the size is unchanged. x = 1024 − 200 − 30 = 794
    // and y = 334 − 40 = 294.
    parent.SetSize({1024, 768}); // resizing the parent docks its children
    EXPECT_FLOAT_EQ(dock->GetPosition().x, 1024 - 200 - 30);
    EXPECT_FLOAT_EQ(dock->GetPosition().y, (768 - 100) / 2.0f - 40);
}

// On resize, a ghost made with false takes the parent's new size, while one made with true keeps
// its 10 x 10.
TEST(ControlTree, AGhostControlTakesItsParentsSizeUnlessItKeepsItsOwn)
{
    UlvoControl parent({}, {300, 200}, 9);
    auto* follows = new Ulvo::UlvoGhostControl({5, 5}, {10, 10}, false);
    auto* keeps = new Ulvo::UlvoGhostControl({5, 5}, {10, 10}, true);
    parent.AddToChildren(follows);
    parent.AddToChildren(keeps);
    parent.SetSize({640, 480});
    EXPECT_EQ(follows->GetSize().width, 640);
    EXPECT_EQ(follows->GetSize().height, 480);
    EXPECT_EQ(keeps->GetSize().width, 10);
    EXPECT_EQ(follows->GetAnchorType(), 9);
    // It draws nothing of its own.
    TestSupport::RecordingUlvoGraphics g;
    follows->Render(&g);
    EXPECT_TRUE(g.Rects(TestSupport::RecordingUlvoGraphics::kFillRect).empty());
}

} // namespace
