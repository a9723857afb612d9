// The bus layout: one stereo input and one stereo output, nothing else accepted.
#include "Checks.h"
#include "PluginInstance.h"

#include <pluginterfaces/vst/vstspeaker.h>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
// Checks one direction's audio bus against the fixed expectations. Every message starts with a
// label such as "audio input: ", so the two calls can be told apart in the report.
void checkAudioBus (Report& report, IComponent& component, BusDirection direction, const char* name)
{
    const std::string label = std::string ("audio ") + (direction == kInput ? "input" : "output") + ": ";
    // A wrong count does not end the function: bus 0 is still examined below, which tells more
    // about a plug-in that has too many buses.
    report.expect (component.getBusCount (kAudio, direction) == 1,
                   label + "one bus, found " + std::to_string (component.getBusCount (kAudio, direction)));

    BusInfo info;
    // Without bus info none of the fields below would mean anything, so one failure is reported
    // instead of several.
    if (! report.expect (component.getBusInfo (kAudio, direction, 0, info) == kResultOk, label + "bus info"))
        return;
    report.expect (info.channelCount == 2, label + "two channels, found " + std::to_string (info.channelCount));
    report.expect (info.busType == kMain, label + "main bus");
    report.expect (narrow (info.name) == name, label + "named " + quoted (narrow (info.name)));
    report.expect ((info.flags & BusInfo::kDefaultActive) != 0, label + "active by default");
}

// True only when bus 0 of the direction both answers and has exactly this arrangement, so a
// processor that cannot tell its arrangement counts as a mismatch.
bool arrangementIs (IAudioProcessor& processor, BusDirection direction, SpeakerArrangement expected)
{
    SpeakerArrangement arrangement = 0;
    return processor.getBusArrangement (direction, 0, arrangement) == kResultOk && arrangement == expected;
}
} // namespace

CheckOutcome checkBuses (CheckContext& context)
{
    auto& report = context.report;
    PluginInstance instance (context.module.getFactory(), context.host);
    // The references taken below are dereferenced unchecked, which holds only once the setup error
    // is empty.
    if (! report.expect (instance.setupError().empty(), "instance set up " + instance.setupError()))
        return CheckOutcome::ran;

    auto& component = *instance.component.get();
    auto& processor = *instance.processor.get();

    checkAudioBus (report, component, kInput, "Input");
    checkAudioBus (report, component, kOutput, "Output");
    report.expect (component.getBusCount (kEvent, kInput) == 0, "no MIDI input bus");
    report.expect (component.getBusCount (kEvent, kOutput) == 0, "no MIDI output bus");

    report.expect (arrangementIs (processor, kInput, SpeakerArr::kStereo), "input arrangement is stereo");
    report.expect (arrangementIs (processor, kOutput, SpeakerArr::kStereo), "output arrangement is stereo");

    // The call takes non-const pointers to arrays of arrangements, so each layout needs a
    // variable, which then serves as an array of one.
    SpeakerArrangement mono = SpeakerArr::kMono, stereo = SpeakerArr::kStereo, surround = SpeakerArr::k51;
    report.expect (processor.setBusArrangements (&mono, 1, &mono, 1) != kResultTrue, "mono in, mono out is refused");
    report.expect (processor.setBusArrangements (&stereo, 1, &mono, 1) != kResultTrue, "stereo in, mono out is refused");
    report.expect (processor.setBusArrangements (&surround, 1, &surround, 1) != kResultTrue, "5.1 is refused");
    // This must come after the refusals and before the accepted layout: setting stereo first could
    // cover up a refused call that had changed a bus after all.
    report.expect (arrangementIs (processor, kInput, SpeakerArr::kStereo)
                       && arrangementIs (processor, kOutput, SpeakerArr::kStereo),
                   "a refused layout leaves stereo in place");
    // Asking for the layout already in place must succeed, since a host may confirm the default
    // explicitly.
    report.expect (processor.setBusArrangements (&stereo, 1, &stereo, 1) == kResultTrue, "stereo in, stereo out is accepted");

    report.expect (processor.canProcessSampleSize (kSample32) == kResultTrue, "processes 32-bit samples");
    report.expect (processor.getLatencySamples() == 0, "no latency");
    // The grains, the feedback and the reverb ring on after the input stops.
    const auto tail = processor.getTailSamples();
    // Any nonzero length passes, including the value VST3 reserves for an infinite tail.
    report.expect (tail > 0, "reports a tail, " + std::to_string (tail) + " samples");
    return CheckOutcome::ran;
}
