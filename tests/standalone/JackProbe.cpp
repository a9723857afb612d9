// A JACK client that plays a tone into a client's two inputs and listens to its two outputs:
// what the Standalone test uses to hear Drissel pass audio on a JACK server.
//   drissel-jack-probe CLIENT SECONDS
// Prints the levels it sent and heard; exit status 0 when what came back carries the tone.
#include <jack/jack.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace
{
struct Probe
{
    jack_port_t* outputs[2] {};
    jack_port_t* inputs[2] {};
    double phase = 0.0, step = 0.0;
    // Written by JACK's process thread, read once it has stopped.
    std::atomic<long> framesHeard { 0 };
    double sent = 0.0, heard = 0.0;
    // What came back, projected on the tone at its own phase: a delay turns the projection, not
    // its length.
    double toneCos = 0.0, toneSin = 0.0;
    long framesToSkip = 0;
};

int process (jack_nframes_t frames, void* data)
{
    auto& probe = *static_cast<Probe*> (data);
    float* out[2] = { static_cast<float*> (jack_port_get_buffer (probe.outputs[0], frames)),
                      static_cast<float*> (jack_port_get_buffer (probe.outputs[1], frames)) };
    const float* in[2] = { static_cast<const float*> (jack_port_get_buffer (probe.inputs[0], frames)),
                           static_cast<const float*> (jack_port_get_buffer (probe.inputs[1], frames)) };
    for (jack_nframes_t i = 0; i < frames; ++i)
    {
        const double phase = probe.phase;
        const float value = (float) (0.5 * std::sin (phase));
        probe.phase = std::fmod (probe.phase + probe.step, 2.0 * M_PI);
        out[0][i] = out[1][i] = value;
        // The first second fills the pipeline; after it, what comes back is measured.
        if (probe.framesToSkip > 0)
        {
            --probe.framesToSkip;
            continue;
        }
        probe.sent += (double) value * value;
        probe.heard += 0.5 * ((double) in[0][i] * in[0][i] + (double) in[1][i] * in[1][i]);
        const double both = 0.5 * ((double) in[0][i] + (double) in[1][i]);
        probe.toneCos += both * std::cos (phase);
        probe.toneSin += both * std::sin (phase);
        ++probe.framesHeard;
    }
    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    if (argc != 3)
    {
        std::fprintf (stderr, "usage: drissel-jack-probe CLIENT SECONDS\n");
        return 2;
    }
    const std::string target = argv[1];
    const double seconds = std::atof (argv[2]);

    jack_status_t status {};
    auto* client = jack_client_open ("drissel-probe", JackNoStartServer, &status);
    if (client == nullptr)
    {
        std::fprintf (stderr, "drissel-jack-probe: no JACK server (status 0x%x)\n", (unsigned) status);
        return 1;
    }

    Probe probe;
    const double rate = jack_get_sample_rate (client);
    probe.step = 2.0 * M_PI * 440.0 / rate;
    probe.framesToSkip = (long) rate;
    const char* names[2] = { "1", "2" };
    for (int c = 0; c < 2; ++c)
    {
        probe.outputs[c] = jack_port_register (client, (std::string ("out_") + names[c]).c_str(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
        probe.inputs[c] = jack_port_register (client, (std::string ("in_") + names[c]).c_str(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    }
    jack_set_process_callback (client, process, &probe);
    if (jack_activate (client) != 0)
        return 1;

    for (int c = 0; c < 2; ++c)
    {
        const auto n = std::to_string (c + 1);
        if (jack_connect (client, ("drissel-probe:out_" + n).c_str(), (target + ":in_" + n).c_str()) != 0
            || jack_connect (client, (target + ":out_" + n).c_str(), ("drissel-probe:in_" + n).c_str()) != 0)
        {
            std::fprintf (stderr, "drissel-jack-probe: cannot connect to %s's ports\n", target.c_str());
            return 1;
        }
    }

    std::this_thread::sleep_for (std::chrono::duration<double> (seconds + 1.0));
    jack_deactivate (client);
    jack_client_close (client);

    const long frames = probe.framesHeard.load();
    if (frames == 0)
    {
        std::fprintf (stderr, "drissel-jack-probe: the server ran no blocks\n");
        return 1;
    }
    const double sentDb = 10.0 * std::log10 (probe.sent / (double) frames);
    const double heardDb = 10.0 * std::log10 (std::max (probe.heard / (double) frames, 1e-20));
    // A sine of amplitude a projects to a * frames / 2 on its own phase: its power is a^2 / 2.
    const double toneAmplitude = 2.0 * std::hypot (probe.toneCos, probe.toneSin) / (double) frames;
    const double toneDb = 10.0 * std::log10 (std::max (0.5 * toneAmplitude * toneAmplitude, 1e-20));
    std::printf ("sent %.1f dBFS into %s, heard %.1f dBFS back over %.1f s, %.1f dBFS of it the tone\n", sentDb,
                 target.c_str(), heardDb, (double) frames / rate, toneDb);
    // The dry share alone (80 % at the defaults) comes back 2 dB below what was sent.
    return heardDb > sentDb - 6.0 && toneDb > sentDb - 6.0 ? 0 : 1;
}
