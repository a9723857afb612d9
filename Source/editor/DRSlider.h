#pragma once

#include "editor/DRAccessibleSlider.h"

#include <functional>
#include <map>

// The editor's rotary knob. It is its own look-and-feel and draws a flat disc with a pointer
// in its top 60 % and, below it, a text area: the label when idle, the value (or a preview
// curve) while the mouse is over the knob or drags it, and the hover text or value of a
// linked component while the mouse is over that one. Only the disc takes mouse presses.
class DRSlider : public DRAccessibleSlider,
                 public juce::LookAndFeel_V4
{
public:
    // Maps a phase 0..1 and the knob's value rounded to int onto a height 0..1.
    using PreviewCurve = std::function<float (float, int)>;

    explicit DRSlider (const juce::String& label);
    DRSlider (const juce::String& label, const PreviewCurve& previewCurve);
    // The owner destroys linked components before the knob: it does not unregister from them.
    ~DRSlider() override;

    // The knob follows the component's mouse activity and shows hoverText while the mouse is
    // over it (its value instead while a linked slider is pressed).
    void addLinkedComponent (juce::Component* component, const juce::String& hoverText);

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    bool hitTest (int x, int y) override;
    // Around the face, on the grey band that separates it from the pitch-random arc.
    juce::Path focusOutline (float thickness) override;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;

    juce::String label;
    PreviewCurve previewCurve;
    // Each linked component with the text the knob shows for it.
    std::map<juce::Component*, juce::String> linkedComponents;

private:
    // The knob keeps track of where the mouse is from the events it receives itself and from
    // its linked components, rather than asking the desktop's mouse sources: those are fed
    // only through a native window, and the knob must look the same when rendered off-screen.
    bool comesFromKnob (const juce::MouseEvent&) const;

    template <typename SliderHandler>
    void forwardOrRepaint (const juce::MouseEvent&, SliderHandler&& handler);
    bool isHoveredOrDragged (const juce::Component*) const;
    bool isPressed (const juce::Component*) const;

    juce::Rectangle<float> faceBounds();
    void drawDial (juce::Graphics&, float angle);
    void drawTextArea (juce::Graphics&);
    void drawPreviewCurve (juce::Graphics&, juce::Rectangle<float> textBox);

    const juce::Component* componentUnderMouse = nullptr;
    const juce::Component* pressedComponent = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DRSlider)
};
