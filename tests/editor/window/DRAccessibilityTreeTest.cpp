/*
 * Reads the editor the way a screen reader does, through the accessibility handlers of its
 * components, and compares roles, titles, help and value texts with what the parameters say. A
 * table holds one row for each control, and a parameterised test runs once for each row. The other
 * tests look at the tree as a whole: its order, the grain display's node, the nodes left while an
 * overlay is open, and values written from the accessibility side. Parameters are set through the
 * fixture first and the handlers are asked afterwards, so a text that did not follow its parameter
 * shows as a mismatch.
 */
#include "WindowFixture.h"

#include "editor/DRPitchTypeMenuOverlayItem.h"

#include <functional>

namespace
{
using namespace editortest;
using Role = juce::AccessibilityRole;

using ControlOf = std::function<juce::Component& (DREditor&)>;

// One row of the table below. The expected strings are compared in full, so a changed title or
// help text in the editor needs the same change here.
struct ControlCase
{
    // Also becomes the test's name once its spaces are removed, so it has to stay unique and
    // otherwise hold just letters and digits.
    const char* title;
    // A function instead of a reference, because the table is built before any test has an editor
    // to point into.
    ControlOf control;
    Role role;
    const char* help;
    // The parameter whose host text the control reads out; none for the about button.
    const juce::Identifier* parameterID;
};

// Every control, in the order Tab reaches it. The help lines are the README's table.
const ControlCase controlCases[] = {
    { "About Drissel", [] (DREditor& e) -> juce::Component& { return e.iconButton; }, Role::button,
      "Opens the about page: the version and the maker's web address", nullptr },
    { "Freeze", [] (DREditor& e) -> juce::Component& { return *e.freezeButton; }, Role::toggleButton,
      "Stops recording (with a short fade) so the grains keep playing from the second already heard", &ParameterIDs::freeze },
    { "Reverse", [] (DREditor& e) -> juce::Component& { return *e.reverseButton; }, Role::toggleButton,
      "Plays the grains backwards", &ParameterIDs::reverse },
    { "Grain Count", [] (DREditor& e) -> juce::Component& { return *e.grainCountSlider; }, Role::slider,
      "How many grains play at once; each dot in the panel is one grain", &ParameterIDs::grainCount },
    { "Size", [] (DREditor& e) -> juce::Component& { return *e.sizeSlider; }, Role::slider,
      "The length of each grain's loop", &ParameterIDs::size },
    { "Pitch", [] (DREditor& e) -> juce::Component& { return *e.pitchSlider; }, Role::slider,
      "Transposes the grains, in the steps of the pitch mode", &ParameterIDs::pitch },
    { "Pitch Rand", [] (DREditor& e) -> juce::Component& { return *e.pitchRandomRing; }, Role::slider,
      "The share of the grains that take random steps of the mode instead of Pitch", &ParameterIDs::pitchRand },
    { "Pitch Direction", [] (DREditor& e) -> juce::Component& { return *e.pitchDirectionToggle; }, Role::comboBox,
      "Which way the random steps go: both, left (down) or right (up); the ring grows on that side", &ParameterIDs::pitchDirection },
    { "Pitch Mode", [] (DREditor& e) -> juce::Component& { return *e.pitchModeButton; }, Role::comboBox,
      "The steps Pitch and Pitch Rand move in: chromatic (every semitone), octaves, fifths, major, minor", &ParameterIDs::pitchMode },
    { "Shape", [] (DREditor& e) -> juce::Component& { return *e.shapeSlider; }, Role::slider,
      "The envelope of each pass of a grain's loop: rectangle, no attack with exponential decay, smoothed triangle, "
      "linear attack with no decay", &ParameterIDs::shape },
    { "Feedback", [] (DREditor& e) -> juce::Component& { return *e.feedbackSlider; }, Role::slider,
      "How much of the grains goes back into the recording, for sound that keeps building on itself", &ParameterIDs::feedback },
    { "Space", [] (DREditor& e) -> juce::Component& { return *e.spaceSlider; }, Role::slider,
      "How much reverb the grains get", &ParameterIDs::space },
    { "Mix", [] (DREditor& e) -> juce::Component& { return *e.mixSlider; }, Role::slider,
      "Dry/wet: 0 % is your input alone, 100 % the effect alone", &ParameterIDs::mix },
};

// GoogleTest finds this by argument-dependent lookup and prints the title for a failing row, where
// it would otherwise dump the bytes of the struct.
void PrintTo (const ControlCase& c, std::ostream* out) { *out << c.title; }

// Joins the window fixture to the table's rows. GoogleTest builds a new fixture object for each
// row, so values set for one control do not carry over to the next.
class EveryControl : public InWindow,
                     public ::testing::WithParamInterface<ControlCase>
{
};

TEST_P (EveryControl, HasItsRoleTitleHelpAndTheHostsValueTextAndTakesTheKeyboardFocus)
{
    const auto& expected = GetParam();
    auto& control = expected.control (*editor);

    // Away from the defaults, so that a value text that ignored the parameter would show.
    setPlain (ParameterIDs::size, 400.0f);
    // The share is held as 0 to 1, so this is 35 %.
    setPlain (ParameterIDs::pitchRand, 0.35f);
    // 0 is both, 1 left and 2 right.
    setIndex (ParameterIDs::pitchDirection, 2);
    // Counts from 0 in the order of the menu: chromatic, octaves, fifths, major, minor. 3 is
    // major.
    setIndex (ParameterIDs::pitchMode, 3);
    setPlain (ParameterIDs::freeze, 1.0f);

    auto* handler = control.getAccessibilityHandler();
    // ASSERT instead of EXPECT, since the lines below dereference the handler.
    ASSERT_NE (handler, nullptr);
    EXPECT_EQ (handler->getRole(), expected.role);
    EXPECT_EQ (handler->getTitle(), expected.title);
    EXPECT_EQ (handler->getHelp(), expected.help);
    EXPECT_FALSE (handler->isIgnored());
    EXPECT_TRUE (control.getWantsKeyboardFocus());
    // A control must be workable in one of two ways: pressed, or read and set through a value.
    EXPECT_TRUE (handler->getActions().contains (juce::AccessibilityActionType::press)
                 || handler->getValueInterface() != nullptr);

    if (expected.parameterID != nullptr)
    {
        auto* value = handler->getValueInterface();
        ASSERT_NE (value, nullptr);
        // The expected text comes from the parameter itself, so the control and the host cannot
        // word the same value differently.
        EXPECT_EQ (value->getCurrentValueAsString(), parameter (*expected.parameterID).getCurrentValueAsText());
        // Fails just for a slider that refuses values; a toggle or a combo box may report a
        // read-only value and still pass.
        EXPECT_FALSE (value->isReadOnly() && expected.role == Role::slider);
    }
}

// GoogleTest takes letters, digits and underscores in a name, so "Pitch Rand" runs as PitchRand.
INSTANTIATE_TEST_SUITE_P (Editor, EveryControl, ::testing::ValuesIn (controlCases),
                          [] (const auto& info) { return juce::String (info.param.title).removeCharacters (" ").toStdString(); });

TEST_F (InWindow, TheTreeHoldsTheControlsInLayoutOrderAndOneNodeForTheGrainDisplay)
{
    juce::StringArray titles;
    for (auto* node : treeBelowEditor())
        titles.add (node->getTitle());

    // No dots, no resize corner, no second about button, no untitled node.
    EXPECT_EQ (titles.joinIntoString (" | "),
               "About Drissel | Freeze | Grain Display | Reverse | Grain Count | Size | Pitch | Pitch Rand | "
               "Pitch Direction | Pitch Mode | Shape | Feedback | Space | Mix");
    // The editor's own node is not among the titles above, so it is checked apart from them.
    EXPECT_EQ (editor->getAccessibilityHandler()->getTitle(), "Drissel");
}

TEST_F (InWindow, TheGrainDisplayIsAReadOnlyNodeThatSaysHowManyGrainsPlay)
{
    auto* handler = editor->grainDisplay->getAccessibilityHandler();
    ASSERT_NE (handler, nullptr);
    EXPECT_EQ (handler->getRole(), Role::image);
    ASSERT_NE (handler->getValueInterface(), nullptr);
    EXPECT_TRUE (handler->getValueInterface()->isReadOnly());
    EXPECT_EQ (handler->getValueInterface()->getCurrentValueAsString(), "0 grains playing");
    EXPECT_FALSE (editor->grainDisplay->getWantsKeyboardFocus());

    // Set before the processor is prepared, so the whole run plays with twelve grains.
    setPlain (ParameterIDs::grainCount, 12.0f);
    processor.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;
    // A fixed seed gives the same noise on every run.
    juce::Random random (3);

    // 20 blocks of 512 samples are 10240 samples, about 213 ms at 48 kHz.
    for (int n = 0; n < 20; ++n)
    {
        // The block is filled anew each time round, because processBlock works in place and leaves
        // its output there. The samples lie from -0.5 up to just under 0.5.
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < block.getNumSamples(); ++i)
                block.setSample (channel, i, random.nextFloat() - 0.5f);

        processor.processBlock (block, midi);
    }

    // The same handler as before the audio ran, with no messages dispatched in between, so the
    // text has to be made when it is asked for.
    EXPECT_EQ (handler->getValueInterface()->getCurrentValueAsString(), "12 grains playing");
}

TEST_F (InWindow, AnOpenOverlayIsTheOnlyNodeAndHoldsItsOwnControls)
{
    editor->about->setVisible (true);
    {
        juce::StringArray titles;
        for (auto* node : treeBelowEditor())
            titles.add (node->getTitle());

        // The link's title is read from the button, so the address is not written out a second
        // time here.
        EXPECT_EQ (titles.joinIntoString (" | "), "About Drissel | " + editor->about->linkButton.getTitle() + " | Back");
        EXPECT_EQ (editor->about->getAccessibilityHandler()->getRole(), Role::dialogWindow);
    }
    // Closed before the menu opens, so the second half again has a single overlay to look at.
    editor->about->setVisible (false);

    setIndex (ParameterIDs::pitchMode, 2);
    editor->pitchModeMenu->setVisible (true);
    juce::StringArray titles;
    int checked = 0;

    for (auto* node : treeBelowEditor())
    {
        // The star marks the checked item: mode 2 has to give "fifths*" and leave the other four
        // bare.
        titles.add (node->getTitle() + (node->getCurrentState().isChecked() ? "*" : ""));
        checked += node->getCurrentState().isChecked() ? 1 : 0;
    }

    EXPECT_EQ (titles.joinIntoString (" | "), "Pitch Mode | chromatic | octaves | fifths* | major | minor");
    EXPECT_EQ (checked, 1);
    EXPECT_EQ (editor->pitchModeMenu->getAccessibilityHandler()->getRole(), Role::popupMenu);
    EXPECT_EQ (editor->pitchModeMenu->items[0]->getAccessibilityHandler()->getRole(), Role::menuItem);
}

TEST_F (InWindow, AScreenReadersValueLandsOnAStepAndIsOneGesture)
{
    // Counts starts and ends apart, so a gesture left open would show as 1 and 0.
    struct Gestures : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override {}
        void parameterGestureChanged (int, bool starting) override { (starting ? begun : ended)++; }
        int begun = 0, ended = 0;
    } gestures;

    auto& pitch = parameter (ParameterIDs::pitch);
    pitch.addListener (&gestures);

    // Octaves: between 0 and +12, nearer +12.
    editor->pitchSlider->getAccessibilityHandler()->getValueInterface()->setValue (0.4);
    // The pitch is held as -1 to 1 for -24 to +24 semitones. 0.4 is 9.6 semitones, which is nearer
    // to 12 than to 0, so it lands on 0.5.
    EXPECT_FLOAT_EQ (plainValue (ParameterIDs::pitch), 0.5f);
    EXPECT_EQ (gestures.begun, 1);
    EXPECT_EQ (gestures.ended, 1);

    // The increment a screen reader offers is one step of the mode.
    EXPECT_DOUBLE_EQ (editor->pitchSlider->getAccessibilityHandler()->getValueInterface()->getRange().getInterval(), 0.5);
    // The parameter keeps a pointer to the listener, which must be taken back before the local
    // struct goes out of scope.
    pitch.removeListener (&gestures);

    // These two take their choice by its text instead of a number: "minor" is index 4 and "left"
    // is index 1.
    editor->pitchModeButton->getAccessibilityHandler()->getValueInterface()->setValueAsString ("minor");
    EXPECT_EQ (indexOf (ParameterIDs::pitchMode), 4);
    editor->pitchDirectionToggle->getAccessibilityHandler()->getValueInterface()->setValueAsString ("left");
    EXPECT_EQ (indexOf (ParameterIDs::pitchDirection), 1);
}
} // namespace
