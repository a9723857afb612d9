/*
 * Instantiates a plug-in, connects its ports to buffers the instance owns, and then runs blocks
 * and moves state through those buffers. Control values live in one array that the plug-in reads
 * directly, so a write through control() or a restored state reaches it at the next run. The
 * constructor reports trouble in the error text, which has to be checked before use; after that
 * activate() comes before run(). Saving and restoring pass through static callbacks that lilv or
 * the plug-in calls with the instance or a local store as the handle.
 */
#include "Lv2Instance.h"

#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/state/state.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Room for whatever the plug-in writes into its output sequence in one block.
constexpr size_t atomCapacity = 1 << 16;
} // namespace

// Does not throw for a plug-in it cannot host: it stops at the first problem and leaves a message
// for getError().
Lv2Instance::Lv2Instance (Lv2Host& hostToUse, const LilvPlugin& pluginToUse, double sampleRate)
    : host (hostToUse), plugin (pluginToUse)
{
    instance = lilv_plugin_instantiate (&plugin, sampleRate, host.getFeatures());
    if (instance == nullptr)
    {
        error = "the plug-in does not instantiate";
        return;
    }

    auto* world = host.getWorld();
    LilvNodeHolder audioClass { lilv_new_uri (world, LV2_CORE__AudioPort) };
    LilvNodeHolder atomClass { lilv_new_uri (world, LV2_ATOM__AtomPort) };
    LilvNodeHolder controlClass { lilv_new_uri (world, LV2_CORE__ControlPort) };
    LilvNodeHolder inputClass { lilv_new_uri (world, LV2_CORE__InputPort) };
    LilvNodeHolder optionalClass { lilv_new_uri (world, LV2_CORE__connectionOptional) };

    const auto numPorts = lilv_plugin_get_num_ports (&plugin);
    std::vector<float> defaults (numPorts), minimums (numPorts), maximums (numPorts);
    // The ranges are filled by port index, with NaN where a port declares no value.
    lilv_plugin_get_port_ranges_float (&plugin, minimums.data(), maximums.data(), defaults.data());

    // Sized up front: the plug-in keeps the addresses.
    controls.assign (numPorts, 0.0f);
    audioIn.reserve (numPorts);
    audioOut.reserve (numPorts);
    // Sequences are 8-byte aligned; the buffers hold 64-bit words for that.
    atomIn.assign (atomCapacity / 8, 0);
    // 65536 bytes make 8192 words of 64 bits.
    atomOut.assign (atomCapacity / 8, 0);

    // The loop ends at the first port that cannot be connected, so the message names that one.
    for (uint32_t i = 0; i < numPorts && error.empty(); ++i)
    {
        const auto* port = lilv_plugin_get_port_by_index (&plugin, i);
        const bool isInput = lilv_port_is_a (&plugin, port, inputClass.node);
        const std::string symbol = lilv_node_as_string (lilv_port_get_symbol (&plugin, port));

        if (lilv_port_is_a (&plugin, port, audioClass.node))
        {
            auto& buffers = isInput ? audioIn : audioOut;
            // Each buffer has the host's longest block, so a connection made once serves every
            // block length. The order of the ports decides the channel: the first audio input
            // becomes channel 0.
            buffers.emplace_back ((size_t) host.getMaxBlockLength(), 0.0f);
            lilv_instance_connect_port (instance, i, buffers.back().data());
        }
        else if (lilv_port_is_a (&plugin, port, atomClass.node))
        {
            lilv_instance_connect_port (instance, i, isInput ? atomIn.data() : atomOut.data());
        }
        else if (lilv_port_is_a (&plugin, port, controlClass.node))
        {
            // A port without a default starts at 0, as NaN would otherwise reach the plug-in.
            controls[i] = std::isnan (defaults[i]) ? 0.0f : defaults[i];
            controlIndices[symbol] = i;
            lilv_instance_connect_port (instance, i, &controls[i]);
        }
        else if (! lilv_port_has_property (&plugin, port, optionalClass.node))
        {
            error = "port " + symbol + " is of a kind this host cannot connect";
        }
    }

    // run() copies exactly two channels each way, so any other layout is turned down here.
    if (error.empty() && (audioIn.size() != 2 || audioOut.size() != 2))
        error = "expected two audio inputs and two outputs, found " + std::to_string (audioIn.size()) + " and "
                + std::to_string (audioOut.size());

    // The host's switches where the plug-in has them: switched on, not free-wheeling.
    if (hasControl ("enabled"))
        control ("enabled") = 1.0f;
    if (hasControl ("freeWheeling"))
        control ("freeWheeling") = 0.0f;
}

// LV2 wants an activated instance deactivated before it is cleaned up. An instance that was never
// created needs neither.
Lv2Instance::~Lv2Instance()
{
    if (instance == nullptr)
        return;
    if (active)
        deactivate();
    lilv_instance_free (instance);
}

// The reference is to the very float the plug-in's port is connected to. An unknown symbol throws
// std::out_of_range; ask hasControl() first when the port is optional.
float& Lv2Instance::control (const std::string& symbol)
{
    return controls.at (controlIndices.at (symbol));
}

// controls has a slot for every port, audio and message ports too, so the index is checked against
// the known control ports and not just against the array's size.
float* Lv2Instance::controlAt (uint32_t index)
{
    for (const auto& entry : controlIndices)
        if (entry.second == index)
            return &controls[index];
    return nullptr;
}

std::string Lv2Instance::symbolAt (uint32_t index) const
{
    for (const auto& [symbol, i] : controlIndices)
        if (i == index)
            return symbol;
    return {};
}

void Lv2Instance::activate()
{
    lilv_instance_activate (instance);
    active = true;
}

void Lv2Instance::deactivate()
{
    lilv_instance_deactivate (instance);
    active = false;
}

// Input beyond the host's longest block is cut off, not split. The returned signal is overwritten
// by the next call.
const StereoSignal& Lv2Instance::run (const StereoSignal& input)
{
    const int length = std::min (input.length(), host.getMaxBlockLength());
    for (int c = 0; c < 2; ++c)
        std::copy_n (input.channels[c].begin(), length, audioIn[(size_t) c].begin());

    // An empty input sequence, and the whole output buffer offered as a chunk, every block.
    auto* sequenceIn = reinterpret_cast<LV2_Atom_Sequence*> (atomIn.data());
    auto* sequenceOut = reinterpret_cast<LV2_Atom_Sequence*> (atomOut.data());
    // A size that covers only the sequence's body header means there are no events. Both headers
    // are written anew for each block because the plug-in replaces the output's with its own: the
    // chunk offers 65536 - 8 = 65528 bytes after the atom header.
    sequenceIn->atom = { (uint32_t) sizeof (LV2_Atom_Sequence_Body), host.map (LV2_ATOM__Sequence) };
    sequenceIn->body = { 0, 0 };
    sequenceOut->atom = { (uint32_t) (atomCapacity - sizeof (LV2_Atom)), host.map (LV2_ATOM__Chunk) };

    lilv_instance_run (instance, (uint32_t) length);

    for (int c = 0; c < 2; ++c)
        output.channels[c].assign (audioOut[(size_t) c].begin(), audioOut[(size_t) c].begin() + length);
    return output;
}

// All blocks have the same length, so the total is rounded up to whole blocks: with a bound of
// 4096, asking for 5000 samples runs two blocks, 8192 samples. Zero runs none.
void Lv2Instance::runSilence (int numSamples)
{
    StereoSignal silence;
    for (auto& channel : silence.channels)
        channel.assign ((size_t) std::min (numSamples, host.getMaxBlockLength()), 0.0f);
    for (int done = 0; done < numSamples; done += silence.length())
        run (silence);
}

// Calls the plug-in's state interface directly, without lilv's state object, so control ports are
// not included. A plug-in without that interface gives an empty map.
std::map<std::string, std::string> Lv2Instance::savePluginProperties()
{
    struct Store
    {
        static LV2_State_Status store (LV2_State_Handle handle, uint32_t key, const void* value, size_t size,
                                       uint32_t type, uint32_t)
        {
            auto& self = *static_cast<Store*> (handle);
            // The bytes are copied inside the callback, since LV2 lets the plug-in release the
            // value once the store call returns.
            std::string bytes (static_cast<const char*> (value), size);
            // The size of an LV2 string counts its terminating zero, so "abc" arrives as 4 bytes
            // and is kept as 3.
            if (type == self.host.map (LV2_ATOM__String) && ! bytes.empty() && bytes.back() == '\0')
                bytes.pop_back();
            self.properties[self.host.unmap (key)] = bytes;
            return LV2_STATE_SUCCESS;
        }

        Lv2Host& host;
        std::map<std::string, std::string> properties;
    };

    Store store { host, {} };
    const auto* state = static_cast<const LV2_State_Interface*> (lilv_instance_get_extension_data (instance, LV2_STATE__interface));
    if (state != nullptr)
        state->save (lilv_instance_get_handle (instance), Store::store, &store, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE,
                     host.getFeatures());
    return store.properties;
}

// lilv calls this for the ports while it builds a state. The pointer leads straight into controls,
// and nullptr says there is no value for that symbol.
const void* Lv2Instance::getPortValue (const char* symbol, void* self, uint32_t* size, uint32_t* type)
{
    auto& instance = *static_cast<Lv2Instance*> (self);
    if (! instance.hasControl (symbol))
        return nullptr;
    *size = sizeof (float);
    *type = instance.host.map (LV2_ATOM__Float);
    return &instance.control (symbol);
}

// Takes a value only if it is an LV2 float for a control port that exists; anything else leaves
// the port as it was.
void Lv2Instance::setPortValue (const char* symbol, void* self, const void* value, uint32_t size, uint32_t type)
{
    auto& instance = *static_cast<Lv2Instance*> (self);
    if (instance.hasControl (symbol) && size == sizeof (float) && type == instance.host.map (LV2_ATOM__Float))
        std::memcpy (&instance.control (symbol), value, sizeof (float));
}

LilvState* Lv2Instance::saveState()
{
    return lilv_state_new_from_instance (&plugin, instance, host.getMap(), nullptr, nullptr, nullptr, nullptr,
                                         getPortValue, this, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE,
                                         host.getFeatures());
}

// Port values go into the host's buffers through setPortValue, and the properties go to the
// plug-in itself. The plug-in sees the ports only at the next run, so run a block before comparing
// the two.
void Lv2Instance::restoreState (const LilvState& state)
{
    lilv_state_restore (&state, instance, setPortValue, this, 0, host.getFeatures());
}
