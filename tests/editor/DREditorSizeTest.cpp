/*
 * Checks the size at which the editor window opens, how it resizes and how its width is
 * remembered. WithEditor supplies open(), the editor and the processor; one fixture opens at a
 * stored width, while Resizing opens a window in SetUp and then drags its corner or sets its
 * bounds as a host would. The height follows from the width through a fixed ratio, and
 * processor.editorWidth has to match the window after a change, because the next window is opened
 * from it.
 */
#include "EditorFixture.h"

#include <cmath>

namespace
{
using namespace editortest;

struct StoredWidthCase
{
    int stored;
    int width, height;
};

// 275 / 1.0476191 is 262.5 in single precision and rounds to the even 262; 0 is what a
// damaged saved width restores to, and 5000 lies beyond the largest window.
const StoredWidthCase storedWidthCases[] = {
    { 550, 550, 525 },
    { 275, 275, 262 },
    { 1100, 1100, 1050 },
    { 0, 275, 262 },
    { 5000, 1100, 1050 },
};

class OpensAtStoredWidth : public WithEditor,
                           public ::testing::WithParamInterface<StoredWidthCase>
{
};

TEST_P (OpensAtStoredWidth, SizesTheWindowAndStoresTheWidthItOpenedAt)
{
    const auto& c = GetParam();
    auto& e = open (c.stored);

    EXPECT_EQ (e.getWidth(), c.width);
    EXPECT_EQ (e.getHeight(), c.height);
    // A clamped width is stored back clamped: 5000 opens at 1100 and leaves 1100 in the processor.
    EXPECT_EQ (processor.editorWidth, c.width);
}

// Each row runs as a test of its own with a fresh fixture, so no width carries over from the row
// before.
INSTANTIATE_TEST_SUITE_P (Editor, OpensAtStoredWidth, ::testing::ValuesIn (storedWidthCases));

// Drags the resize corner the way the mouse would, from its middle by the given distance.
class Resizing : public WithEditor
{
protected:
    void SetUp() override { open(); }

    juce::ResizableCornerComponent& corner()
    {
        for (auto* child : editor->getChildren())
            if (auto* found = dynamic_cast<juce::ResizableCornerComponent*> (child))
                return *found;

        // A returned reference cannot say "none", and GoogleTest turns the exception into a
        // failure of the running test.
        throw std::runtime_error ("the editor has no resize corner");
    }

    void dragCorner (juce::Point<float> distance)
    {
        // Through Component, where the mouse callbacks are public.
        juce::Component& handle = corner();
        const auto start = handle.getLocalBounds().getCentre().toFloat();
        // The press position stays at start in all three events, because JUCE's corner adds the
        // distance from the press to the size the window had then.
        handle.mouseDown (mouseAt (handle, start, leftButton, 1, nullptr, start));
        handle.mouseDrag (mouseAt (handle, start + distance, leftButton, 1, nullptr, start));
        handle.mouseUp (mouseAt (handle, start + distance, {}, 1, nullptr, start));
    }

    static ::testing::AssertionResult keepsAspectRatio (juce::Rectangle<int> bounds)
    {
        // The nearest whole pixel to the ratio: off by less than one pixel of width.
        const auto error = std::abs ((double) bounds.getWidth() - bounds.getHeight() * 1.0476191);
        // For 275 by 262 the ratio asks for 262 * 1.0476191 = 274.48, an error of 0.52, which
        // passes.
        if (error <= 1.0)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << bounds.getWidth() << " by " << bounds.getHeight();
    }
};

TEST_F (Resizing, TheCornerKeepsTheAspectRatioAndTheProcessorFollowsEveryStep)
{
    ASSERT_TRUE (corner().isVisible());

    // The steps add up, as each drag starts from the size the last one left.
    for (const auto step : { juce::Point<float> (120.0f, 0.0f), { 0.0f, 90.0f }, { -200.0f, 10.0f },
                             { 37.0f, 41.0f }, { 300.0f, 300.0f } })
    {
        // Without this comparison a corner that ignored the mouse would pass, since an unchanged
        // window keeps its ratio.
        const auto before = editor->getBounds();
        dragCorner (step);

        EXPECT_NE (editor->getBounds(), before) << "a drag by " << step.toString();
        EXPECT_TRUE (keepsAspectRatio (editor->getBounds()));
        EXPECT_EQ (processor.editorWidth, editor->getWidth());
    }
}

TEST_F (Resizing, StopsAtHalfAndTwiceTheDefaultSize)
{
    dragCorner ({ 2000.0f, 2000.0f });
    EXPECT_EQ (editor->getBounds().getWidth(), 1100);
    EXPECT_EQ (editor->getBounds().getHeight(), 1050);
    EXPECT_EQ (processor.editorWidth, 1100);

    dragCorner ({ -2000.0f, -2000.0f });
    EXPECT_EQ (editor->getBounds().getWidth(), 275);
    EXPECT_EQ (editor->getBounds().getHeight(), 262);
    EXPECT_EQ (processor.editorWidth, 275);
}

TEST_F (Resizing, AHostResizeIsConstrainedTheSameWay)
{
    EXPECT_TRUE (editor->isResizable());

    // These bounds break the ratio on purpose: a height of 500 goes with a width of about 524, not
    // 800.
    editor->setBoundsConstrained ({ 0, 0, 800, 500 });
    EXPECT_TRUE (keepsAspectRatio (editor->getBounds()));
    EXPECT_EQ (processor.editorWidth, editor->getWidth());

    editor->setBoundsConstrained ({ 0, 0, 3000, 3000 });
    EXPECT_EQ (editor->getWidth(), 1100);
    EXPECT_EQ (editor->getHeight(), 1050);
}

TEST_F (Resizing, TheNextWindowOpensAtTheLastWidth)
{
    dragCorner ({ 100.0f, 100.0f });
    const auto size = editor->getBounds().getBottomRight();

    // The first window is destroyed here, so only the width kept in the processor can carry the
    // size over.
    editor.reset();
    open (processor.editorWidth);

    EXPECT_EQ (editor->getBounds().getBottomRight(), size);
}
} // namespace
