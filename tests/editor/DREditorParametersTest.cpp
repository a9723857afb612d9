/*
 * Checks that the parameters and an open editor window follow each other, and how the about
 * overlay opens, covers and closes. Some tests change parameters, from the message thread or
 * another one, and read the controls; others operate a control and read the parameter. Where an
 * effect arrives through the message queue, the test pumps messages until it shows; where it must
 * be immediate, the test looks at once.
 */
#include "EditorFixture.h"

#include "editor/DRPitchTypeMenuOverlayItem.h"
#include "engine/DRPitchTables.h"

#include <thread>

namespace
{
using namespace editortest;

class EditorParameters : public WithEditor
{
protected:
    void SetUp() override { open(); }

    // Returns -1 both when no item is marked and when several are. If items 1 and 3 were both
    // marked, the count of 2 would give -1, so a mark left behind by the previous mode fails the
    // tests too.
    int selectedModeItem()
    {
        int selected = -1, count = 0;
        for (size_t k = 0; k < editor->pitchModeMenu->items.size(); ++k)
            if (editor->pitchModeMenu->items[k]->selected)
                selected = (int) k, ++count;
        return count == 1 ? selected : -1;
    }

    // Changes parameters the way host automation does: on a thread that is not the message thread.
    void automate (const std::function<void()>& changes)
    {
        // Joining means the changes are complete on return, while the calling thread has not
        // handled any message yet. Tests can therefore look at the controls before the updates
        // arrive.
        std::thread audioThread (changes);
        audioThread.join();
    }
};

TEST_F (EditorParameters, ANewWindowShowsTheDefaultModeAndDirection)
{
    EXPECT_EQ (editor->pitchModeButton->getButtonText(), "octaves");
    EXPECT_EQ (selectedModeItem(), 1);
    EXPECT_EQ (editor->pitchDirectionToggle->direction, 0) << "both, not the toggle's own first value";
}

TEST_F (EditorParameters, AWindowOpenedLaterShowsTheCurrentModeAndDirection)
{
    // The window is closed before the changes, so no open editor can pick them up; the new one has
    // to read the parameters as it is built.
    editor.reset();
    setIndex (ParameterIDs::pitchMode, 4);
    setIndex (ParameterIDs::pitchDirection, 1);
    open();

    EXPECT_EQ (editor->pitchModeButton->getButtonText(), "minor");
    EXPECT_EQ (selectedModeItem(), 4);
    EXPECT_EQ (editor->pitchDirectionToggle->direction, 1);
}

TEST_F (EditorParameters, AutomationFromAnotherThreadReachesTheControlsOnTheMessageThread)
{
    // One semitone up: a step of "chromatic", not of "octaves".
    setIndex (ParameterIDs::pitchMode, 0);
    // The pitch runs from -1 to 1 over 24 semitones each way, so one semitone is 1/24.
    setPlain (ParameterIDs::pitch, 1.0f / 24.0f);
    ASSERT_EQ (editor->pitchModeButton->getButtonText(), "chromatic");
    ASSERT_NEAR (editor->pitchSlider->getValue(), 1.0 / 24.0, 1.0e-6);

    automate ([this]
              {
                  setIndex (ParameterIDs::pitchMode, 1);
                  setIndex (ParameterIDs::pitchDirection, 2);
              });

    EXPECT_EQ (editor->pitchModeButton->getButtonText(), "chromatic") << "nothing changes off the message thread";
    EXPECT_EQ (editor->pitchDirectionToggle->direction, 0);

    // Waits for the button, the toggle and the pitch parameter together, since they need not
    // change in the same message. The checks that follow rely on all three having settled.
    EXPECT_TRUE (pumpMessagesUntil ([this] { return editor->pitchModeButton->getButtonText() == "octaves"
                                                     && editor->pitchDirectionToggle->direction == 2
                                                     && plainValue (ParameterIDs::pitch) == 0.0f; }));
    EXPECT_EQ (selectedModeItem(), 1);
    EXPECT_EQ (editor->pitchSlider->getValue(), 0.0) << "re-quantised onto the steps of the octaves";
}

TEST_F (EditorParameters, AutomationOnTheMessageThreadShowsAtOnce)
{
    // No messages are pumped here: on the message thread the controls must have changed by the
    // time the setter returns.
    setIndex (ParameterIDs::pitchMode, 2);
    setIndex (ParameterIDs::pitchDirection, 1);

    EXPECT_EQ (editor->pitchModeButton->getButtonText(), "fifths");
    EXPECT_EQ (selectedModeItem(), 2);
    EXPECT_EQ (editor->pitchDirectionToggle->direction, 1);
}

TEST_F (EditorParameters, PickingAModeWritesTheParameterAndRequantisesThePitch)
{
    setIndex (ParameterIDs::pitchMode, 0);
    setPlain (ParameterIDs::pitch, 5.0f / 24.0f);

    // Calls the menu's callback directly, with no click on an item.
    editor->pitchModeMenu->onSelect (3, "major");

    EXPECT_EQ (indexOf (ParameterIDs::pitchMode), 3);
    EXPECT_EQ (editor->pitchModeButton->getButtonText(), "major");
    EXPECT_EQ (selectedModeItem(), 3);
    // The expected pitch comes from the shared snapping function, so this tests that the editor
    // applies it, not which steps the mode has.
    const auto snapped = snapPitchToMode (parameter (ParameterIDs::pitchMode), 5.0 / 24.0);
    EXPECT_NEAR (editor->pitchSlider->getValue(), snapped, 1.0e-6);
    // The slider moves at once, but the parameter is given time to follow through the message
    // queue.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return std::abs (plainValue (ParameterIDs::pitch) - (float) snapped) < 1.0e-6f; }));
}

TEST_F (EditorParameters, ClickingTheToggleWritesTheDirectionAndTheToggleFollowsIt)
{
    // Starting from 0, three clicks go through 1 and 2 and wrap back to 0.
    for (const auto expected : { 1, 2, 0 })
    {
        editor->pitchDirectionToggle->mouseUp (mouseAt (*editor->pitchDirectionToggle, { 5.0f, 5.0f }));
        EXPECT_EQ (indexOf (ParameterIDs::pitchDirection), expected);
        EXPECT_EQ (editor->pitchDirectionToggle->direction, expected);
    }
}

TEST_F (EditorParameters, TheModeBoxOpensTheModeList)
{
    // triggerClick only posts the click, so the menu cannot be expected to be open on the next
    // line.
    editor->pitchModeButton->triggerClick();
    EXPECT_TRUE (pumpMessagesUntil ([this] { return editor->pitchModeMenu->isVisible(); }));
}

TEST_F (EditorParameters, TheAttachmentsBindEveryControlToItsParameter)
{
    setPlain (ParameterIDs::size, 500.0f);
    setPlain (ParameterIDs::grainCount, 17.0f);
    setIndex (ParameterIDs::shape, 3);
    setPlain (ParameterIDs::feedback, 0.25f);
    setPlain (ParameterIDs::space, 0.75f);
    setPlain (ParameterIDs::mix, 0.4f);
    setPlain (ParameterIDs::pitchRand, 0.6f);
    setPlain (ParameterIDs::freeze, 1.0f);

    // Neighbouring floats near 500 lie about 3e-5 apart, so the size needs a wider tolerance than
    // the 1e-6 used for values up to 1.
    EXPECT_NEAR (editor->sizeSlider->getValue(), 500.0, 1.0e-3);
    EXPECT_EQ (editor->grainCountSlider->getValue(), 17.0);
    EXPECT_EQ (editor->shapeSlider->getValue(), 3.0);
    EXPECT_NEAR (editor->feedbackSlider->getValue(), 0.25, 1.0e-6);
    EXPECT_NEAR (editor->spaceSlider->getValue(), 0.75, 1.0e-6);
    EXPECT_NEAR (editor->mixSlider->getValue(), 0.4, 1.0e-6);
    EXPECT_NEAR (editor->pitchRandomRing->getValue(), 0.6, 1.0e-6);
    EXPECT_TRUE (editor->freezeButton->getToggleState());
    // Reverse was left alone, so it must still be off; that also gives the next step a real change
    // to make.
    EXPECT_FALSE (editor->reverseButton->getToggleState());

    // The other direction, from control to parameter. The synchronous notification reaches the
    // attachment before the call returns, so the parameter can be read straight away.
    editor->reverseButton->setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (indexOf (ParameterIDs::reverse), 1);
}

TEST_F (EditorParameters, DoubleClickingTheRingClearsThePitchRandom)
{
    // Checks the slider's settings only; no double click is sent.
    EXPECT_TRUE (editor->pitchRandomRing->isDoubleClickReturnEnabled());
    EXPECT_EQ (editor->pitchRandomRing->getDoubleClickReturnValue(), 0.0);
    EXPECT_EQ (editor->pitchSlider->linkedComponents.at (editor->pitchRandomRing.get()), "mod depth");
    EXPECT_EQ (editor->pitchSlider->linkedComponents.at (editor->pitchDirectionToggle.get()), "mod dir");
}

TEST_F (EditorParameters, TheShapeKnobMovesInWholeSteps)
{
    EXPECT_EQ (editor->shapeSlider->getMinimum(), 0.0);
    EXPECT_EQ (editor->shapeSlider->getMaximum(), 3.0);
    EXPECT_EQ (editor->shapeSlider->getInterval(), 1.0);
}

// Groups the overlay's tests under their own name; the inherited set-up opens the window.
class AboutOverlay : public EditorParameters
{
};

TEST_F (AboutOverlay, OpensFromTheIconAndTheLogoAndClosesWithBack)
{
    // Each round ends with the overlay closed again, so the logo has to open it by itself. The
    // assertions stop the test if a round fails.
    for (auto* opener : { &editor->iconButton, &editor->logoButton })
    {
        opener->triggerClick();
        ASSERT_TRUE (pumpMessagesUntil ([this] { return editor->about->isVisible(); }));

        editor->about->backButton.triggerClick();
        ASSERT_TRUE (pumpMessagesUntil ([this] { return ! editor->about->isVisible(); }));
    }
}

TEST_F (AboutOverlay, CoversTheControlsButNotTheHeader)
{
    const auto closed = render (*editor);
    editor->about->setVisible (true);
    const auto opened = render (*editor);

    // 73 rows, 0 to 72: the overlay starts at y 74, and row 73 is the blended edge of the header.
    const juce::Rectangle<int> header { 0, 0, 550, 73 };
    EXPECT_TRUE (samePixels (opened.getClippedImage (header), closed.getClippedImage (header)));

    // The face of the size knob, below its pointer, is gone; the overlay's ground is there instead.
    const auto knobCentre = editor->sizeSlider->getBounds().getTopLeft() + juce::Point<int> (66, 38);
    EXPECT_TRUE (pixelIs (closed, knobCentre, face));
    EXPECT_TRUE (pixelIs (opened, knobCentre, background));
    // The point may hit the overlay itself or one of its children; either way the knob below is
    // out of reach.
    auto* pressed = editor->getComponentAt (knobCentre);
    EXPECT_TRUE (pressed == editor->about.get() || editor->about->isParentOf (pressed));
    // This point lies in the header, within the icon's bounds, so the icon stays clickable while
    // the overlay is open.
    EXPECT_EQ (editor->getComponentAt (juce::Point<int> (30, 30)), &editor->iconButton);
}

TEST_F (AboutOverlay, TheAddressOpensTheHomePage)
{
    editor->about->setVisible (true);
    editor->about->linkButton.triggerClick();

    ASSERT_TRUE (pumpMessagesUntil ([this] { return ! openedPages.isEmpty(); }));
    EXPECT_EQ (openedPages, juce::StringArray (DRISSEL_VENDOR_URL));
    EXPECT_TRUE (juce::String (DRISSEL_VENDOR_URL).startsWith ("https://"));
    // The button is fully transparent: the visible address is the overlay's own drawing, and the
    // button only takes the click.
    EXPECT_EQ (editor->about->linkButton.getAlpha(), 0.0f);
}
} // namespace
