/*
 * Builds the plug-in window, connects its controls to the processor's parameters and lays
 * everything out in proportions of the window. A pitch mode or direction picked by the user goes
 * through writeIndex() to the parameter. Changes of these two parameters come back through
 * parameterChanged() to showPitchMode() or showPitchDirection(), at once on the message thread and
 * through a follower from other threads. The constructor fills in the current state before it
 * registers as a listener, and the destructor unregisters before the members go.
 */
#include "editor/DREditor.h"
#include "shell/DRParameterValues.h"

#include "editor/DRPitchTypeMenuOverlayItem.h"
#include "editor/DRResources.h"
#include "editor/DRPitchKnob.h"
#include "engine/DRPitchTables.h"
#include "engine/DRWindow.h"
#include "shell/DRValueTexts.h"

#include <BinaryData.h>

#include <cmath>

namespace
{
// The id must name an existing parameter: getParameter() returns null for an unknown one, and the
// result is dereferenced here.
juce::RangedAudioParameter& parameterOf (DRProcessor& processor, const juce::Identifier& id)
{
    return *processor.parameters.getParameter (id.toString());
}

std::unique_ptr<juce::DrawableButton> imageToggle()
{
    return std::make_unique<juce::DrawableButton> ("", juce::DrawableButton::ImageFitted);
}

const juce::Font& lightFont()
{
    // Made on the first call and kept, so the embedded font is loaded once. The reference is
    // shared; paint() copies the font before it changes the height.
    static const juce::Font light { juce::Typeface::createSystemTypefaceFor (
        BinaryData::MetropolisLight_otf, (size_t) BinaryData::MetropolisLight_otfSize) };
    return light;
}

const juce::Drawable& dotIcon()
{
    // Parsed once, on first use. The data must be a readable image, because createFromImageData()
    // returns null otherwise and the result is dereferenced below.
    static const auto dots = juce::Drawable::createFromImageData (BinaryData::dots_svg, (size_t) BinaryData::dots_svgSize);
    return *dots;
}

// Where the dot icon and the logo sit, in proportions of the window; their click areas cover them.
constexpr float iconArea[] { 0.02f, 0.03f, 0.0747f, 0.0764f };
constexpr float logoArea[] { 0.8907f, 0.0267f, 0.0838f, 0.0878f };

// Gives the pixels to paint in, while placeRelative() applies the same four proportions to a click
// area, so picture and button stay together. In a window 550 wide the logo starts at 0.8907 * 550,
// about 489.9.
juce::Rectangle<float> scaled (const float (&area)[4], float w, float h)
{
    return { area[0] * w, area[1] * h, area[2] * w, area[3] * h };
}

void placeRelative (juce::Component& component, const float (&area)[4])
{
    component.setBoundsRelative (area[0], area[1], area[2], area[3]);
}

void placeImageButton (juce::DrawableButton& button, float x, float y, float w, float h)
{
    button.setBoundsRelative (x, y, w, h);
    // The indent is 15 % of the height just set, so the bounds have to come first: a button 40
    // pixels high gets 6 pixels on every side.
    button.setEdgeIndent (juce::roundToInt ((float) (button.getHeight() * 15) * 0.01f));
}
} // namespace

// The processor's engine must exist by now, since the grain display takes its level feed from it.
// The attachments in this list give their controls the parameters' current values, so the body has
// to fill in just the pitch mode and the direction by hand.
DREditor::DREditor (DRProcessor& p)
    : juce::AudioProcessorEditor (p),
      processor (p),
      grainCountLookAndFeel (std::make_unique<DRGrainCountSliderLAF>()),
      freezeButton (imageToggle()),
      reverseButton (imageToggle()),
      grainDisplay (std::make_unique<DRGrains> (p.engine->grainLevels())),
      grainCountSlider (std::make_unique<juce::Slider> (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox)),
      sizeSlider (std::make_unique<DRSlider> ("size")),
      pitchSlider (std::make_unique<DRPitchKnob> ("pitch", parameterOf (p, ParameterIDs::pitchMode))),
      pitchRandomRing (std::make_unique<DRPitchRandomRing> (parameterOf (p, ParameterIDs::pitchDirection))),
      pitchDirectionToggle (std::make_unique<DRPitchDirectionToggle>()),
      pitchModeButton (std::make_unique<DRPitchModeButton>()),
      shapeSlider (std::make_unique<DRSlider> ("shape", windowValueOfChoice)),
      feedbackSlider (std::make_unique<DRSlider> ("fdbk")),
      spaceSlider (std::make_unique<DRSlider> ("space")),
      mixSlider (std::make_unique<DRSlider> ("mix")),
      pitchModeMenu (std::make_unique<DRPitchTypeMenuOverlay>()),
      about (std::make_unique<DRAbout>()),
      freezeAttachment (parameterOf (p, ParameterIDs::freeze), *freezeButton),
      reverseAttachment (parameterOf (p, ParameterIDs::reverse), *reverseButton),
      grainCountAttachment (parameterOf (p, ParameterIDs::grainCount), *grainCountSlider),
      sizeAttachment (parameterOf (p, ParameterIDs::size), *sizeSlider),
      pitchAttachment (parameterOf (p, ParameterIDs::pitch), *pitchSlider),
      pitchRandAttachment (parameterOf (p, ParameterIDs::pitchRand), *pitchRandomRing),
      shapeAttachment (parameterOf (p, ParameterIDs::shape), *shapeSlider),
      feedbackAttachment (parameterOf (p, ParameterIDs::feedback), *feedbackSlider),
      spaceAttachment (parameterOf (p, ParameterIDs::space), *spaceSlider),
      mixAttachment (parameterOf (p, ParameterIDs::mix), *mixSlider)
{
    for (auto* button : { &iconButton, &logoButton })
    {
        // Unseen but clickable: paint() draws the dot icon and the logo underneath.
        button->setAlpha (0.0f);
        button->onClick = [this] { about->setVisible (true); };
    }

    // Just the off and on pictures are supplied; for the null hover and pressed images the button
    // falls back to these.
    freezeButton->setImages (freezeIcon (false), nullptr, nullptr, nullptr, freezeIcon (true));
    reverseButton->setImages (reverseIcon (false), nullptr, nullptr, nullptr, reverseIcon (true));
    for (auto* button : { freezeButton.get(), reverseButton.get() })
    {
        // The picture alone tells on from off, so JUCE's filled background for the on state is
        // made transparent.
        button->setColour (juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack);
        // A click has to flip the toggle state, because that state is what the button attachments
        // write to the parameters.
        button->setClickingTogglesState (true);
    }

    grainCountSlider->setLookAndFeel (grainCountLookAndFeel.get());

    // Four window shapes, whole steps.
    shapeSlider->setRange (0.0, 3.0, 1.0);

    pitchModeButton->setButtonText ("chromatic");
    pitchModeButton->onClick = [this] { pitchModeMenu->setVisible (true); };

    pitchSlider->addLinkedComponent (pitchRandomRing.get(), "mod depth");
    pitchSlider->addLinkedComponent (pitchDirectionToggle.get(), "mod dir");

    pitchRandomRing->setDoubleClickReturnValue (true, 0.0);
    pitchRandomRing->setSliderSnapsToMousePosition (false);
    pitchRandomRing->setMouseCursor (juce::MouseCursor::UpDownResizeCursor);

    pitchDirectionToggle->onChange = [this] (int direction) { writeIndex (ParameterIDs::pitchDirection, direction); };

    // A listener hears later changes only, so the current direction is shown by a direct call
    // first.
    parameterChanged (ParameterIDs::pitchDirection.toString(), plainValue (ParameterIDs::pitchDirection));
    processor.parameters.addParameterListener (ParameterIDs::pitchDirection.toString(), this);

    pitchModeMenu->onSelect = [this] (int index, const juce::String& name)
    {
        // The mode is written before the pitch is snapped, because snapPitchToMode() is given the
        // mode parameter: in the reverse order it would still see the previous mode.
        writeIndex (ParameterIDs::pitchMode, index);
        pitchModeButton->setButtonText (name);
        pitchSlider->setValue (snapPitchToMode (parameter (ParameterIDs::pitchMode), pitchSlider->getValue()),
                               juce::sendNotification);
    };

    // Shows the stored mode in the menu and on the button. It can also move the pitch slider, and
    // through its attachment the parameter, if the stored pitch is not on a step of that mode.
    parameterChanged (ParameterIDs::pitchMode.toString(), plainValue (ParameterIDs::pitchMode));
    processor.parameters.addParameterListener (ParameterIDs::pitchMode.toString(), this);

    // Added in z-order: the pitch knob over the ring it shares its bounds with, the two
    // overlays over everything.
    for (juce::Component* child : std::initializer_list<juce::Component*> {
             &iconButton, &logoButton, freezeButton.get(), reverseButton.get(), grainDisplay.get(),
             grainCountSlider.get(), sizeSlider.get(), pitchRandomRing.get(), pitchDirectionToggle.get(),
             pitchModeButton.get(), pitchSlider.get(), shapeSlider.get(), feedbackSlider.get(), spaceSlider.get(),
             mixSlider.get() })
        addAndMakeVisible (child);

    // Both overlays start hidden; the mode button opens the first, the icon or the logo the
    // second.
    addChildComponent (pitchModeMenu.get());
    addChildComponent (about.get());

    const auto width = processor.editorWidth;
    // Setting the size calls resized(), which places every child and dereferences its pointer, so
    // all of them must exist before this. A width of 550 gives a height of 550 / 1.0476191,
    // rounded to 525.
    setSize (width, juce::roundToInt ((float) width / aspectRatio));

    // A stored width outside the limits is brought back into them here.
    setResizable (true, true);
    setResizeLimits (minimumWidth, minimumHeight, maximumWidth, maximumHeight);
    // Resizing now keeps the proportions too: a window 1100 wide is 1050 high, which are the two
    // upper limits.
    getConstrainer()->setFixedAspectRatio ((double) aspectRatio);
}

DREditor::~DREditor()
{
    // The listeners go first: a change on another thread could otherwise call parameterChanged()
    // while the members are being destroyed.
    processor.parameters.removeParameterListener (ParameterIDs::pitchMode.toString(), this);
    processor.parameters.removeParameterListener (ParameterIDs::pitchDirection.toString(), this);
    grainCountSlider->setLookAndFeel (nullptr);
}

juce::RangedAudioParameter& DREditor::parameter (const juce::Identifier& id) const
{
    return parameterOf (processor, id);
}

float DREditor::plainValue (const juce::Identifier& id) const
{
    const auto& p = parameter (id);
    return plainValueOf (p);
}

// The index itself is the plain value of the parameter, the same number that plainValue() returns
// and that is rounded again before it is shown.
void DREditor::writeIndex (const juce::Identifier& id, int index)
{
    auto& p = parameter (id);
    setPlainValue (p, (float) index);
}

// On the message thread the new value is shown at once. On another thread no component is touched:
// a follower is asked to run, and it reads the parameter afresh, so it shows the value of that
// later moment and not newValue.
void DREditor::parameterChanged (const juce::String& parameterID, float newValue)
{
    // Compared as text: making a juce::Identifier would lock JUCE's shared string pool, and
    // this runs on the audio thread whenever the host automates.
    const juce::StringRef id (parameterID);
    // Answers false if there is no message manager, without creating one.
    const auto onMessageThread = juce::MessageManager::existsAndIsCurrentThread();

    if (ParameterIDs::pitchMode == id)
    {
        if (onMessageThread)
            showPitchMode (juce::roundToInt (newValue));
        else
            pitchModeFollower.request();
    }
    else if (ParameterIDs::pitchDirection == id)
    {
        if (onMessageThread)
            showPitchDirection (juce::roundToInt (newValue));
        else
            pitchDirectionFollower.request();
    }
}

void DREditor::showPitchMode (int index)
{
    static const auto modeNames = pitchModeChoices();
    // Keeps the index inside the list of names, which must not be empty: with four names, 7 would
    // become 3 and -1 would become 0.
    index = juce::jlimit (0, modeNames.size() - 1, index);

    for (size_t k = 0; k < pitchModeMenu->items.size(); ++k)
    {
        // The menu's items must be in the order of the mode choices, because an item's position is
        // compared with the index.
        auto& item = *pitchModeMenu->items[k];
        item.selected = (int) k == index;
        item.repaint();
    }

    pitchModeButton->setButtonText (modeNames[index]);
    // Re-quantised to the steps of the new mode; the attachment writes "Pitch" if it moved.
    pitchSlider->setValue (snapPitchToMode (parameter (ParameterIDs::pitchMode), pitchSlider->getValue()),
                           juce::sendNotification);
}

void DREditor::showPitchDirection (int index)
{
    // Sets the field and repaints without calling onChange, so showing a direction does not write
    // the parameter again.
    pitchDirectionToggle->direction = index;
    pitchDirectionToggle->repaint();
}

void DREditor::resized()
{
    placeRelative (iconButton, iconArea);
    placeRelative (logoButton, logoArea);
    placeImageButton (*freezeButton, 0.1385f, 0.2233f, 0.0873f, 0.0889f);
    placeImageButton (*reverseButton, 0.7742f, 0.2233f, 0.0873f, 0.0889f);
    grainDisplay->setBoundsRelative (0.2296f, 0.1917f, 0.5389f, 0.1522f);
    grainCountSlider->setBoundsRelative (0.18f, 0.38f, 0.64f, 0.07f);
    sizeSlider->setBoundsRelative (0.0583f, 0.4604f, 0.2423f, 0.1898f);
    pitchSlider->setBoundsRelative (0.3389f, 0.4604f, 0.3223f, 0.1898f);
    // Copies the knob's bounds, so it must follow the line that places the knob. With equal bounds
    // the shared knob layout keeps ring and dial concentric.
    pitchRandomRing->setBounds (pitchSlider->getBounds());
    // Lies inside the knob's bounds: 0.5655 to 0.6281 across, where the knob spans 0.3389 to
    // 0.6612.
    pitchDirectionToggle->setBoundsRelative (0.5655f, 0.5217f, 0.0626f, 0.0356f);
    pitchModeButton->setBoundsRelative (0.408f, 0.6611f, 0.1841f, 0.0534f);
    shapeSlider->setBoundsRelative (0.6995f, 0.4604f, 0.2423f, 0.1898f);
    feedbackSlider->setBoundsRelative (0.0583f, 0.7328f, 0.2423f, 0.1898f);
    spaceSlider->setBoundsRelative (0.3789f, 0.7328f, 0.2423f, 0.1898f);
    mixSlider->setBoundsRelative (0.6995f, 0.7328f, 0.2423f, 0.1898f);
    // Everything below the header band, so the header stays visible and clickable.
    about->setBoundsRelative (0.0f, 0.14f, 1.0f, 0.86f);
    // Unlike the about panel, the menu covers the header as well.
    pitchModeMenu->setBounds (getLocalBounds());

    // Also runs for the constructor's own setSize(). The width is enough to restore the window, as
    // the height follows from the aspect ratio.
    processor.editorWidth = getWidth();
}

void DREditor::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    g.fillAll (backgroundColour);

    g.setColour (accentColour);
    // The band takes 14 % of the height, 73.5 of 525 pixels, and the about panel begins at the
    // same 0.14; change both together.
    g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, w, std::max (0.0f, h * 14.0f * 0.01f)));

    // Drawn a little smaller than its click area: 0.5 % of the window height comes off every side,
    // about 2.6 pixels at 525.
    dotIcon().drawWithin (g, scaled (iconArea, w, h).reduced (0.005f * h), juce::RectanglePlacement::centred, 1.0f);
    logoDrawable()->drawWithin (g, scaled (logoArea, w, h), juce::RectanglePlacement::stretchToFit, 1.0f);

    auto title = lightFont();
    // Rounded to whole pixels: a window 525 high gives 27.3, so the title is 27 high.
    title.setHeight (std::round (h * 5.2f * 0.01f));
    g.setColour (juce::Colours::black);
    g.setFont (title.withExtraKerningFactor (0.1f));
    g.drawFittedText ("DRISSEL",
                      { juce::roundToInt (0.1102f * w), juce::roundToInt (0.0267f * h), juce::roundToInt (0.7543f * w),
                        juce::roundToInt (0.084f * h) },
                      juce::Justification::centredLeft, 1, 1.0f);
}
