/*
 * Renders components into images as they are added and later lays those images out in one white
 * grid. Each add() takes its snapshot at once, so a caller can change a component and add it again
 * to record its next state. writeTo() sizes the cells to the widest and tallest shot, so shots of
 * different sizes still line up in rows and columns.
 */
#include "ContactSheet.h"

#include "editor/DRResources.h"

namespace
{
constexpr int margin = 12;
constexpr int captionHeight = 18;
} // namespace

ContactSheet::ContactSheet (int columnCount, float imageScale)
    : columns (columnCount), scale (imageScale)
{
}

void ContactSheet::add (const juce::String& caption, juce::Component& component)
{
    add (caption, component, component.getLocalBounds());
}

void ContactSheet::add (const juce::String& caption, juce::Component& component, juce::Rectangle<int> bounds)
{
    // The controls draw over the editor's background; render them on it to see them as used.
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) bounds.getWidth() * scale),
                       juce::roundToInt ((float) bounds.getHeight() * scale), true);
    {
        juce::Graphics g (image);
        g.fillAll (backgroundColour);
        g.drawImageAt (component.createComponentSnapshot (bounds, true, scale), 0, 0);
    }

    shots.push_back ({ caption, image });
}

bool ContactSheet::writeTo (const juce::File& png) const
{
    int cellWidth = 0, cellHeight = 0;

    for (const auto& shot : shots)
    {
        cellWidth = juce::jmax (cellWidth, shot.image.getWidth());
        cellHeight = juce::jmax (cellHeight, shot.image.getHeight() + captionHeight);
    }

    // Rounds up so that a partly filled last row counts: 7 shots in 4 columns give (7 + 3) / 4 = 2
    // rows.
    const auto rows = ((int) shots.size() + columns - 1) / columns;
    juce::Image sheet (juce::Image::RGB, margin + columns * (cellWidth + margin), margin + rows * (cellHeight + margin), true);
    juce::Graphics g (sheet);
    g.fillAll (juce::Colours::white);

    for (size_t i = 0; i < shots.size(); ++i)
    {
        const auto x = margin + (int) (i % (size_t) columns) * (cellWidth + margin);
        const auto y = margin + (int) (i / (size_t) columns) * (cellHeight + margin);
        g.setColour (juce::Colours::dimgrey);
        g.setFont (13.0f);
        g.drawText (shots[i].caption, x, y, cellWidth, captionHeight, juce::Justification::centredLeft);
        g.drawImageAt (shots[i].image, x, y + captionHeight);
        g.setColour (juce::Colours::lightgrey);
        // The frame lies one pixel outside the shot on each side and covers none of it.
        g.drawRect (x - 1, y + captionHeight - 1, shots[i].image.getWidth() + 2, shots[i].image.getHeight() + 2);
    }

    // FileOutputStream opens an existing file at its end, so without this the new PNG would be
    // appended to the old one.
    png.deleteFile();
    juce::FileOutputStream out (png);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream (sheet, out);
}
