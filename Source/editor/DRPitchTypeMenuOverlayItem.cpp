/*
 * Draws one row of the list and describes it to assistive technology, but decides nothing about
 * picking. Mouse and key presses are handled by the overlay, and the accessibility press is passed
 * on to the overlay's pick, so all three have the same effect. The selected flag is set from
 * outside, and whoever changes it must also call repaint.
 */
#include "editor/DRPitchTypeMenuOverlayItem.h"

#include "editor/DRAccessibility.h"
#include "editor/DRResources.h"

DRPitchTypeMenuOverlay::Item::Item (const juce::String& itemName)
    : name (itemName)
{
    setTitle (name);
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (false);
}

void DRPitchTypeMenuOverlay::Item::focusGained (juce::Component::FocusChangeType)
{
    // The background depends on hasKeyboardFocus, so gaining or losing the focus has to redraw the
    // row.
    repaint();
}

void DRPitchTypeMenuOverlay::Item::focusLost (juce::Component::FocusChangeType)
{
    repaint();
}

namespace
{
// Presents the row as a checkable menu item. The component owns its handler, so the reference to
// the item stays valid for as long as the handler lives.
class ItemHandler : public DRAccessibilityHandler
{
public:
    explicit ItemHandler (DRPitchTypeMenuOverlay::Item& itemToWrap)
        : DRAccessibilityHandler (itemToWrap, juce::AccessibilityRole::menuItem,
                                  juce::AccessibilityActions().addAction (juce::AccessibilityActionType::press,
                                                                          [&itemToWrap] { pickItem (itemToWrap); })),
          item (itemToWrap)
    {
    }

    juce::AccessibleState getCurrentState() const override
    {
        // Read from the item at each query, so a changed selection needs no copying into the
        // handler.
        auto state = DRAccessibilityHandler::getCurrentState().withCheckable();
        return item.selected ? state.withChecked() : state;
    }

private:
    static void pickItem (DRPitchTypeMenuOverlay::Item& item)
    {
        // An item whose parent is not the overlay, or that has none, ignores the press.
        if (auto* overlay = dynamic_cast<DRPitchTypeMenuOverlay*> (item.getParentComponent()))
            overlay->pick (item);
    }

    DRPitchTypeMenuOverlay::Item& item;
};
} // namespace

std::unique_ptr<juce::AccessibilityHandler> DRPitchTypeMenuOverlay::Item::createAccessibilityHandler()
{
    return std::make_unique<ItemHandler> (*this);
}

void DRPitchTypeMenuOverlay::Item::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void DRPitchTypeMenuOverlay::Item::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void DRPitchTypeMenuOverlay::Item::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();

    // The selection wins over the hover, so the current mode always reads as current.
    g.fillAll (selected ? accentColour : hovered || hasKeyboardFocus (false) ? backgroundColour.darker (0.1f) : backgroundColour);

    g.setColour (juce::Colours::black);
    // In a row 50 high the text is 30 high with 6 of kerning after each character; the shift below
    // is 3, half of that.
    g.setFont (regularFont (0.6f * (float) h, 0.2f));
    // Shifted right to balance the space the kerning leaves after the last character.
    g.drawFittedText (name, { juce::roundToInt (0.06f * (float) h), 0, w, h }, juce::Justification::centred, 1, 1.0f);
}
