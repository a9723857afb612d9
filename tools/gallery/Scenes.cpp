/*
 * Brings the editor's controls into chosen states and adds a snapshot of each state to a sheet.
 * Mouse states come from calling the controls' mouse handlers with made-up events, values from
 * setting sliders, parameters or fields directly, so no window has to be open. The order of the
 * steps matters: a control keeps its state from one shot to the next, and parameter changes stay
 * in the processor that the caller passes in.
 */
#include "Scenes.h"
#include "shell/DRParameterValues.h"

#include "editor/DRPitchModeButton.h"
#include "editor/DRPitchDirectionToggle.h"
#include "editor/DRPitchRandomRing.h"
#include "editor/DRPitchTypeMenuOverlayItem.h"
#include "editor/DRResources.h"
#include "editor/DRSlider.h"
#include "editor/DRPitchKnob.h"
#include "engine/DRWindow.h"
#include "shell/DRValueTexts.h"
#include "shell/ParameterIDs.h"

#include <BinaryData.h>

#include <functional>
#include <memory>

namespace
{
// The default window, in which the controls are placed as the editor places them.
constexpr int windowWidth = 550, windowHeight = 525;

// Builds an event as if the mouse were at this point of target, with origin as the component it
// started on. The press position and time equal the current ones, so the event itself reports one
// click and no distance dragged.
juce::MouseEvent mouseEvent (juce::Component& target, juce::Component& origin, juce::Point<float> at,
                             juce::ModifierKeys modifiers = {})
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), at, modifiers,
             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
             &target, &origin, now, at, now, 1, false };
}

const juce::ModifierKeys pressed { juce::ModifierKeys::leftButtonModifier };

juce::RangedAudioParameter& parameter (DRProcessor& processor, const juce::Identifier& id)
{
    // The id must belong to a parameter of the processor, because getParameter() gives a null
    // pointer for an unknown one.
    return *processor.parameters.getParameter (id.toString());
}

int choiceIndex (DRProcessor& processor, const juce::Identifier& id)
{
    auto& p = parameter (processor, id);
    // Rounded rather than cut off, so a stored value that comes back as 1.9999 still gives index
    // 2.
    return juce::roundToInt (plainValueOf (p));
}

void setPlain (DRProcessor& processor, const juce::Identifier& id, float value)
{
    auto& p = parameter (processor, id);
    setPlainValue (p, value);
}

// Lets plain drawing code pass through ContactSheet::add(), which takes components: paint() hands
// its whole area to the given function.
struct Painting : juce::Component
{
    Painting (int width, int height, std::function<void (juce::Graphics&, juce::Rectangle<float>)> painter)
        : draw (std::move (painter))
    {
        setSize (width, height);
    }

    void paint (juce::Graphics& g) override { draw (g, getLocalBounds().toFloat()); }

    std::function<void (juce::Graphics&, juce::Rectangle<float>)> draw;
};

void addDrawable (ContactSheet& sheet, const juce::String& caption, const juce::Drawable& drawable)
{
    // Capturing by reference is enough, since the snapshot is taken inside sheet.add(), before
    // this function returns. The drawable gets 70 by 70 of the 90 by 90 pixels.
    Painting painting (90, 90, [&] (juce::Graphics& g, juce::Rectangle<float> area)
                       { drawable.drawWithin (g, area.reduced (10.0f), juce::RectanglePlacement::centred, 1.0f); });
    sheet.add (caption, painting);
}

// The pitch controls laid out as in the editor, in a window of the default size.
struct PitchArea : juce::Component
{
    explicit PitchArea (DRProcessor& processor)
        : knob ("pitch", parameter (processor, ParameterIDs::pitchMode)),
          ring (parameter (processor, ParameterIDs::pitchDirection)),
          knobAttachment (parameter (processor, ParameterIDs::pitch), knob),
          ringAttachment (parameter (processor, ParameterIDs::pitchRand), ring)
    {
        // The knob handles the mouse for these two as well: addPitchAreaScenes() sends it the
        // events that name the ring or the toggle.
        knob.addLinkedComponent (&ring, "mod depth");
        knob.addLinkedComponent (&toggle, "mod dir");
        // The button's text and the toggle's direction are read once, here. Code that changes the
        // direction later has to set the toggle too.
        box.setButtonText (pitchModeChoices()[choiceIndex (processor, ParameterIDs::pitchMode)]);
        toggle.direction = choiceIndex (processor, ParameterIDs::pitchDirection);

        // Children added later lie in front, so the knob is painted after the ring that shares its
        // bounds.
        for (auto* child : std::initializer_list<juce::Component*> { &ring, &toggle, &box, &knob })
            addAndMakeVisible (child);

        // The size has to be set, and the children added, before the relative bounds below, which
        // are worked out from the parent's current size. For the knob, 0.3223 of 550 and 0.1898 of
        // 525 come to about 177 by 100 pixels.
        setSize (windowWidth, windowHeight);
        knob.setBoundsRelative (0.3389f, 0.4604f, 0.3223f, 0.1898f);
        ring.setBounds (knob.getBounds());
        toggle.setBoundsRelative (0.5655f, 0.5217f, 0.0626f, 0.0356f);
        box.setBoundsRelative (0.408f, 0.6611f, 0.1841f, 0.0534f);
    }

    juce::Rectangle<int> area() const { return knob.getBounds().getUnion (box.getBounds()).expanded (4); }

    DRPitchKnob knob;
    DRPitchRandomRing ring;
    DRPitchDirectionToggle toggle;
    DRPitchModeButton box;
    // Declared after the knob and the ring, so the attachments are destroyed first, while the
    // sliders they unregister from still exist.
    juce::SliderParameterAttachment knobAttachment, ringAttachment;
};
} // namespace

void addResourceScenes (ContactSheet& sheet)
{
    addDrawable (sheet, "logo", *logoDrawable());
    addDrawable (sheet, "freeze on", *freezeIcon (true));
    addDrawable (sheet, "freeze off", *freezeIcon (false));
    addDrawable (sheet, "reverse on", *reverseIcon (true));
    addDrawable (sheet, "reverse off", *reverseIcon (false));
    addDrawable (sheet, "chevron", *chevronIcon());

    const auto dots = juce::Drawable::createFromImageData (BinaryData::dots_svg, BinaryData::dots_svgSize);
    addDrawable (sheet, "dots", *dots);

    Painting text (300, 90, [] (juce::Graphics& g, juce::Rectangle<float> area)
                   {
                       g.setColour (juce::Colours::black);
                       g.setFont (regularFont (24.0f, 0.2f));
                       // removeFromTop() also shrinks area, which leaves the lower 45 of the 90
                       // pixels for the second text.
                       g.drawText ("size 250ms +12", area.removeFromTop (45.0f), juce::Justification::centred);
                       g.setFont (regularFont (14.0f, 0.1f));
                       g.drawText ("chromatic octaves fifths", area, juce::Justification::centred);
                   });
    sheet.add ("Metropolis Regular", text);
}

void addKnobScenes (ContactSheet& sheet, DRProcessor& processor)
{
    DRSlider size ("size");
    // Connecting the slider gives it the parameter's range and current value, so the idle shot
    // shows what the processor holds.
    juce::SliderParameterAttachment sizeAttachment (parameter (processor, ParameterIDs::size), size);
    size.setSize (133, 100);
    const juce::Point<float> centre { 66.0f, 30.0f };

    sheet.add ("size, idle", size);
    size.mouseEnter (mouseEvent (size, size, centre));
    sheet.add ("size, hovered", size);
    size.mouseDown (mouseEvent (size, size, centre, pressed));
    // The point is now at y = 230, well below the 100 pixel high slider, with the button still
    // down for the next shot.
    size.mouseDrag (mouseEvent (size, size, centre.translated (0.0f, 200.0f), pressed));
    sheet.add ("size, dragged down, outside", size);
    // Release and exit both have to follow, or the shot at 1000ms would still show the slider held
    // or hovered.
    size.mouseUp (mouseEvent (size, size, centre.translated (0.0f, 200.0f)));
    size.mouseExit (mouseEvent (size, size, centre.translated (0.0f, 200.0f)));
    // On the message thread the attachment passes a parameter change to its slider at once, so the
    // shot already shows the new value.
    setPlain (processor, ParameterIDs::size, 1000.0f);
    sheet.add ("size at 1000ms, idle", size);

    DRSlider shape ("shape", windowValueOfChoice);
    juce::SliderParameterAttachment shapeAttachment (parameter (processor, ParameterIDs::shape), shape);
    // Has to come after the attachment, which puts the parameter's own range on the slider. The
    // whole steps from 0 to 3 are the values the loop sets.
    shape.setRange (0.0, 3.0, 1.0);
    shape.setSize (133, 100);
    // Entered once and not left, so the hover lasts through all four shots.
    shape.mouseEnter (mouseEvent (shape, shape, centre));

    for (int s = 0; s < 4; ++s)
    {
        shape.setValue (s);
        sheet.add ("shape " + juce::String (s) + ", hovered", shape);
    }

    // Proportional: the same knob at half and at twice the default window.
    for (const auto factor : { 0.5f, 2.0f })
    {
        DRSlider mix ("mix");
        juce::SliderParameterAttachment mixAttachment (parameter (processor, ParameterIDs::mix), mix);
        mix.setSize (juce::roundToInt (133 * factor), juce::roundToInt (100 * factor));
        sheet.add ("mix at x" + juce::String (factor), mix);
    }
}

void addPitchAreaScenes (ContactSheet& sheet, DRProcessor& processor)
{
    PitchArea pitch (processor);
    const auto area = pitch.area();
    // Sets both the parameter and the toggle, because PitchArea copies the direction only when it
    // is built.
    const auto setDirection = [&] (int index)
    {
        setPlain (processor, ParameterIDs::pitchDirection, (float) index);
        pitch.toggle.direction = index;
    };

    const struct { const char* caption; int direction; float amount; } arcs[] = {
        { "both 50%", 0, 0.5f }, { "left 50%", 1, 0.5f }, { "right 30%", 2, 0.3f },
        { "right 100%", 2, 1.0f }, { "both 0%", 0, 0.0f },
    };

    for (const auto& a : arcs)
    {
        setDirection (a.direction);
        // With synchronous notification the listeners, the attachment among them, have run before
        // the snapshot is taken.
        pitch.ring.setValue (a.amount, juce::sendNotificationSync);
        sheet.add (a.caption, pitch, area);
    }

    // A fixed direction and a partial amount for the mouse states below, so that those shots
    // differ only by what the mouse does.
    setDirection (2);
    pitch.ring.setValue (0.4, juce::sendNotificationSync);
    const juce::Point<float> inside { 5.0f, 5.0f };

    pitch.knob.mouseEnter (mouseEvent (pitch.knob, pitch.knob, { 88.0f, 30.0f }));
    sheet.add ("knob hovered (octaves, 0)", pitch, area);
    pitch.knob.mouseExit (mouseEvent (pitch.knob, pitch.knob, { 0.0f, 0.0f }));

    // The event goes to the knob's handler but names the ring as its component, which is what sets
    // it apart from the hover on the knob above.
    pitch.knob.mouseEnter (mouseEvent (pitch.ring, pitch.ring, inside));
    sheet.add ("ring hovered", pitch, area);
    pitch.knob.mouseDown (mouseEvent (pitch.ring, pitch.ring, inside, pressed));
    sheet.add ("ring pressed", pitch, area);
    pitch.knob.mouseUp (mouseEvent (pitch.ring, pitch.ring, inside));
    // Each enter is matched by an exit before the next one, so that a shot shows a single hover.
    pitch.knob.mouseExit (mouseEvent (pitch.ring, pitch.ring, inside));

    pitch.knob.mouseEnter (mouseEvent (pitch.toggle, pitch.toggle, inside));
    sheet.add ("toggle hovered", pitch, area);
    pitch.knob.mouseExit (mouseEvent (pitch.toggle, pitch.toggle, inside));

    for (int direction = 0; direction < 3; ++direction)
    {
        // Changes only the toggle's own field; the parameter keeps direction 2, and the picture
        // holds the toggle alone.
        pitch.toggle.direction = direction;
        sheet.add ("toggle " + pitchDirectionChoices()[direction], pitch.toggle);
    }
}

void addModeMenuScenes (ContactSheet& sheet, DRProcessor& processor)
{
    PitchArea pitch (processor);
    DRPitchTypeMenuOverlay menu;
    // Added after the controls that PitchArea's constructor put in, so the menu lies in front of
    // them.
    pitch.addAndMakeVisible (menu);
    menu.setBounds (pitch.getLocalBounds());

    sheet.add ("menu open, chromatic selected", pitch);

    // The flags are written directly, so the old selection has to be cleared by hand as well. By
    // the captions, items 0, 1 and 2 are chromatic, octaves and fifths.
    menu.items[2]->selected = true;
    menu.items[0]->selected = false;
    menu.items[1]->mouseEnter (mouseEvent (*menu.items[1], *menu.items[1], { 3.0f, 3.0f }));
    sheet.add ("fifths selected, octaves hovered", pitch);

    // Leaves the octaves item first, so that only the fifths item is hovered in the last shot.
    menu.items[1]->mouseExit (mouseEvent (*menu.items[1], *menu.items[1], { 3.0f, 40.0f }));
    menu.items[2]->mouseEnter (mouseEvent (*menu.items[2], *menu.items[2], { 3.0f, 3.0f }));
    sheet.add ("fifths selected and hovered", pitch);
}
