/*
 * Checks the overlay that lists the pitch modes: its order, layout, colours and the way a press
 * chooses or dismisses. The fixture calls the overlay's mouse handlers directly with events that
 * name the pressed component, and onSelect stores the choice in picked. A press on an item selects
 * and reports it, a press elsewhere reports nothing, and the release closes the list in both
 * cases.
 */
#include "EditorTestSupport.h"

#include "editor/DRPitchTypeMenuOverlayItem.h"

#include <optional>

namespace
{
using namespace editortest;

// The mode list over a default window of 550 by 525.
class ModeMenu : public ::testing::Test
{
protected:
    ModeMenu()
    {
        menu.setSize (550, 525);
        menu.setVisible (true);
        menu.onSelect = [this] (int index, const juce::String& name) { picked = { index, name }; };
    }

    DRPitchTypeMenuOverlay::Item& item (int k) { return *menu.items[(size_t) k]; }

    // JUCE hands the overlay, as listener of its items, the item's own events.
    void pressAndRelease (juce::Component& pressed)
    {
        const juce::Point<float> at { 5.0f, 5.0f };
        menu.mouseDown (mouseAt (pressed, at, leftButton, 1, nullptr, at));
        // The release is far from the item but still names it, as JUCE sends the release to the
        // component that was pressed. A choice based on the release position would fail.
        menu.mouseUp (mouseAt (pressed, { -200.0f, -300.0f }, {}, 1, nullptr, at));
    }

    std::vector<bool> selection()
    {
        std::vector<bool> selected;
        for (auto& i : menu.items)
            selected.push_back (i->selected);
        return selected;
    }

    juce::ScopedJuceInitialiser_GUI gui;
    DRPitchTypeMenuOverlay menu;
    // Stays empty until onSelect runs, which tells no choice apart from a choice of index 0.
    std::optional<std::pair<int, juce::String>> picked;
};
} // namespace

TEST_F (ModeMenu, ListsTheModesInParameterOrderWithTheFirstSelected)
{
    const juce::StringArray names { "chromatic", "octaves", "fifths", "major", "minor" };
    // Checked first because item() indexes the list without a test of its own.
    ASSERT_EQ (menu.items.size(), 5u);

    for (int k = 0; k < 5; ++k)
        EXPECT_EQ (item (k).name, names[k]);

    EXPECT_EQ (selection(), (std::vector<bool> { true, false, false, false, false }));
}

TEST_F (ModeMenu, ItemsShareTheLowerMiddleOfTheWindowEqually)
{
    // x 0.35 W to 0.65 W, y 0.66 H to 0.97 H: 192.5 to 357.5 and 346.5 to 509.25.
    EXPECT_NEAR (item (0).getX(), 192.5, 1.0);
    EXPECT_NEAR (item (0).getRight(), 357.5, 1.0);
    EXPECT_NEAR (item (0).getY(), 346.5, 1.0);
    EXPECT_NEAR (item (4).getBottom(), 509.25, 1.0);

    for (int k = 0; k < 5; ++k)
    {
        // 162.75 pixels shared by five items are 32.55 each, so whole-pixel heights may differ by
        // one.
        EXPECT_NEAR (item (k).getHeight(), 32.55, 1.0);
        EXPECT_EQ (item (k).getX(), item (0).getX());

        if (k > 0)
        {
            // Rounding must leave neither a gap nor an overlap between neighbours.
            EXPECT_EQ (item (k).getY(), item (k - 1).getBottom());
        }
    }
}

TEST_F (ModeMenu, DrawsOnlyAFrameAroundTheList)
{
    const auto image = render (menu);
    // The items are stacked without gaps, so the first and the last together span the whole list.
    const auto list = item (0).getBounds().getUnion (item (4).getBounds());

    EXPECT_TRUE (pixelIs (image, { list.getCentreX(), list.getY() - 1 }, juce::Colours::black));
    // getBottom() is the first row below the list, so this already lies on the frame.
    EXPECT_TRUE (pixelIs (image, { list.getCentreX(), list.getBottom() }, juce::Colours::black));
    EXPECT_TRUE (pixelIs (image, { list.getX() - 1, list.getCentreY() }, juce::Colours::black));
    EXPECT_TRUE (pixelIs (image, { 10, 10 }, juce::Colours::transparentBlack));
    // Four pixels above the list the frame has ended and the overlay is clear again.
    EXPECT_TRUE (pixelIs (image, { list.getCentreX(), list.getY() - 4 }, juce::Colours::transparentBlack));
}

TEST_F (ModeMenu, ItemColourShowsSelectionOverHover)
{
    const struct { bool selected, hovered; juce::Colour colour; } cases[] = {
        { false, false, background }, { false, true, hoverGrey }, { true, false, face }, { true, true, face },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.selected ? "selected" : "") + (c.hovered ? " hovered" : ""));
        auto& it = item (3);
        // Set directly on the item, past the overlay, so that selection and hover can be combined
        // freely.
        it.selected = c.selected;

        // The same item serves all the cases, so the exit is needed to clear the hover left by the
        // case before.
        if (c.hovered)
            it.mouseEnter (mouseAt (it, { 3.0f, 3.0f }));
        else
            it.mouseExit (mouseAt (it, { -3.0f, -3.0f }));

        // The left margin of the item, clear of its name.
        EXPECT_TRUE (pixelIs (render (it), { 3, 3 }, c.colour));
    }
}

TEST_F (ModeMenu, PressOnAnItemSelectsItWhereverItIsReleasedAndCloses)
{
    pressAndRelease (item (2));

    EXPECT_EQ (selection(), (std::vector<bool> { false, false, true, false, false }));
    ASSERT_TRUE (picked.has_value());
    EXPECT_EQ (picked->first, 2);
    EXPECT_EQ (picked->second, "fifths");
    EXPECT_FALSE (menu.isVisible());
}

TEST_F (ModeMenu, PressBesideTheListClosesWithoutAChoice)
{
    pressAndRelease (menu);

    // The first mode stays selected, as it was at the start.
    EXPECT_EQ (selection(), (std::vector<bool> { true, false, false, false, false }));
    EXPECT_FALSE (picked.has_value());
    EXPECT_FALSE (menu.isVisible());
}

TEST_F (ModeMenu, PressOnAnItemKeepsTheListOpenUntilRelease)
{
    // Only the press is sent here, so a list that closed too early would show.
    menu.mouseDown (mouseAt (item (1), { 5.0f, 5.0f }, leftButton));
    EXPECT_TRUE (menu.isVisible());
}
