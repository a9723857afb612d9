#pragma once

#include "editor/DRAccessibleButton.h"
#include "editor/DRButtonLAF.h"
#include "editor/DRFocusReturn.h"

#include <functional>
#include <memory>

// The about panel: logo, version and the maker's web address, which opens the home page when
// clicked. It is opaque and covers the editor below the header band; "back" hides it, and so
// does Escape (which the editor handles for both overlays, wherever the focus is). Opened from
// the keyboard, it takes the focus and keeps it until it closes, then gives it back.
class DRAbout : public juce::Component
{
public:
    DRAbout();
    ~DRAbout() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void visibilityChanged() override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    // Shows the page with the focus on "back"; closing it gives the focus back to the component.
    void openWithFocus (juce::Component* returnFocusTo);

    // Opens a page in the default browser; replaceable so that tests never start one.
    std::function<void (const juce::URL&)> openPage = [] (const juce::URL& page) { page.launchInDefaultBrowser(); };

    std::unique_ptr<DRButtonLAF<40>> buttonLookAndFeel;
    DRAccessibleButton<juce::TextButton> backButton;
    DRAccessibleButton<juce::TextButton> linkButton;

private:
    DRFocusReturn focusBeforeOpening;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DRAbout)
};
