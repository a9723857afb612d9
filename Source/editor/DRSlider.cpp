#include "editor/DRSlider.h"

#include "editor/DRKnobLayout.h"
#include "editor/DRResources.h"

namespace
{
// Proportions of the slider bounds' height.
constexpr float ringInset = 10.0f * 0.01f;
constexpr float faceInset = 13.0f * 0.01f;
// Proportions of the text area's height.
constexpr float textHeight = 60.0f * 0.01f;
constexpr float linkedTextHeight = 55.0f * 0.01f;
constexpr float kerning = 0.2f;
constexpr float pointerThickness = 2.5f;

constexpr int previewPoints = 64;
// The float nearest 1/63: the last point lands on x = 1 exactly.
constexpr float previewStep = 0.015873017f;
// The windows are zero at x = 0 itself; start just inside so the curve begins on the window.
constexpr float previewStart = 0.00001f;
} // namespace

DRSlider::DRSlider (const juce::String& labelText)
    : DRSlider (labelText, PreviewCurve {})
{
}

DRSlider::DRSlider (const juce::String& labelText, const PreviewCurve& curve)
    : DRAccessibleSlider (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox),
      label (labelText),
      previewCurve (curve)
{
    setLookAndFeel (this);
}

DRSlider::~DRSlider()
{
    // The slider base must not refer to its look-and-feel base while that is destroyed.
    setLookAndFeel (nullptr);
}

void DRSlider::addLinkedComponent (juce::Component* component, const juce::String& hoverText)
{
    linkedComponents[component] = hoverText;
    component->addMouseListener (this, true);
}

bool DRSlider::comesFromKnob (const juce::MouseEvent& e) const
{
    return e.originalComponent == this;
}

bool DRSlider::isHoveredOrDragged (const juce::Component* component) const
{
    return componentUnderMouse == component || pressedComponent == component;
}

bool DRSlider::isPressed (const juce::Component* component) const
{
    return pressedComponent == component;
}

// The knob's own events go to the slider; a linked component's only change what the text area
// shows.
template <typename SliderHandler>
void DRSlider::forwardOrRepaint (const juce::MouseEvent& e, SliderHandler&& handler)
{
    if (comesFromKnob (e))
        handler();
    else
        repaint();
}

void DRSlider::mouseMove (const juce::MouseEvent& e)
{
    componentUnderMouse = e.originalComponent;

    forwardOrRepaint (e, [&] { juce::Slider::mouseMove (e); });
}

void DRSlider::mouseEnter (const juce::MouseEvent& e)
{
    componentUnderMouse = e.originalComponent;

    forwardOrRepaint (e, [&] { juce::Slider::mouseEnter (e); });
}

void DRSlider::mouseExit (const juce::MouseEvent& e)
{
    if (componentUnderMouse == e.originalComponent)
        componentUnderMouse = nullptr;

    forwardOrRepaint (e, [&] { juce::Slider::mouseExit (e); });
}

void DRSlider::mouseDown (const juce::MouseEvent& e)
{
    componentUnderMouse = e.originalComponent;
    pressedComponent = e.originalComponent;

    forwardOrRepaint (e, [&] { juce::Slider::mouseDown (e); });
}

void DRSlider::mouseDrag (const juce::MouseEvent& e)
{
    pressedComponent = e.originalComponent;

    forwardOrRepaint (e, [&] { juce::Slider::mouseDrag (e); });
}

void DRSlider::mouseUp (const juce::MouseEvent& e)
{
    pressedComponent = nullptr;

    forwardOrRepaint (e, [&] { juce::Slider::mouseUp (e); });
}

void DRSlider::mouseDoubleClick (const juce::MouseEvent& e)
{
    forwardOrRepaint (e, [&] { juce::Slider::mouseDoubleClick (e); });
}

void DRSlider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    forwardOrRepaint (e, [&] { juce::Slider::mouseWheelMove (e, wheel); });
}

juce::Slider::SliderLayout DRSlider::getSliderLayout (juce::Slider&)
{
    // The knob is its own look-and-feel, so the slider asked about is this one.
    return knobLayout ((float) getWidth(), (float) getHeight());
}

juce::Rectangle<float> DRSlider::faceBounds()
{
    const auto dial = getSliderLayout (*this).sliderBounds.toFloat();
    return dial.reduced (dial.getHeight() * faceInset);
}

bool DRSlider::hitTest (int x, int y)
{
    // Presses beside the face fall through to whatever lies beneath the knob.
    const auto face = faceBounds();
    return face.getCentre().getDistanceFrom ({ (float) x, (float) y }) <= face.getHeight() * 0.5f;
}

juce::Path DRSlider::focusOutline (float)
{
    const auto dial = getSliderLayout (*this).sliderBounds.toFloat();
    juce::Path outline;
    outline.addEllipse (dial.reduced (dial.getHeight() * (ringInset + faceInset) * 0.5f));
    return outline;
}

void DRSlider::drawRotarySlider (juce::Graphics& g, int, int, int, int, float sliderPos,
                                 float rotaryStartAngle, float rotaryEndAngle, juce::Slider&)
{
    drawDial (g, (rotaryEndAngle - rotaryStartAngle) * sliderPos + rotaryStartAngle);
    drawTextArea (g);
}

void DRSlider::drawDial (juce::Graphics& g, float angle)
{
    const auto dial = getSliderLayout (*this).sliderBounds.toFloat();
    const auto face = faceBounds();

    // The ring hides whatever lies beneath the knob, such as the pitch-random arc.
    g.setColour (backgroundColour);
    g.fillEllipse (dial.reduced (dial.getHeight() * ringInset));

    g.setColour (accentColour);
    g.fillEllipse (face);

    juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (juce::AffineTransform::rotation (angle, dial.getCentreX(), dial.getCentreY()));
    // The accent's dark shade: the grey of the ring would stand out from the face by 1.4 to 1.
    g.setColour (accentShadeColour);
    g.drawLine ({ face.getCentre(), { face.getCentreX(), face.getY() } }, pointerThickness);
}

void DRSlider::drawTextArea (juce::Graphics& g)
{
    const auto textBox = getSliderLayout (*this).textBoxBounds.toFloat();
    const auto th = textBox.getHeight();

    g.setColour (juce::Colours::black);
    g.setFont (regularFont (th * textHeight, kerning));

    // Moved right by a tenth of the font height to balance the space the kerning leaves after
    // the last character.
    const juce::Rectangle<int> area { juce::roundToInt (textBox.getX() + th * 0.1f * textHeight),
                                      juce::roundToInt (textBox.getY()),
                                      juce::roundToInt (textBox.getWidth()),
                                      juce::roundToInt (th) };
    const auto draw = [&] (const juce::String& text)
    {
        g.drawFittedText (text, area, juce::Justification::centredBottom, 1, 1.0f);
    };

    for (const auto& [linked, hoverText] : linkedComponents)
    {
        if (! isHoveredOrDragged (linked))
            continue;

        g.setFont (regularFont (th * linkedTextHeight, kerning));
        auto* slider = dynamic_cast<juce::Slider*> (linked);
        draw (slider != nullptr && isPressed (slider) ? slider->getTextFromValue (slider->getValue())
                                                      : hoverText);
        return;
    }

    if (! isHoveredOrDragged (this))
        draw (label);
    else if (previewCurve)
        drawPreviewCurve (g, textBox);
    else
        draw (getTextFromValue (getValue()));
}

void DRSlider::drawPreviewCurve (juce::Graphics& g, juce::Rectangle<float> textBox)
{
    const auto value = juce::roundToInt (getValue());

    juce::Path curve;
    curve.startNewSubPath (0.0f, 1.0f);

    for (int i = 0; i < previewPoints; ++i)
    {
        const auto x = i == 0 ? previewStart : (float) i * previewStep;
        curve.lineTo (x, 1.0f - previewCurve (x, value));
    }

    curve.lineTo (1.0f, 1.0f);

    const auto box = textBox.translated (0.0f, 0.1f * textBox.getHeight())
                         .reduced (0.4f * textBox.getWidth(), 0.15f * textBox.getHeight());

    // Stroked in the unit square, so the line width scales with the box.
    juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (juce::AffineTransform::scale (box.getWidth(), box.getHeight()).translated (box.getPosition()));
    g.strokePath (curve, juce::PathStrokeType (0.05f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
