#include "HelpText.h"
#include "CommandLine.h"
#include "Numbers.h"
#include "ParameterAssignment.h"

namespace render
{
namespace
{
juce::String parameterList (juce::AudioProcessor& processor)
{
    juce::String list;
    for (auto* p : processor.getParameters())
        if (auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (p))
            list << "  " << parameter->getParameterID().paddedRight (' ', 16) << " "
                 << describeAcceptedValues (*parameter) << "; default "
                 << parameter->getText (parameter->getDefaultValue(), 0) << "\n";
    return list;
}
} // namespace

juce::String helpText (juce::AudioProcessor& processor)
{
    juce::String text;
    text << "drissel-render: runs audio through Drissel's own processing and writes the result.\n"
         << "\n"
         << "Usage:\n"
         << "  drissel-render INPUT --out OUTPUT.wav [options]\n"
         << "  drissel-render --demo --out OUTPUT.wav [options]\n"
         << "\n"
         << "INPUT is a WAV, AIFF or FLAC file, mono (played on both sides) or stereo; it renders at its\n"
         << "own sample rate. The output is a stereo 24-bit WAV file.\n"
         << "\n"
         << "Options:\n"
         << "  --demo               render a phrase made in code instead of a file\n"
         << "  --out FILE.wav       where the result goes (the folder is created if needed)\n"
         << "  --set \"Name=value\"   set a parameter before the render starts (repeatable)\n"
         << "  --at SECONDS \"Name=value\"\n"
         << "                       change a parameter when the render reaches that time (repeatable)\n"
         << "  --block N            samples per processing block (default 512)\n"
         << "  --tail SECONDS       silence fed after the input so grains and reverb ring out (default 2)\n"
         << "  --rate HZ            sample rate of the demo (default " << formatNumber (defaultDemoRate) << ")\n"
         << "  --seconds S          render only the first S seconds of the input (the demo lasts "
         << formatNumber (defaultDemoSeconds) << ")\n"
         << "  --screenshot FILE.png\n"
         << "                       after the render, draw the plug-in window with its grains into a PNG\n"
         << "  --help               this text\n"
         << "\n"
         << "Values are given in the parameter's own units or texts. Letter case does not matter.\n"
         << "Switches take on/off, true/false or 1/0; choices take their text or their index. A trailing\n"
         << "% on a parameter that runs from 0 to 1 means percent: Feedback=35% is Feedback=0.35.\n"
         << "\n"
         << "Parameters:\n"
         << parameterList (processor)
         << "\n"
         << "Examples:\n"
         << "  drissel-render --demo --out demo.wav\n"
         << "  drissel-render voice.wav --out voice-grains.wav --set \"Size=500\" --set \"Pitch Mode=fifths\"\n"
         << "  drissel-render loop.flac --out frozen.wav --set Mix=100% --at 2.0 Freeze=on --tail 6\n"
         << "\n"
         << "Exit status: 0 done, 1 a file could not be read or written, 2 bad arguments.\n";
    return text;
}
} // namespace render
