/*
 * Builds the plug-in's window and keeps its controls and the processor's parameters in step. The
 * sliders and the two image toggles go through attachments; pitch mode and pitch direction have
 * none, so the editor writes them with writeIndex and hears changes in parameterChanged, which
 * updates the controls at once or, off the message thread, only leaves a request. The mode menu
 * and the about page are overlays, and openOverlay tells Escape, Tab and the focus traversers
 * which one is open. Layout is in fractions of the window, whose width is stored in the processor
 * for the next editor.
 */
#include "editor/DREditor.h"
#include "editor/DRStandaloneLimits.h"
#include "shell/DRParameterValues.h"

#include "editor/DRControlHelp.h"
#include "editor/DRFocusRing.h"
#include "editor/DROverlayTraverser.h"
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
// The identifier must name a parameter the processor has registered, because the result of the
// lookup is dereferenced at once.
juce::RangedAudioParameter& parameterOf (DRProcessor& processor, const juce::Identifier& id)
{
    return *processor.parameters.getParameter (id.toString());
}

std::unique_ptr<DRAccessibleButton<juce::DrawableButton>> imageToggle()
{
    return std::make_unique<DRAccessibleButton<juce::DrawableButton>> ("", juce::DrawableButton::ImageFitted);
}

// Steps of the keyboard for the sliders other than Pitch, which steps in its mode's steps: one
// grain, one shape, 10 ms of size, 5 % of the amounts; Shift for 1 ms and 1 %.
constexpr double sizeStepMs = 10.0, sizeFineStepMs = 1.0;
constexpr double amountStep = 0.05, amountFineStep = 0.01;

const juce::Font& lightFont()
{
    // Made from the embedded data at the first call and then shared, so callers copy the font
    // before they change its height.
    static const juce::Font light { juce::Typeface::createSystemTypefaceFor (
        BinaryData::MetropolisLight_otf, (size_t) BinaryData::MetropolisLight_otfSize) };
    return light;
}

const juce::Drawable& dotIcon()
{
    // The image is parsed once and shared by every later paint.
    static const auto dots = juce::Drawable::createFromImageData (BinaryData::dots_svg, (size_t) BinaryData::dots_svgSize);
    return *dots;
}

// Where the dot icon and the logo sit, in proportions of the window; their click areas cover them.
constexpr float iconArea[] { 0.02f, 0.03f, 0.0747f, 0.0764f };
constexpr float logoArea[] { 0.8907f, 0.0267f, 0.0838f, 0.0878f };

// For a window 1000 by 500 the icon area comes to x 20, y 15, width 74.7 and height 38.2.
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
    // Fifteen hundredths of the button's height, so 9 pixels for a height of 60. It reads the
    // height just set, so the bounds have to come first.
    button.setEdgeIndent (juce::roundToInt ((float) (button.getHeight() * 15) * 0.01f));
}
} // namespace

// Members are built in the order the class declares them, whatever the order of this list. The
// attachments dereference the controls, so they must be declared after them.
DREditor::DREditor (DRProcessor& p)
    : juce::AudioProcessorEditor (p),
      processor (p),
      grainCountLookAndFeel (std::make_unique<DRGrainCountSliderLAF>()),
      freezeButton (imageToggle()),
      reverseButton (imageToggle()),
      grainDisplay (std::make_unique<DRGrains> (p.engine->grainLevels())),
      grainCountSlider (std::make_unique<DRAccessibleSlider> (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox)),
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
    // Both images are painted by the editor itself; these invisible buttons only take the clicks
    // over them.
    for (auto* button : { &iconButton, &logoButton })
    {
        button->setAlpha (0.0f);
        button->onClick = [this]
        {
            // From the keyboard (or a screen reader) the page takes the focus; a mouse user's
            // keys stay where they were.
            if (auto* focused = juce::Component::getCurrentlyFocusedComponent(); focused != nullptr && isParentOf (focused))
                about->openWithFocus (focused);
            else
                about->setVisible (true);
        };
    }

    // The first image is the normal one and the last the normal one while toggled on; the states
    // left null fall back to these.
    freezeButton->setImages (freezeIcon (false), nullptr, nullptr, nullptr, freezeIcon (true));
    reverseButton->setImages (reverseIcon (false), nullptr, nullptr, nullptr, reverseIcon (true));
    for (auto* button : { freezeButton.get(), reverseButton.get() })
    {
        // Without this the button would fill its background when on; the change of icon is meant
        // to be the only sign.
        button->setColour (juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack);
        // Has to be set before a screen reader first asks for the button, as its handler decides
        // between toggle and plain button when it is created.
        button->setClickingTogglesState (true);
    }

    grainCountSlider->setLookAndFeel (grainCountLookAndFeel.get());

    // Four window shapes, whole steps.
    shapeSlider->setRange (0.0, 3.0, 1.0);

    // Only a starting text: the call of parameterChanged further down puts in the name of the
    // current mode.
    pitchModeButton->setButtonText ("chromatic");
    pitchModeButton->onClick = [this]
    {
        // Asks for the focus of the button itself, not of a child. With the mouse the button takes
        // no focus, so the menu then opens without moving it.
        if (pitchModeButton->hasKeyboardFocus (false))
            pitchModeMenu->openWithFocus (pitchModeButton.get());
        else
            pitchModeMenu->setVisible (true);
    };

    pitchSlider->addLinkedComponent (pitchRandomRing.get(), "mod depth");
    pitchSlider->addLinkedComponent (pitchDirectionToggle.get(), "mod dir");

    // valueAfterKey reads this setting too, so Delete and Backspace also take the ring to 0.
    pitchRandomRing->setDoubleClickReturnValue (true, 0.0);
    // A drag starts from the present value instead of jumping to the place of the click.
    pitchRandomRing->setSliderSnapsToMousePosition (false);
    pitchRandomRing->setMouseCursor (juce::MouseCursor::UpDownResizeCursor);

    pitchDirectionToggle->onChange = [this] (int direction) { writeIndex (ParameterIDs::pitchDirection, direction); };

    // A listener hears only later changes, so the editor calls itself once to show the value the
    // parameter has now.
    parameterChanged (ParameterIDs::pitchDirection.toString(), plainValue (ParameterIDs::pitchDirection));
    processor.parameters.addParameterListener (ParameterIDs::pitchDirection.toString(), this);

    pitchModeMenu->onSelect = [this] (int index, const juce::String& name)
    {
        // The parameter is written first, because the snap below reads the mode from it; the other
        // way round, the pitch would be fitted to the steps of the old mode.
        writeIndex (ParameterIDs::pitchMode, index);
        pitchModeButton->setButtonText (name);
        pitchSlider->setValue (snapPitchToMode (parameter (ParameterIDs::pitchMode), pitchSlider->getValue()),
                               juce::sendNotification);
    };

    // The same first call for the mode: it sets the button's text, marks the menu item and fits
    // the knob to the mode's steps.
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

    // Added without being shown. The about page comes last and so lies above the menu, which is
    // also the order openOverlay asks in.
    addChildComponent (pitchModeMenu.get());
    addChildComponent (about.get());

    // Read before setSize, which calls resized, and that writes the stored width anew. All
    // children must exist by then, since resized places them through their pointers.
    const auto width = processor.editorWidth;
    setSize (width, juce::roundToInt ((float) width / aspectRatio));

    // A stored width outside the limits is brought back into them here.
    setResizable (true, true);
    setResizeLimits (minimumWidth, minimumHeight, maximumWidth, maximumHeight);
    // Set on the constrainer that setResizeLimits has put in place, so that dragging the corner
    // keeps width and height in proportion.
    getConstrainer()->setFixedAspectRatio ((double) aspectRatio);

    // In the standalone program the window's limits come from the screen's usable area and replace
    // the ones above. Without a primary display an empty area is passed.
    if (processor.wrapperType == juce::AudioProcessor::wrapperType_Standalone)
    {
        const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
        const auto limits = standaloneLimits (display != nullptr ? display->userArea : juce::Rectangle<int>());
        setResizeLimits (limits.minimumWidth, limits.minimumHeight, limits.maximumWidth, limits.maximumHeight);
    }

    // Called at the end because it needs all the controls and also the resize corner, which
    // setResizable has created.
    describeControls();
}

// Gives the controls their names, help lines, key steps and focus order. The constructor runs it
// once, before a screen reader can ask for any handler, and the functions set here are what those
// handlers later call.
void DREditor::describeControls()
{
    setTitle ("Drissel");
    // Tab goes round the editor's own controls, also inside a host's window; with nothing
    // focused, the keys come to the editor, which hands the first Tab to the first control.
    setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (false);

    // The dot icon and the logo open the same page: one stop, the logo is the mouse's alone.
    iconButton.setTitle ("About Drissel");
    iconButton.setHelpText ("Opens the about page: the version and the maker's web address");
    logoButton.setAccessible (false);
    logoButton.setWantsKeyboardFocus (false);

    // The title is the parameter's own name, cut at 100 characters, so that a screen reader and
    // the host use the same words.
    const auto describe = [this] (juce::Component& control, const juce::Identifier& id)
    {
        control.setTitle (parameter (id).getName (100));
        control.setHelpText (controlHelpText (id));
    };

    describe (*freezeButton, ParameterIDs::freeze);
    describe (*reverseButton, ParameterIDs::reverse);
    describe (*grainCountSlider, ParameterIDs::grainCount);
    describe (*sizeSlider, ParameterIDs::size);
    describe (*pitchSlider, ParameterIDs::pitch);
    describe (*pitchRandomRing, ParameterIDs::pitchRand);
    describe (*pitchDirectionToggle, ParameterIDs::pitchDirection);
    describe (*pitchModeButton, ParameterIDs::pitchMode);
    describe (*shapeSlider, ParameterIDs::shape);
    describe (*feedbackSlider, ParameterIDs::feedback);
    describe (*spaceSlider, ParameterIDs::space);
    describe (*mixSlider, ParameterIDs::mix);
    // The display belongs to no parameter, so its texts are written here and not looked up.
    grainDisplay->setTitle ("Grain Display");
    grainDisplay->setHelpText ("One dot for each playing grain, glowing with its level");

    // The toggles read as the host shows them.
    for (auto [button, id] : { std::pair { freezeButton.get(), &ParameterIDs::freeze },
                               std::pair { reverseButton.get(), &ParameterIDs::reverse } })
        button->valueText = [this, id = id] { return parameter (*id).getCurrentValueAsText(); };

    pitchDirectionToggle->directionNames = pitchDirectionChoices();
    pitchModeButton->onStep = [this] (int steps) { stepPitchMode (steps); };
    // A name that matches no mode gives index -1 and changes nothing; capitals and outer spaces do
    // not matter.
    pitchModeButton->onChooseByName = [this] (const juce::String& name)
    {
        if (const auto index = pitchModeChoices().indexOf (name.trim(), true); index >= 0)
            writeIndex (ParameterIDs::pitchMode, index);
    };

    // Whole numbers have no finer step, so Shift with an arrow moves by one as well.
    grainCountSlider->setKeySteps (DRAccessibleSlider::gridSteps (1.0), DRAccessibleSlider::gridSteps (1.0));
    shapeSlider->setKeySteps (DRAccessibleSlider::gridSteps (1.0), DRAccessibleSlider::gridSteps (1.0));
    sizeSlider->setKeySteps (DRAccessibleSlider::gridSteps (sizeStepMs), DRAccessibleSlider::gridSteps (sizeFineStepMs));
    // The casts give the list one common pointer type. With these steps, an arrow up from 0.52
    // goes to 0.55 and an arrow down to 0.50.
    for (auto* amount : { static_cast<DRAccessibleSlider*> (pitchRandomRing.get()), static_cast<DRAccessibleSlider*> (feedbackSlider.get()),
                          static_cast<DRAccessibleSlider*> (spaceSlider.get()), static_cast<DRAccessibleSlider*> (mixSlider.get()) })
        amount->setKeySteps (DRAccessibleSlider::gridSteps (amountStep), DRAccessibleSlider::gridSteps (amountFineStep));

    // Left to right, top to bottom; the pitch knob's ring, arrows and mode box follow the knob,
    // as they belong to it. The grain display is heard between the two toggles beside it.
    int order = 0;
    // Counting starts at 1 because JUCE takes 0 to mean that no order was set, and puts such
    // components after the numbered ones.
    for (juce::Component* control : std::initializer_list<juce::Component*> {
             &iconButton, freezeButton.get(), grainDisplay.get(), reverseButton.get(), grainCountSlider.get(),
             sizeSlider.get(), pitchSlider.get(), pitchRandomRing.get(), pitchDirectionToggle.get(), pitchModeButton.get(),
             shapeSlider.get(), feedbackSlider.get(), spaceSlider.get(), mixSlider.get(), pitchModeMenu.get(), about.get() })
        control->setExplicitFocusOrder (++order);

    // Null when the window has no corner of its own.
    if (resizableCorner != nullptr)
        resizableCorner->setAccessible (false);
}

// The one place that decides what counts as open. If both overlays are visible, the about page
// wins, as it lies on top. Null means that the editor's own controls are in use.
juce::Component* DREditor::openOverlay() const
{
    if (about->isVisible())
        return about.get();

    if (pitchModeMenu->isVisible())
        return pitchModeMenu.get();

    return nullptr;
}

std::unique_ptr<juce::ComponentTraverser> DREditor::createFocusTraverser()
{
    // The overlay is passed as a question and not as a pointer, because one may open or close
    // between the making of the traverser and its use.
    return std::make_unique<DROverlayTraverser> (DROverlayTraverser::Kind::accessibility, [this] { return openOverlay(); });
}

std::unique_ptr<juce::ComponentTraverser> DREditor::createKeyboardFocusTraverser()
{
    return std::make_unique<DROverlayTraverser> (DROverlayTraverser::Kind::keyboard, [this] { return openOverlay(); });
}

// JUCE offers a key to the focused component first and then to its parents, so this sees only what
// the controls did not use. A false return lets the key go on to the host.
bool DREditor::keyPressed (const juce::KeyPress& key)
{
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    // True when no control of this editor has the focus: nothing is focused, the editor itself is,
    // or something elsewhere is.
    const auto focusIsOutside = focused == nullptr || focused == this || ! isParentOf (focused);

    // One press closes one overlay: with both open, the first Escape closes the about page and the
    // second the menu.
    if (key.isKeyCode (juce::KeyPress::escapeKey) && openOverlay() != nullptr)
    {
        openOverlay()->setVisible (false);
        return true;
    }

    if (key.isKeyCode (juce::KeyPress::tabKey) && focusIsOutside)
    {
        // Inside an open overlay the overlay's own order counts.
        auto* container = openOverlay() != nullptr ? openOverlay() : this;
        // The list comes back by value, so it stays valid after the temporary traverser is gone.
        const auto all = container->createKeyboardFocusTraverser()->getAllComponents (container);

        // Tab enters at the first component and Shift+Tab at the last. With an empty list the
        // focus stays put, but the key still counts as used.
        if (! all.empty())
            (key.getModifiers().isShiftDown() ? all.back() : all.front())->grabKeyboardFocus();

        return true;
    }

    return false;
}

// The ring is painted by the editor over its children, so when the focus moves the ring must
// vanish in one place and appear in another; repainting the whole editor covers both.
void DREditor::focusOfChildComponentChanged (juce::Component::FocusChangeType)
{
    repaint();
}

void DREditor::paintOverChildren (juce::Graphics& g)
{
    auto* focused = juce::Component::getCurrentlyFocusedComponent();

    // No ring for the editor itself, for a component outside it, or for a control that has the
    // focus but is not on screen.
    if (focused == nullptr || focused == this || ! isParentOf (focused) || ! focused->isShowing())
        return;

    const auto thickness = DRFocusRing::thicknessFor ((float) getHeight());
    // The outline comes in the control's own coordinates. Moving it by the control's origin puts
    // it in the editor's: for a control at 100, 50, the outline's point 0, 0 lands on 100, 50.
    auto outline = DRFocusRing::outlineOf (*focused, thickness);
    outline.applyTransform (juce::AffineTransform::translation (getLocalPoint (focused, juce::Point<float>())));
    DRFocusRing::draw (g, outline, thickness);
}

// Moves the mode without wrapping round. With five modes the last index is 4, so a step up from 4
// stays at 4, and then no gesture is sent to the host.
void DREditor::stepPitchMode (int steps)
{
    const auto last = pitchModeChoices().size() - 1;
    // The parameter gives its index as a float, so it is rounded to the nearest whole one.
    const auto current = juce::roundToInt (plainValue (ParameterIDs::pitchMode));
    const auto next = juce::jlimit (0, last, current + steps);

    if (next != current)
        writeIndex (ParameterIDs::pitchMode, next);
}

DREditor::~DREditor()
{
    // The listeners go first: parameterChanged may be called from another thread and uses members
    // that are about to be destroyed.
    processor.parameters.removeParameterListener (ParameterIDs::pitchMode.toString(), this);
    processor.parameters.removeParameterListener (ParameterIDs::pitchDirection.toString(), this);
    // The slider must stop using the look-and-feel before that is deleted.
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

void DREditor::writeIndex (const juce::Identifier& id, int index)
{
    // One gesture, so that a host records the choice as automation and as one step to undo.
    auto& p = parameter (id);
    p.beginChangeGesture();
    // The index is given in the parameter's own units. On the message thread the listener can then
    // update the controls, so callers need not repaint them.
    setPlainValue (p, (float) index);
    p.endChangeGesture();
}

void DREditor::parameterChanged (const juce::String& parameterID, float newValue)
{
    // Compared as text: making a juce::Identifier would lock JUCE's shared string pool, and
    // this runs on the audio thread whenever the host automates.
    const juce::StringRef id (parameterID);
    // Components may be touched only on the message thread. Elsewhere a request is left with the
    // follower, without the new value. The check does not create a message manager when there is
    // none.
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

// Brings the button, the menu and the knob into line with a mode, wherever the change came from.
// The knob is fitted last, and to the mode the parameter holds, not to the index given here, so
// the parameter must already have its new value.
void DREditor::showPitchMode (int index)
{
    static const auto modeNames = pitchModeChoices();
    // Keeps the index inside the list of names: with five modes, 7 becomes 4 and -1 becomes 0.
    index = juce::jlimit (0, modeNames.size() - 1, index);

    // Goes through all the items, so the mark of the earlier mode is cleared in the same pass that
    // sets the new one.
    for (size_t k = 0; k < pitchModeMenu->items.size(); ++k)
    {
        auto& item = *pitchModeMenu->items[k];
        item.selected = (int) k == index;
        item.repaint();
    }

    pitchModeButton->setButtonText (modeNames[index]);

    // The knob's value text names a step of the mode, so it changes with the mode too.
    for (juce::Component* changed : { static_cast<juce::Component*> (pitchModeButton.get()), static_cast<juce::Component*> (pitchSlider.get()) })
        if (auto* handler = changed->getAccessibilityHandler())
            handler->notifyAccessibilityEvent (juce::AccessibilityEvent::valueChanged);

    // Re-quantised to the steps of the new mode; the attachment writes "Pitch" if it moved.
    pitchSlider->setValue (snapPitchToMode (parameter (ParameterIDs::pitchMode), pitchSlider->getValue()),
                           juce::sendNotification);
}

void DREditor::showPitchDirection (int index)
{
    // Sets the field directly, so onChange is not called and the value is not written back to the
    // parameter.
    pitchDirectionToggle->direction = index;
    pitchDirectionToggle->repaint();

    // There is no handler while the control is not in a window, as in the call made from the
    // constructor.
    if (auto* handler = pitchDirectionToggle->getAccessibilityHandler())
        handler->notifyAccessibilityEvent (juce::AccessibilityEvent::valueChanged);
}

// Places everything from the editor's present size, so it must give the same result however often
// it runs. The constructor's setSize already calls it.
void DREditor::resized()
{
    placeRelative (iconButton, iconArea);
    placeRelative (logoButton, logoArea);
    // The two toggles mirror each other: 0.1385 is free to the left of this one, and 1 - 0.7742 -
    // 0.0873 = 0.1385 to the right of the other.
    placeImageButton (*freezeButton, 0.1385f, 0.2233f, 0.0873f, 0.0889f);
    placeImageButton (*reverseButton, 0.7742f, 0.2233f, 0.0873f, 0.0889f);
    grainDisplay->setBoundsRelative (0.2296f, 0.1917f, 0.5389f, 0.1522f);
    grainCountSlider->setBoundsRelative (0.18f, 0.38f, 0.64f, 0.07f);
    sizeSlider->setBoundsRelative (0.0583f, 0.4604f, 0.2423f, 0.1898f);
    pitchSlider->setBoundsRelative (0.3389f, 0.4604f, 0.3223f, 0.1898f);
    // Copied from the knob, so the knob has to be placed first.
    pitchRandomRing->setBounds (pitchSlider->getBounds());
    // Lies within the knob's area: 0.5655 to 0.6281 across, where the knob ends at 0.6612.
    pitchDirectionToggle->setBoundsRelative (0.5655f, 0.5217f, 0.0626f, 0.0356f);
    pitchModeButton->setBoundsRelative (0.408f, 0.6611f, 0.1841f, 0.0534f);
    shapeSlider->setBoundsRelative (0.6995f, 0.4604f, 0.2423f, 0.1898f);
    feedbackSlider->setBoundsRelative (0.0583f, 0.7328f, 0.2423f, 0.1898f);
    spaceSlider->setBoundsRelative (0.3789f, 0.7328f, 0.2423f, 0.1898f);
    mixSlider->setBoundsRelative (0.6995f, 0.7328f, 0.2423f, 0.1898f);
    // Everything below the header band, so the header stays visible and clickable.
    about->setBoundsRelative (0.0f, 0.14f, 1.0f, 0.86f);
    // The menu covers the whole window, header included, unlike the about page.
    pitchModeMenu->setBounds (getLocalBounds());

    // Only the width is kept; the next editor works out the height from it and the aspect ratio.
    processor.editorWidth = getWidth();

    // The corner is made again whenever the constrainer changes; it is the window's, not a control.
    if (resizableCorner != nullptr)
        resizableCorner->setAccessible (false);
}

void DREditor::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    g.fillAll (backgroundColour);

    g.setColour (accentColour);
    // The header band is 14 hundredths of the height, 70 pixels of 500, and ends where the about
    // page begins; the two numbers must change together.
    g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, w, std::max (0.0f, h * 14.0f * 0.01f)));

    // Drawn a little smaller than its click area: at a height of 500 the image is drawn 2.5 pixels
    // in from each side.
    dotIcon().drawWithin (g, scaled (iconArea, w, h).reduced (0.005f * h), juce::RectanglePlacement::centred, 1.0f);
    logoDrawable()->drawWithin (g, scaled (logoArea, w, h), juce::RectanglePlacement::stretchToFit, 1.0f);

    // A copy, because the height set next must not change the shared font.
    auto title = lightFont();
    // Rounded to whole pixels: a window 480 high gives 24.96 and so a height of 25.
    title.setHeight (std::round (h * 5.2f * 0.01f));
    g.setColour (juce::Colours::black);
    g.setFont (title.withExtraKerningFactor (0.1f));
    // One line at full letter width: the last argument keeps the text from being squeezed to fit.
    g.drawFittedText ("DRISSEL",
                      { juce::roundToInt (0.1102f * w), juce::roundToInt (0.0267f * h), juce::roundToInt (0.7543f * w),
                        juce::roundToInt (0.084f * h) },
                      juce::Justification::centredLeft, 1, 1.0f);
}
