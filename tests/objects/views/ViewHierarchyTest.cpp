/*
 * Tests the subview list of MPP_UIView: insertion by index or relative to a sibling, reordering,
 * removal, moving between parents, tag lookup, descendant checks, and the reference counts each of
 * these leaves. Most tests use a parent with five named dRecordingView children, each holding two
 * references, the test's and the list's. TearDown releases the parent and checks that every child
 * is back to one, so any call that gains or loses a reference shows up there. The remaining tests
 * check frame, centre, bounds, point conversion, alpha and the rectangle transform.
 */
#include "ViewFixture.h"

#include "objects/runtime/NSMutableArray.h"
#include "objects/views/UIColor.h"

namespace {

// Lists the subviews' names from back to front. Every subview must be a dRecordingView, because
// the cast is unchecked.
std::vector<std::string> Order(MPP_UIView* parent)
{
    std::vector<std::string> names;
    for (long i = 0; i < parent->subviews->count(); ++i) {
        names.push_back(static_cast<dRecordingView*>(parent->subviews->objectAt(i))->name);
    }
    return names;
}

using Names = std::vector<std::string>;

class ViewHierarchyTest : public ViewTest {
protected:
    // A parent holding a, b, c, d, e (the test keeps one reference of each).
    void SetUp() override
    {
        ViewTest::SetUp();
        m_pParent = NewView(0, 0, 100, 100);
        for (const char* name : {"a", "b", "c", "d", "e"}) {
            dRecordingView* child = NewRecordingView(name, 0, 0, 10, 10);
            m_pParent->addSubview(child);
            m_Children.push_back(child);
        }
    }
    void TearDown() override
    {
        m_pParent->release();
        for (dRecordingView* child : m_Children) {
            // The parent's release gave up the list's reference, leaving only the test's.
            EXPECT_EQ(child->_get_retainCount(), 1) << child->name;
            child->release();
        }
        ViewTest::TearDown();
    }

    MPP_UIView* m_pParent = nullptr;
    std::vector<dRecordingView*> m_Children;
};

TEST_F(ViewHierarchyTest, InsertingAViewAlreadyInTheListMovesIt)
{
    // Index 5 is past the end once c is taken out, leaving four items, so c lands last.
    m_pParent->insertSubview(m_Children[2], 5); // c from index 2
    EXPECT_EQ(Order(m_pParent), (Names {"a", "b", "d", "e", "c"}));
    m_pParent->insertSubview(m_Children[2], 0);
    EXPECT_EQ(Order(m_pParent), (Names {"c", "a", "b", "d", "e"}));
    // The last argument picks the side: 1 places e below a, and 0 places it above d.
    m_pParent->insertSubview(m_Children[4], m_Children[0], 1); // e below a
    EXPECT_EQ(Order(m_pParent), (Names {"c", "e", "a", "b", "d"}));
    m_pParent->insertSubview(m_Children[4], m_Children[3], 0); // e above d
    EXPECT_EQ(Order(m_pParent), (Names {"c", "a", "b", "d", "e"}));
    // Moving a view within the list does not add a reference.
    EXPECT_EQ(m_Children[0]->_get_retainCount(), 2);
}

TEST_F(ViewHierarchyTest, FrontAndBack)
{
    m_pParent->bringSubviewToFront(m_Children[0]);
    m_pParent->sendSubviewToBack(m_Children[3]);
    // a moved to the end, the front, and d moved to index 0, the back: d b c e a.
    EXPECT_EQ(Order(m_pParent), (Names {"d", "b", "c", "e", "a"}));
    Owned<MPP_UIView> stranger(NewView(0, 0, 1, 1));
    m_pParent->bringSubviewToFront(stranger.get()); // not a subview: nothing
    // The parent is not its own subview, so this is ignored too.
    m_pParent->bringSubviewToFront(m_pParent);
    EXPECT_EQ(m_pParent->subviews->count(), 5);
}

TEST_F(ViewHierarchyTest, RemovingHandsTheReferenceToTheCaller)
{
    dRecordingView* b = m_Children[1];
    EXPECT_EQ(b->_get_retainCount(), 2);
    b->removeFromSuperview(nullptr);
    EXPECT_EQ(b->_get_retainCount(), 2); // unchanged: the caller now holds the list's
    EXPECT_EQ(b->superview, nullptr);
    EXPECT_EQ(Order(m_pParent), (Names {"a", "c", "d", "e"}));
    // This release balances the reference handed over, leaving the single one TearDown expects.
    b->release();
    b->removeFromSuperview(nullptr); // no superview: nothing
    EXPECT_EQ(b->_get_retainCount(), 1);
}

TEST_F(ViewHierarchyTest, MovingToAnotherParentKeepsOneReference)
{
    Owned<MPP_UIView> other(NewView(0, 0, 10, 10));
    // Adding to another parent removes the view from the first, and the list's reference moves
    // with it, so the count stays at 2.
    other->addSubview(m_Children[0]);
    EXPECT_EQ(m_Children[0]->superview, other.get());
    EXPECT_EQ(m_Children[0]->_get_retainCount(), 2);
    EXPECT_EQ(Order(m_pParent), (Names {"b", "c", "d", "e"}));
}

TEST_F(ViewHierarchyTest, TagsAndDescendants)
{
    m_Children[3]->setTag(7);
    Owned<MPP_UIView> deep(NewView(0, 0, 1, 1));
    deep->setTag(9);
    m_Children[1]->addSubview(deep.get());
    // The search checks the view itself first, so the parent matches tag 0.
    EXPECT_EQ(m_pParent->viewWithTag(0), m_pParent);
    EXPECT_EQ(m_pParent->viewWithTag(7), m_Children[3]);
    // Tag 9 sits two levels down, under b, so the search goes into the subviews' subviews.
    EXPECT_EQ(m_pParent->viewWithTag(9), deep.get());
    EXPECT_EQ(m_pParent->viewWithTag(8), nullptr);
    EXPECT_EQ(m_Children[1]->isDescendantOfView(m_pParent), 1);
    EXPECT_EQ(deep->isDescendantOfView(m_pParent), 0); // only direct subviews count
    // A view counts as its own descendant; null never does.
    EXPECT_EQ(m_pParent->isDescendantOfView(m_pParent), 1);
    EXPECT_EQ(m_pParent->isDescendantOfView(nullptr), 0);
}

TEST_F(ViewTest, AViewReleasesWhatItHoldsWhenItGoes)
{
    MPP_UIView* parent = NewView(0, 0, 10, 10);
    MPP_UIView* child = NewView(0, 0, 5, 5);
    parent->addSubviewNoRetain(child); // the list takes over this reference
    UIColor* colour = UIColor::colorWithRed(1, 0, 0, 1);
    parent->setBackgroundColor(colour);
    // The pool's reference plus the one setBackgroundColor takes.
    EXPECT_EQ(colour->_get_retainCount(), 2);
    EXPECT_EQ(parent->_get_backgroundColor(), colour);
    parent->release(); // the child goes with it; the sanitizer sees any leak
    // The parent's release dropped its reference to the colour.
    EXPECT_EQ(colour->_get_retainCount(), 1);
}

TEST_F(ViewTest, GeometryFollowsTheFrame)
{
    Owned<MPP_UIView> root(NewView(100, 50, 200, 100));
    Owned<MPP_UIView> child(NewView(10, 20, 30, 40));
    root->addSubview(child.get());
    // The centre is origin plus half the size: 10 + 15 and 20 + 20.
    EXPECT_EQ(child->_get_center().x, 25);
    EXPECT_EQ(child->_get_center().y, 40);
    child->_set_center({50, 50});
    // Setting the centre to 50,50 puts the origin half the size back: 50 - 15 and 50 - 20.
    EXPECT_EQ(child->_get_frame().origin.x, 35);
    EXPECT_EQ(child->_get_frame().origin.y, 30);
    child->needsLayout = false;
    // A new bounds size carries into the frame and marks the view for layout.
    child->_set_bounds({{0, 0}, {10, 10}});
    EXPECT_EQ(child->_get_frame().size.width, 10);
    EXPECT_TRUE(child->needsLayout);
    EXPECT_EQ(child->_get_bounds().origin.x, 0);

    // Screen to child subtracts the root and child origins: 100 + 35 and 50 + 30.
    const CGPoint local = child->convertPoint({200, 100}, nullptr, 0);
    EXPECT_EQ(local.x, 200 - 135);
    EXPECT_EQ(local.y, 100 - 80);
    // The child's point 0,0 in root coordinates is the child's origin, 35.
    const CGPoint back = root->convertPoint({0, 0}, child.get(), 0);
    EXPECT_EQ(back.x, 35);

    root->_set_alpha(0.5f);
    child->_set_alpha(0.5f);
    // Alpha multiplies down the chain: 0.5 times 0.5.
    EXPECT_FLOAT_EQ(child->CalculateSelfAlpha(), 0.25f);
    child->_set_frame({{35, 30}, {10, 10}}); // the screen rectangle follows set frames
    EXPECT_TRUE(child->pointInside({35, 30}, nullptr));
    // Both edges count: 45 is 35 + 10 and still inside, while 34 is not.
    EXPECT_TRUE(child->pointInside({45, 40}, nullptr));
    EXPECT_FALSE(child->pointInside({34, 30}, nullptr));
}

TEST(ApplyTransformTest, MapsTwoCornersAndTheCentre)
{
    // An identity transform leaves the rectangle unchanged.
    CGRect same = {{1.5f, 2}, {3, 4}};
    MPP_UIView::ApplyTransform(same, {1, 0, 0, 1, 0, 0});
    EXPECT_EQ(same.origin.x, 1.5f);

    CGRect rotated = {{0, 0}, {100, 50}};
    // A quarter turn about the frame's centre, as the render pass builds it.
    const CGAffineTransform t = {0, 1, -1, 0, 75, -25};
    // The transform maps x,y to 75 - y, x - 25. The centre 50,25 stays put, while corners 0,0 and
    // 100,50 go to 75,-25 and 25,75. The result is 50 wide and 100 high around the same centre.
    MPP_UIView::ApplyTransform(rotated, t);
    EXPECT_EQ(rotated.size.width, 50);
    EXPECT_EQ(rotated.size.height, 100);
    EXPECT_EQ(rotated.origin.x + rotated.size.width / 2, 50);
    EXPECT_EQ(rotated.origin.y + rotated.size.height / 2, 25);
}

} // namespace
