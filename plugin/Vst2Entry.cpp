/*  The VST2 entry of the plug-in.

    JUCE's VST2 client is compiled here instead of from its module file, so that the entry the host
    calls can put one thing right: for a MIDI effect the client declares two audio inputs and two
    outputs, whatever the buses say. Varnex Vure has no input bus, and a host that believes the
    client offers it a stereo input it never reads, wires one up. Hosts must see what the
    processor declares: no input, one stereo output.

    The client's own entry is renamed and kept out of the library's exports; VSTPluginMain below is
    the only symbol the library exports. (The client's legacy alias "main" calls the renamed entry
    and is not exported either, so no host can reach the uncorrected answer.)
*/

#define VSTPluginMain juceVstPluginMain

#if defined(_WIN32)
// The client marks its entry for export; under the new name it must stay internal.
#define dllexport noinline
#endif

#include <juce_audio_plugin_client/VST/juce_VST_Wrapper.cpp>

#if defined(_WIN32)
#undef dllexport
#define VURE_VST2_ENTRY extern "C" __declspec(dllexport)
#else
#define VURE_VST2_ENTRY extern "C" __attribute__ ((visibility ("default")))
#endif

#undef VSTPluginMain

VURE_VST2_ENTRY Vst2::AEffect* VSTPluginMain (Vst2::audioMasterCallback audioMaster);

VURE_VST2_ENTRY Vst2::AEffect* VSTPluginMain (Vst2::audioMasterCallback audioMaster)
{
    auto* effect = juceVstPluginMain (audioMaster);

    if (effect != nullptr)
    {
        // The client reads host inputs only for the processor's input channels (there are none),
        // so a host that passes no input buffers is served correctly.
        effect->numInputs = 0;
    }

    return effect;
}
