/*
 * Paints a page with the version, the web address and the logo, and lays two buttons over it: a
 * visible one that hides the page and a transparent one across the address that opens the link.
 * Painting and layout both use fractions of the page's size, so the transparent button covers the
 * painted address only while both keep the same numbers. Hiding the page by any route ends in
 * visibilityChanged, which is where the focus is handed back.
 */
#include "editor/DRAbout.h"

namespace
{
const juce::URL& homePage()
{
    static const juce::URL page { DRISSEL_VENDOR_URL };
    return page;
}

juce::Font addressFont (float pageHeight)
{
    // A twentieth of the page height, so 20 for a page 400 high. The focus ring measures the
    // address with this same font, so a change here moves both.
    return regularFont (pageHeight * 5.0f * 0.01f, 0.2f);
}

void drawLine (juce::Graphics& g, const juce::String& text, float top, float width, float height)
{
    g.drawFittedText (text, { 0, juce::roundToInt (top), juce::roundToInt (width), juce::roundToInt (0.0714f * height) },
                      juce::Justification::centred, 1, 1.0f);
}
} // namespace

DRAbout::DRAbout()
    : buttonLookAndFeel (std::make_unique<DRButtonLAF<40>>()),
      backButton ("back"),
      linkButton ("")
{
    backButton.setLookAndFeel (buttonLookAndFeel.get());
    backButton.onClick = [this] { setVisible (false); };

    // A component with no opacity still receives clicks, so the painted address shows and this
    // button works over it.
    linkButton.setAlpha (0.0f);
    linkButton.onClick = [this]
    {
        if (openPage)
            openPage (homePage());
    };

    addAndMakeVisible (backButton);
    addAndMakeVisible (linkButton);
    setOpaque (true);

    setTitle ("About Drissel");
    setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);
    backButton.setTitle ("Back");
    backButton.setHelpText ("Closes the about page");
    linkButton.setTitle (homePage().getDomain());
    linkButton.setHelpText ("Opens the maker's home page in your web browser");
    // Ringed round the address it lies over, not across the whole page.
    linkButton.focusArea = [this]
    {
        const auto font = addressFont ((float) getHeight());
        // The text plus one font height, half of it on either side, but no wider than the button.
        const auto width = std::min ((float) linkButton.getWidth(), font.getStringWidthFloat (homePage().getDomain()) + font.getHeight());
        return linkButton.getLocalBounds().toFloat().withSizeKeepingCentre (width, (float) linkButton.getHeight());
    };
}

void DRAbout::openWithFocus (juce::Component* returnFocusTo)
{
    // The page has to be showing before "back" can take the focus.
    setVisible (true);
    focusBeforeOpening.remember (returnFocusTo);
    backButton.grabKeyboardFocus();
}

void DRAbout::visibilityChanged()
{
    if (! isVisible())
        focusBeforeOpening.giveBack();
}

std::unique_ptr<juce::AccessibilityHandler> DRAbout::createAccessibilityHandler()
{
    return std::make_unique<DRAccessibilityHandler> (*this, juce::AccessibilityRole::dialogWindow);
}

DRAbout::~DRAbout()
{
    // JUCE expects no component to be using a look-and-feel when it is deleted, so the button lets
    // go of it first.
    backButton.setLookAndFeel (nullptr);
}

void DRAbout::resized()
{
    backButton.setBoundsRelative (0.3974f, 0.6358f, 0.2026f, 0.1278f);
    // The same top and height as the address line in paint.
    linkButton.setBoundsRelative (0.0f, 0.5055f, 1.0f, 0.0714f);
}

void DRAbout::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    g.fillAll (backgroundColour);

    g.setColour (juce::Colours::black);
    g.drawRect (juce::Rectangle<float> (0.0267f * w, 0.0789f * h, 0.9437f * w, 0.8566f * h), 1.0f);

    g.setFont (addressFont (h));
    // Drops the last part of the version: "1.2.3" is shown as "1.2".
    drawLine (g, "version " + juce::String (JucePlugin_VersionString).upToLastOccurrenceOf (".", false, false),
              0.2829f * h, w, h);
    // The address as people type it: the domain alone.
    drawLine (g, homePage().getDomain(), 0.5055f * h, w, h);

    logoDrawable()->drawWithin (g, { 0.4595f * w, 0.381f * h, 0.0841f * w, 0.1007f * h },
                                juce::RectanglePlacement::centred, 1.0f);
}
