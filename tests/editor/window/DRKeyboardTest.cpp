/*
 * Works the editor by keys alone and checks what follows: which control has the focus, what its
 * parameter holds, how many gestures the host saw and whether an overlay is open. A table covers
 * the sliders, one key press to a row, and separate tests walk the Tab order, the focus ring, the
 * toggles, the two choices, the menu and the about page. Within a test the presses build on each
 * other, since each starts from the focus and value the last one left. The final test sends real
 * mouse events, to show that clicking does not move the focus.
 */
#include "WindowFixture.h"

#include "editor/DRPitchTypeMenuOverlayItem.h"

#include <functional>

namespace
{
using namespace editortest;
using Key = juce::KeyPress;

// Reverses Tab, and asks for a finer step on the sliders that have one.
const juce::ModifierKeys shift { juce::ModifierKeys::shiftModifier };
const juce::ModifierKeys ctrl { juce::ModifierKeys::ctrlModifier };

// Counts the gestures a host sees on one parameter.
struct GestureCount : juce::AudioProcessorParameter::Listener
{
    // Has to be overridden because it is pure virtual in the listener; the value itself is read
    // from the parameter.
    void parameterValueChanged (int, float) override {}
    // The conditional picks one of the two counters and the increment applies to that one.
    void parameterGestureChanged (int, bool starting) override { (starting ? begun : ended)++; }
    int begun = 0, ended = 0;
};

TEST_F (InWindow, TabReachesEveryControlOnceInLayoutOrderFromTheFirstAndGoesRound)
{
    const juce::StringArray order { "About Drissel", "Freeze", "Reverse", "Grain Count", "Size", "Pitch", "Pitch Rand",
                                    "Pitch Direction", "Pitch Mode", "Shape", "Feedback", "Space", "Mix" };
    juce::StringArray forwards, backwards;

    // One press more than there are controls: 14 presses for 13 stops, so that the last shows the
    // step round the end.
    for (int i = 0; i <= order.size(); ++i)
    {
        press (Key::tabKey);
        forwards.add (titleOf (focused()));
    }

    // Without this the second walk would start from "About Drissel", where the first one ended,
    // and not from no focus at all.
    juce::Component::unfocusAllComponents();

    for (int i = 0; i <= order.size(); ++i)
    {
        press (Key::tabKey, shift);
        // Each stop goes in at the front, which turns the backward walk into layout order. The
        // last press, back on Mix, therefore stands first in the expected text.
        backwards.insert (0, titleOf (focused()));
    }

    EXPECT_EQ (forwards.joinIntoString (" | "), order.joinIntoString (" | ") + " | About Drissel");
    EXPECT_EQ (backwards.joinIntoString (" | "), "Mix | " + order.joinIntoString (" | "));
}

TEST_F (InWindow, AFocusedControlIsRingedInTheAccentAtEveryScale)
{
    // Half, full and double the fixture's default width of 550.
    for (const auto width : { 275, 550, 1100 })
    {
        editor->setSize (width, juce::roundToInt ((float) width / DREditor::aspectRatio));
        // From the second width on, the size knob still has the focus of the round before, and the
        // picture to compare with must show no ring.
        juce::Component::unfocusAllComponents();
        const auto before = render (*editor);

        focus (*editor->sizeSlider);
        const auto after = render (*editor);
        const auto knob = editor->sizeSlider->getBounds();
        // The dots glow up at first, whatever the focus does.
        const auto dots = editor->grainDisplay->getBounds();

        // One pass over the two pictures counts the pixels that differ, and among them those in
        // the accent, those in its dark shade and those beyond the knob's bounds.
        int changed = 0, accent = 0, dark = 0, changedOutside = 0;
        for (int y = 0; y < before.getHeight(); ++y)
            for (int x = 0; x < before.getWidth(); ++x)
                if (before.getPixelAt (x, y) != after.getPixelAt (x, y) && ! dots.contains (x, y))
                {
                    const auto c = after.getPixelAt (x, y);
                    ++changed;
                    changedOutside += knob.contains (x, y) ? 0 : 1;
                    // A tolerance of 12 instead of the usual 3, as a thin ring has many blended
                    // pixels.
                    accent += closeTo (c, face, 12) ? 1 : 0;
                    // The dark shade of the accent, or the edge of it blended with the grey or the face.
                    dark += c.getPerceivedBrightness() < 0.6f && c.getBlue() > c.getRed() ? 1 : 0;
                }

        // A ring round a face of about a seventh of the window's height, thicker in a larger window.
        const auto scale = (float) width / 550.0f;
        // The ring's area grows with the square of the scale: at least 75 changed pixels at 275
        // wide, 300 at 550 and 1200 at 1100.
        EXPECT_GT (changed, (int) (300 * scale * scale)) << width;
        EXPECT_GT (accent, 0) << width;
        EXPECT_GT (dark, (int) (100 * scale * scale)) << width;
        // Guards against a ring that spills over the knob's bounds, where it would not be
        // repainted along with the knob.
        EXPECT_EQ (changedOutside, 0) << width;
    }
}

// One key press on one slider: the value before it, the key, and the value it must leave. Both
// values are in the parameter's own units, such as milliseconds for the size and 0 to 1 for a
// share.
struct SliderKeyCase
{
    // Used unchanged as the test's name, so letters and digits only, and no two alike.
    const char* name;
    const juce::Identifier* id;
    // Looks the control up when the test runs, since the table is built before there is an editor.
    std::function<juce::Component& (DREditor&)> control;
    float start;
    int key;
    juce::ModifierKeys modifiers;
    float expected;
};

// Named functions keep the rows below to one line; a row passes one where the struct wants its
// std::function.
juce::Component& sizeKnob (DREditor& e) { return *e.sizeSlider; }
juce::Component& countSlider (DREditor& e) { return *e.grainCountSlider; }
juce::Component& pitchKnob (DREditor& e) { return *e.pitchSlider; }
juce::Component& randRing (DREditor& e) { return *e.pitchRandomRing; }
juce::Component& shapeKnob (DREditor& e) { return *e.shapeSlider; }
juce::Component& mixKnob (DREditor& e) { return *e.mixSlider; }
juce::Component& feedbackKnob (DREditor& e) { return *e.feedbackSlider; }

// Arrows go to the next point of a grid and do not just add a step: 253 ms goes down to 250, and a
// mix of 0.23 goes up to 0.25. Page keys move further, and a move past the end stops there: 100 ms
// less 100 would be 0, so the size stays at its minimum of 30. The pitch rows count on the default
// mode, octaves, in which one step is 12 of 24 semitones, or 0.5. A row whose expected value
// equals its start says that the key must do nothing.
const SliderKeyCase sliderKeyCases[] = {
    { "SizeUpTenMs", &ParameterIDs::size, sizeKnob, 250.0f, Key::upKey, {}, 260.0f },
    { "SizeRightTenMs", &ParameterIDs::size, sizeKnob, 250.0f, Key::rightKey, {}, 260.0f },
    { "SizeDownToTheGrid", &ParameterIDs::size, sizeKnob, 253.0f, Key::downKey, {}, 250.0f },
    { "SizeShiftUpOneMs", &ParameterIDs::size, sizeKnob, 250.0f, Key::upKey, shift, 251.0f },
    { "SizePageUp", &ParameterIDs::size, sizeKnob, 250.0f, Key::pageUpKey, {}, 350.0f },
    { "SizePageDownStopsAtTheEnd", &ParameterIDs::size, sizeKnob, 100.0f, Key::pageDownKey, {}, 30.0f },
    { "SizeHome", &ParameterIDs::size, sizeKnob, 250.0f, Key::homeKey, {}, 30.0f },
    { "SizeEnd", &ParameterIDs::size, sizeKnob, 250.0f, Key::endKey, {}, 1000.0f },
    { "SizeDeleteForTheDefault", &ParameterIDs::size, sizeKnob, 700.0f, Key::deleteKey, {}, 250.0f },
    { "SizeCtrlUpIsTheHosts", &ParameterIDs::size, sizeKnob, 250.0f, Key::upKey, ctrl, 250.0f },
    { "GrainCountDownOneGrain", &ParameterIDs::grainCount, countSlider, 64.0f, Key::downKey, {}, 63.0f },
    { "GrainCountLeftOneGrain", &ParameterIDs::grainCount, countSlider, 20.0f, Key::leftKey, {}, 19.0f },
    { "GrainCountPageDownTen", &ParameterIDs::grainCount, countSlider, 64.0f, Key::pageDownKey, {}, 54.0f },
    { "GrainCountHome", &ParameterIDs::grainCount, countSlider, 30.0f, Key::homeKey, {}, 0.0f },
    { "GrainCountBackspaceForTheDefault", &ParameterIDs::grainCount, countSlider, 10.0f, Key::backspaceKey, {}, 64.0f },
    { "PitchUpOneOctave", &ParameterIDs::pitch, pitchKnob, 0.0f, Key::upKey, {}, 0.5f },
    { "PitchShiftUpStillOneStep", &ParameterIDs::pitch, pitchKnob, 0.0f, Key::upKey, shift, 0.5f },
    { "PitchDownOneOctave", &ParameterIDs::pitch, pitchKnob, 0.0f, Key::downKey, {}, -0.5f },
    { "PitchPageUpToTheTop", &ParameterIDs::pitch, pitchKnob, 0.0f, Key::pageUpKey, {}, 1.0f },
    { "PitchEnd", &ParameterIDs::pitch, pitchKnob, -0.5f, Key::endKey, {}, 1.0f },
    { "PitchDeleteForUnison", &ParameterIDs::pitch, pitchKnob, 1.0f, Key::deleteKey, {}, 0.0f },
    { "PitchRandUpFivePercent", &ParameterIDs::pitchRand, randRing, 0.0f, Key::upKey, {}, 0.05f },
    { "PitchRandShiftUpOnePercent", &ParameterIDs::pitchRand, randRing, 0.0f, Key::upKey, shift, 0.01f },
    { "PitchRandPageUpFifty", &ParameterIDs::pitchRand, randRing, 0.2f, Key::pageUpKey, {}, 0.7f },
    { "PitchRandDeleteForZero", &ParameterIDs::pitchRand, randRing, 0.35f, Key::deleteKey, {}, 0.0f },
    { "ShapeUpOneShape", &ParameterIDs::shape, shapeKnob, 2.0f, Key::upKey, {}, 3.0f },
    { "ShapeDownOneShape", &ParameterIDs::shape, shapeKnob, 2.0f, Key::downKey, {}, 1.0f },
    { "ShapeHome", &ParameterIDs::shape, shapeKnob, 2.0f, Key::homeKey, {}, 0.0f },
    { "MixUpToTheNextFive", &ParameterIDs::mix, mixKnob, 0.23f, Key::upKey, {}, 0.25f },
    { "MixEnd", &ParameterIDs::mix, mixKnob, 0.2f, Key::endKey, {}, 1.0f },
    { "FeedbackShiftDown", &ParameterIDs::feedback, feedbackKnob, 0.5f, Key::downKey, shift, 0.49f },
};

void PrintTo (const SliderKeyCase& c, std::ostream* out) { *out << c.name; }

// Gives each row a fixture of its own, so the pitch rows find the mode at its default whatever ran
// before.
class SliderKeys : public InWindow,
                   public ::testing::WithParamInterface<SliderKeyCase>
{
};

TEST_P (SliderKeys, MoveTheParameterInOneGesture)
{
    const auto& c = GetParam();
    // Set before the listener is added, so that the preparation is not counted as a gesture.
    setPlain (*c.id, c.start);
    auto& control = c.control (*editor);
    focus (control);

    GestureCount gestures;
    parameter (*c.id).addListener (&gestures);
    press (c.key, c.modifiers);
    parameter (*c.id).removeListener (&gestures);

    // The values pass through the host's normalised range as floats, so a small rounding error is
    // allowed.
    EXPECT_NEAR (plainValue (*c.id), c.expected, 1.0e-4f);
    // Derived from the row: Ctrl and Up leave 250 ms at 250, so the host must see no gesture at
    // all, not an empty one.
    const auto moved = std::abs (c.expected - c.start) > 1.0e-6f;
    EXPECT_EQ (gestures.begun, moved ? 1 : 0);
    EXPECT_EQ (gestures.ended, moved ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P (Editor, SliderKeys, ::testing::ValuesIn (sliderKeyCases),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST_F (InWindow, PitchArrowsWalkTheStepsOfTheModeAsADragSnaps)
{
    focus (*editor->pitchSlider);

    // Thirteen presses from unison in octaves: every one a step of the mode, stopping at -24.
    const float octaves[] { -0.5f, -1.0f, -1.0f };
    // The third press finds the pitch at the bottom already and must leave it there.
    for (const auto expected : octaves)
    {
        press (Key::downKey);
        EXPECT_FLOAT_EQ (plainValue (ParameterIDs::pitch), expected);
    }
    // Here the second argument is a number of presses, not a modifier.
    press (Key::downKey, 10);
    EXPECT_FLOAT_EQ (plainValue (ParameterIDs::pitch), -1.0f);

    // Chromatic: one semitone.
    setIndex (ParameterIDs::pitchMode, 0);
    // Back to unison, so that the step is measured from 0 and not from the bottom of the range.
    setPlain (ParameterIDs::pitch, 0.0f);
    press (Key::upKey);
    // The value spans 24 semitones on each side of 0, so one semitone is 1/24, about 0.0417.
    EXPECT_NEAR (plainValue (ParameterIDs::pitch), 1.0f / 24.0f, 1.0e-6f);
    EXPECT_EQ (parameter (ParameterIDs::pitch).getCurrentValueAsText(),
               parameter (ParameterIDs::pitch).getText (parameter (ParameterIDs::pitch).convertTo0to1 (1.0f / 24.0f), 0));
}

TEST_F (InWindow, SpaceAndReturnSwitchTheToggles)
{
    focus (*editor->freezeButton);
    press (Key::spaceKey);
    EXPECT_EQ (indexOf (ParameterIDs::freeze), 1);
    press (Key::returnKey);
    EXPECT_EQ (indexOf (ParameterIDs::freeze), 0);

    focus (*editor->reverseButton);
    press (Key::spaceKey);
    EXPECT_EQ (indexOf (ParameterIDs::reverse), 1);
    // The accessibility state must follow the key as well as the parameter does.
    EXPECT_TRUE (editor->reverseButton->getAccessibilityHandler()->getCurrentState().isChecked());
}

// The arrows follow the picture and not the index: left is 1, both is 0 and right is 2, so going
// right from the left end reads 1, 0, 2. Down goes the way of Left and Up the way of Right. Space
// and Return go through the indices instead and wrap: 2, then 0, then 1.
TEST_F (InWindow, PitchDirectionArrowsChooseLeftBothRight)
{
    setIndex (ParameterIDs::pitchDirection, 0);
    focus (*editor->pitchDirectionToggle);

    GestureCount gestures;
    parameter (ParameterIDs::pitchDirection).addListener (&gestures);

    const struct { int key; int expected; } steps[] {
        { Key::leftKey, 1 }, { Key::leftKey, 1 }, { Key::rightKey, 0 }, { Key::rightKey, 2 }, { Key::rightKey, 2 },
        { Key::downKey, 0 }, { Key::upKey, 2 }, { Key::spaceKey, 0 }, { Key::returnKey, 1 },
    };

    for (const auto& step : steps)
    {
        press (step.key);
        EXPECT_EQ (indexOf (ParameterIDs::pitchDirection), step.expected);
        // The toggle draws from a copy of its own, which has to agree with the parameter after
        // every press.
        EXPECT_EQ (editor->pitchDirectionToggle->direction, step.expected);
    }

    parameter (ParameterIDs::pitchDirection).removeListener (&gestures);
    // Nine presses but seven changes: the second Left and the third Right meet an end and must not
    // start a gesture.
    EXPECT_EQ (gestures.begun, 7);
    EXPECT_EQ (gestures.ended, 7);
}

TEST_F (InWindow, PitchModeArrowsChooseTheModeDirectly)
{
    focus (*editor->pitchModeButton);
    setPlain (ParameterIDs::pitch, 0.5f);

    // Down goes on through the list, so the index rises from octaves, 1, to fifths, 2, whereas
    // Down on a slider lowers the value.
    press (Key::downKey);
    EXPECT_EQ (indexOf (ParameterIDs::pitchMode), 2);
    EXPECT_EQ (editor->pitchModeButton->getButtonText(), "fifths");
    // Two presses, through octaves to chromatic, the head of the list.
    press (Key::upKey, 2);
    EXPECT_EQ (indexOf (ParameterIDs::pitchMode), 0);
    // The list does not wrap: Up on its first entry changes nothing.
    press (Key::upKey);
    EXPECT_EQ (indexOf (ParameterIDs::pitchMode), 0);
    press (Key::endKey);
    EXPECT_EQ (indexOf (ParameterIDs::pitchMode), 4);
    // The arrows change the mode on the closed button, and neither the menu nor the focus may
    // move.
    EXPECT_FALSE (editor->pitchModeMenu->isVisible());
    EXPECT_TRUE (editor->pitchModeButton->hasKeyboardFocus (false));
}

TEST_F (InWindow, ThePitchModeMenuWorksByKeysAlone)
{
    focus (*editor->pitchModeButton);

    // Opens on the current mode.
    press (Key::spaceKey);
    ASSERT_TRUE (editor->pitchModeMenu->isVisible());
    EXPECT_EQ (titleOf (focused()), "octaves");

    press (Key::downKey);
    press (Key::downKey);
    // Two steps down from octaves, past fifths.
    EXPECT_EQ (titleOf (focused()), "major");
    press (Key::tabKey);
    EXPECT_EQ (titleOf (focused()), "major") << "the focus stays in the open list";
    // The focus goes from major back to fifths while the parameter keeps octaves until Return.
    press (Key::upKey);
    EXPECT_EQ (indexOf (ParameterIDs::pitchMode), 1) << "moving is not choosing";

    press (Key::returnKey);
    EXPECT_EQ (indexOf (ParameterIDs::pitchMode), 2);
    EXPECT_EQ (editor->pitchModeButton->getButtonText(), "fifths");
    EXPECT_FALSE (editor->pitchModeMenu->isVisible());
    // The focus was on a menu item that is now hidden; unless it is handed back to the button, the
    // next key press has nowhere to go.
    EXPECT_TRUE (editor->pitchModeButton->hasKeyboardFocus (false));

    // Escape leaves the mode as it was.
    press (Key::returnKey);
    ASSERT_TRUE (editor->pitchModeMenu->isVisible());
    // Moves the focus off the current mode, so that Escape has something to discard.
    press (Key::homeKey);
    EXPECT_EQ (titleOf (focused()), "chromatic");
    press (Key::escapeKey);
    EXPECT_FALSE (editor->pitchModeMenu->isVisible());
    EXPECT_EQ (indexOf (ParameterIDs::pitchMode), 2);
    EXPECT_TRUE (editor->pitchModeButton->hasKeyboardFocus (false));
}

TEST_F (InWindow, TheAboutPageTakesTheFocusKeepsItAndGivesItBack)
{
    focus (editor->iconButton);
    press (Key::returnKey);
    ASSERT_TRUE (editor->about->isVisible());
    // Opened by a key, the page puts the focus on its way out, so a second press closes it again.
    EXPECT_EQ (titleOf (focused()), "Back");

    // Round the page's two buttons, never onto what it covers.
    juce::StringArray stops;
    // Starting on Back, three Tabs give link, Back, link, and the Shift and Tab after them returns
    // to Back.
    for (int i = 0; i < 3; ++i)
    {
        press (Key::tabKey);
        stops.add (titleOf (focused()));
    }
    press (Key::tabKey, shift);
    stops.add (titleOf (focused()));
    const auto link = editor->about->linkButton.getTitle();
    EXPECT_EQ (stops.joinIntoString (" | "), link + " | Back | " + link + " | Back");

    press (Key::escapeKey);
    EXPECT_FALSE (editor->about->isVisible());
    EXPECT_TRUE (editor->iconButton.hasKeyboardFocus (false));

    // "back" closes it too.
    press (Key::spaceKey);
    ASSERT_TRUE (editor->about->isVisible());
    // The focus is on Back when the page opens, so the same key that opened the page closes it.
    press (Key::spaceKey);
    EXPECT_FALSE (editor->about->isVisible());
    EXPECT_TRUE (editor->iconButton.hasKeyboardFocus (false));

    // Return on the address opens the home page.
    press (Key::spaceKey);
    // One stop on from Back, round to the address.
    press (Key::tabKey);
    press (Key::returnKey);
    // Counts the pages asked for, and leaves open which address it was.
    EXPECT_EQ (openedPages.size(), 1);
}

TEST_F (InWindow, EscapeClosesTheAboutPageOpenedWithTheMouse)
{
    editor->logoButton.triggerClick();
    // triggerClick posts the click as a message, so nothing has happened until the queue has been
    // run.
    pumpMessagesFor (5);
    ASSERT_TRUE (editor->about->isVisible());
    // The focus is still on the editor itself, not on Back as it is after opening the page by key.
    EXPECT_EQ (focused(), editor.get()) << "the mouse's click leaves the keys where they were";

    // The page's first stop, the address above "back".
    press (Key::tabKey);
    EXPECT_EQ (titleOf (focused()), editor->about->linkButton.getTitle());
    press (Key::escapeKey);
    EXPECT_FALSE (editor->about->isVisible());
}
} // namespace

namespace
{
using namespace editortest;

TEST_F (InWindow, AClickLeavesTheKeyboardFocusWhereItWas)
{
    // A control that neither click touches, so the focus can be told apart from both targets.
    focus (*editor->mixSlider);

    // A click on the freeze button and one on the size knob's face, as the window system sends them.
    for (auto* target : { static_cast<juce::Component*> (editor->freezeButton.get()), static_cast<juce::Component*> (editor->sizeSlider.get()) })
    {
        // The points are local to the target and are turned into the editor's coordinates, (66,
        // 30) on the size knob and (24, 24) on the freeze button.
        const auto at = editor->getLocalPoint (target, juce::Point<float> (target == editor->sizeSlider.get() ? 66.0f : 24.0f,
                                                                            target == editor->sizeSlider.get() ? 30.0f : 24.0f));
        const auto now = juce::Time::currentTimeMillis();
        // The press carries the left button and the next event carries none, which is how the
        // window system reports a release. Ten milliseconds apart, the two make a short click.
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, leftButton, 0.0f, 0.0f, now);
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, {}, 0.0f, 0.0f, now + 10);
        pumpMessagesFor (5);
    }

    // Shows that the click arrived; if it had missed, the focus check below would pass without
    // testing anything.
    EXPECT_EQ (indexOf (ParameterIDs::freeze), 1) << "the click still works the button";
    EXPECT_TRUE (editor->mixSlider->hasKeyboardFocus (false));
}
} // namespace
