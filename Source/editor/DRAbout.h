#pragma once

#include "editor/DRButtonLAF.h"

#include <functional>
#include <memory>

// The about panel: logo, version and the maker's web address, which opens the home page when
// clicked. It is opaque and covers the editor below the header band; "back" hides it.
class DRAbout : public juce::Component
{
public:
    DRAbout();
    ~DRAbout() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // Opens a page in the default browser; replaceable so that tests never start one.
    std::function<void (const juce::URL&)> openPage = [] (const juce::URL& page) { page.launchInDefaultBrowser(); };

    std::unique_ptr<DRButtonLAF<40>> buttonLookAndFeel;
    juce::TextButton backButton;
    juce::TextButton linkButton;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DRAbout)
};
