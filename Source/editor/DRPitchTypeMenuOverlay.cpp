/*
 * Builds one item per pitch mode and listens to the mouse events of them all, so presses and
 * releases are handled here rather than in the items. A release on an item moves the selection,
 * reports the pick through onSelect and hides the overlay. Layout places the items in a column,
 * and painting derives the frame from their resulting bounds.
 */
#include "editor/DRPitchTypeMenuOverlay.h"

#include "editor/DRPitchTypeMenuOverlayItem.h"
#include "shell/DRValueTexts.h"

DRPitchTypeMenuOverlay::DRPitchTypeMenuOverlay()
{
    for (const auto& modeName : pitchModeChoices())
    {
        items.push_back (std::make_unique<Item> (modeName));
        auto& item = *items.back();
        // Item events arrive here with the item as eventComponent, which is how the handlers tell
        // them from presses on the overlay itself.
        item.addMouseListener (this, true);
        addAndMakeVisible (item);
    }

    // The first mode starts out selected until a pick or the owner changes it. This needs a
    // non-empty choice list.
    items.front()->selected = true;
    items.front()->repaint();
}

DRPitchTypeMenuOverlay::~DRPitchTypeMenuOverlay() = default;

void DRPitchTypeMenuOverlay::mouseDown (const juce::MouseEvent& e)
{
    // A press beside the list closes it without a choice.
    if (e.eventComponent == this)
        setVisible (false);
}

void DRPitchTypeMenuOverlay::mouseUp (const juce::MouseEvent& e)
{
    if (e.eventComponent == this)
        return;

    // The release comes from the item that was pressed, wherever the mouse is now.
    for (size_t k = 0; k < items.size(); ++k)
    {
        auto& item = *items[k];
        // Compares addresses, so the picked item is marked and the others are cleared in the same
        // pass.
        item.selected = &item == e.eventComponent;
        item.repaint();

        // The picked item is already marked when the callback runs, but items after it are updated
        // only once it returns.
        if (item.selected && onSelect)
            onSelect ((int) k, item.name);
    }

    setVisible (false);
}

void DRPitchTypeMenuOverlay::paint (juce::Graphics& g)
{
    // The line scales with the editor: at a height of 800 it is 2 pixels thick. The rectangle
    // grows by the same amount on each side, so the line lies just outside the items, which paint
    // over their parent.
    const auto d = 0.0025f * (float) getHeight();
    const auto first = items.front()->getBounds().toFloat();
    const auto bottom = (float) items.back()->getBottom();

    g.setColour (juce::Colours::black);
    g.drawRect (juce::Rectangle<float> { first.getX() - d,
                                         juce::jmin (bottom, first.getY()) - d,
                                         juce::jmax (0.0f, first.getWidth() + 2.0f * d),
                                         juce::jmax (0.0f, bottom - first.getY()) + 2.0f * d },
                d);
}

void DRPitchTypeMenuOverlay::resized()
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    juce::FlexBox list (juce::FlexBox::Direction::column, juce::FlexBox::Wrap::noWrap,
                        juce::FlexBox::AlignContent::stretch, juce::FlexBox::AlignItems::stretch,
                        juce::FlexBox::JustifyContent::flexStart);

    // Equal flex shares the height evenly among the items.
    for (auto& item : items)
        list.items.add (juce::FlexItem (*item).withFlex (1.0f));

    // The list takes the middle 30 % of the width and runs from 66 % to 97 % of the height.
    list.performLayout (juce::Rectangle<float> { 0.35f * w, 0.66f * h, juce::jmax (0.0f, w - 0.7f * w),
                                                 juce::jmax (0.0f, h - 0.66f * h - 0.03f * h) });
}
