/*
 * Turns embedded font and image data into shared drawing objects. Each accessor keeps its parsed
 * result in a function-local static, so the parsing happens on the first call and later calls only
 * look it up. Icons are handed out as plain const pointers that stay owned here, while fonts are
 * returned by value.
 */
#include "editor/DRResources.h"

#include <BinaryData.h>

#include <memory>

namespace
{
std::unique_ptr<juce::Drawable> parseIcon (const char* data, int size)
{
    // Gives null when the data cannot be read as a drawable, and the accessors pass that null on.
    return juce::Drawable::createFromImageData (data, (size_t) size);
}

// Two states of one icon, parsed together on first use of either. The initialisers below rely on
// the member order: on first, then off.
struct IconPair
{
    std::unique_ptr<juce::Drawable> on, off;

    const juce::Drawable* get (bool wantOn) const { return wantOn ? on.get() : off.get(); }
};
} // namespace

juce::Font regularFont (float height, float extraKerning)
{
    static const juce::Font regular { juce::Typeface::createSystemTypefaceFor (
        BinaryData::MetropolisRegular_otf, (size_t) BinaryData::MetropolisRegular_otfSize) };

    // Works on a copy, so the height set for one caller does not leak into the shared font.
    auto font = regular;
    font.setHeight (height);
    return font.withExtraKerningFactor (extraKerning);
}

const juce::Drawable* logoDrawable()
{
    static const auto logo = parseIcon (BinaryData::logo_svg, BinaryData::logo_svgSize);
    return logo.get();
}

const juce::Drawable* freezeIcon (bool on)
{
    static const IconPair icons { parseIcon (BinaryData::freezeon_svg, BinaryData::freezeon_svgSize),
                                  parseIcon (BinaryData::freezeoff_svg, BinaryData::freezeoff_svgSize) };
    return icons.get (on);
}

const juce::Drawable* reverseIcon (bool on)
{
    static const IconPair icons { parseIcon (BinaryData::reverseon_svg, BinaryData::reverseon_svgSize),
                                  parseIcon (BinaryData::reverseoff_svg, BinaryData::reverseoff_svgSize) };
    return icons.get (on);
}

const juce::Drawable* leftArrowIcon (bool active)
{
    // Active takes the on slot, inactive the off slot.
    static const IconPair icons { parseIcon (BinaryData::arrowleftactive_svg, BinaryData::arrowleftactive_svgSize),
                                  parseIcon (BinaryData::arrowleftinactive_svg, BinaryData::arrowleftinactive_svgSize) };
    return icons.get (active);
}

const juce::Drawable* rightArrowIcon (bool active)
{
    static const IconPair icons { parseIcon (BinaryData::arrowrightactive_svg, BinaryData::arrowrightactive_svgSize),
                                  parseIcon (BinaryData::arrowrightinactive_svg, BinaryData::arrowrightinactive_svgSize) };
    return icons.get (active);
}

const juce::Drawable* chevronIcon()
{
    static const auto chevron = parseIcon (BinaryData::chevrondown_svg, BinaryData::chevrondown_svgSize);
    return chevron.get();
}
