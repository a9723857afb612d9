/*
 * Builds one item per pitch mode and turns mouse, keyboard and accessibility input into a single
 * call to pick. That call moves the selection, reports it through onSelect and hides the list.
 * Every way of closing just hides the component, and visibilityChanged then hands the focus back,
 * so no caller has to do it. The items' selected flags are the shared state: they decide what is
 * painted and where the focus starts.
 */
#include "editor/DRPitchTypeMenuOverlay.h"

#include "editor/DRAccessibility.h"
#include "editor/DRPitchTypeMenuOverlayItem.h"
#include "shell/DRValueTexts.h"

DRPitchTypeMenuOverlay::DRPitchTypeMenuOverlay()
{
    for (const auto& modeName : pitchModeChoices())
    {
        items.push_back (std::make_unique<Item> (modeName));
        auto& item = *items.back();
        // Sends the items' mouse events to this component's mouseDown and mouseUp as well, where
        // eventComponent tells them from presses on the overlay itself.
        item.addMouseListener (this, true);
        addAndMakeVisible (item);
    }

    // Needs at least one mode. The first counts as selected until the owner or a pick says
    // otherwise.
    items.front()->selected = true;
    items.front()->repaint();

    setTitle ("Pitch Mode");
    setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);
}

void DRPitchTypeMenuOverlay::openWithFocus (juce::Component* returnFocusTo)
{
    // Has to come before the grab below, since a component that is not showing cannot take the
    // keyboard focus.
    setVisible (true);
    focusBeforeOpening.remember (returnFocusTo);

    for (auto& item : items)
        if (item->selected)
            item->grabKeyboardFocus();
}

void DRPitchTypeMenuOverlay::pick (Item& picked)
{
    // Visits the whole list so that the old selection is cleared and repainted too. onSelect runs
    // inside the loop, while the list is still visible and before later items are updated; picking
    // the current mode again reports it again.
    for (size_t k = 0; k < items.size(); ++k)
    {
        auto& item = *items[k];
        item.selected = &item == &picked;
        item.repaint();

        if (item.selected && onSelect)
            onSelect ((int) k, item.name);
    }

    setVisible (false);
}

bool DRPitchTypeMenuOverlay::keyPressed (const juce::KeyPress& key)
{
    const auto code = key.getKeyCode();
    // The items do not handle keys themselves, so a key press travels up from the focused item to
    // here, and the focus tells which item it was meant for.
    const auto focused = std::find_if (items.begin(), items.end(), [] (const auto& item) { return item->hasKeyboardFocus (false); });

    if (focused == items.end())
        return false;

    const auto index = (int) (focused - items.begin());
    const auto last = (int) items.size() - 1;

    if (code == juce::KeyPress::returnKey || code == juce::KeyPress::spaceKey)
    {
        pick (**focused);
        return true;
    }

    // No match is -2 because -1 is a real result: Up on the first item gives 0 - 1 = -1, which the
    // clamp below turns back into 0.
    const auto next = code == juce::KeyPress::upKey || code == juce::KeyPress::leftKey      ? index - 1
                    : code == juce::KeyPress::downKey || code == juce::KeyPress::rightKey   ? index + 1
                    : code == juce::KeyPress::homeKey                                       ? 0
                    : code == juce::KeyPress::endKey                                        ? last
                                                                                            : -2;
    if (next != -2)
    {
        items[(size_t) juce::jlimit (0, last, next)]->grabKeyboardFocus();
        return true;
    }

    // The focus stays in the list until it closes.
    return key.isKeyCode (juce::KeyPress::tabKey);
}

void DRPitchTypeMenuOverlay::visibilityChanged()
{
    if (! isVisible())
        focusBeforeOpening.giveBack();
}

std::unique_ptr<juce::AccessibilityHandler> DRPitchTypeMenuOverlay::createAccessibilityHandler()
{
    return std::make_unique<DRAccessibilityHandler> (*this, juce::AccessibilityRole::popupMenu);
}

// Defined here, where Item is a complete type, because destroying the unique_ptrs in items needs
// its definition.
DRPitchTypeMenuOverlay::~DRPitchTypeMenuOverlay() = default;

void DRPitchTypeMenuOverlay::mouseDown (const juce::MouseEvent& e)
{
    // A press beside the list closes it without a choice.
    if (e.eventComponent == this)
        setVisible (false);
}

void DRPitchTypeMenuOverlay::mouseUp (const juce::MouseEvent& e)
{
    // The press that began on the overlay itself has already closed the list in mouseDown.
    if (e.eventComponent == this)
        return;

    // The release comes from the item that was pressed, wherever the mouse is now.
    for (auto& item : items)
        if (item.get() == e.eventComponent)
        {
            pick (*item);
            return;
        }

    setVisible (false);
}

void DRPitchTypeMenuOverlay::paint (juce::Graphics& g)
{
    // The frame is grown by its own thickness on each side, so it lies just outside the items,
    // which would otherwise paint over it. At a height of 400 it is 1 thick.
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

    for (auto& item : items)
        list.items.add (juce::FlexItem (*item).withFlex (1.0f));

    // In an editor of 1000 by 1000 the list starts at 350, 660 and measures 300 by 310, which five
    // items share equally at 62 each.
    list.performLayout (juce::Rectangle<float> { 0.35f * w, 0.66f * h, juce::jmax (0.0f, w - 0.7f * w),
                                                 juce::jmax (0.0f, h - 0.66f * h - 0.03f * h) });
}
