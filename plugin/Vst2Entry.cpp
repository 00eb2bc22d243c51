/*  The VST2 entry of the plug-in.

    JUCE's VST2 client is compiled here instead of from its module file, so that the entry the host
    calls can put one thing right: for a MIDI effect the client declares two audio inputs and two
    outputs, whatever the buses say. Varnex Vure has no input bus, and a host that believes the
    client offers it a stereo input it never reads, wires one up. Hosts must see what the
    processor declares: no input, one stereo output.

    The client's own entry is renamed and kept out of the library's exports; VSTPluginMain below is
    the only symbol the library exports. (The client's legacy alias "main" calls the renamed entry
    and is not exported either, so no host can reach the uncorrected answer.)

    A state the host sets (effSetChunk) is the host's own, and so are the parameter values in it:
    the client would report each one back to the host as the user's automation, and hosts take that
    for an edit (the project opens marked modified, with an undo step nobody made). The entry
    therefore stands between the client and the host's callback and holds those reports back on
    the thread that applies the host's state, for as long as it does.

    The entry also puts the host's closing of the editor right: see deleteEditorAtOnce.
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

#include <mutex>
#include <set>

namespace
{
    /** The host's callback. A host has one for all the instances it makes (it tells them apart by
        their AEffect); should another caller of the entry bring a different one, its instances are
        given theirs directly. */
    std::atomic<Vst2::audioMasterCallback> hostCallback { nullptr };

    /** How many of the host's state loads this thread is inside. */
    thread_local int hostStateLoadsOnThisThread = 0;

    /** The client's dispatcher, the same function for every instance. */
    std::atomic<Vst2::AEffectDispatcherProc> clientDispatcher { nullptr };

    Vst2::VstIntPtr answerClient (Vst2::AEffect* effect, int opcode, int index, Vst2::VstIntPtr value, void* ptr, float opt)
    {
        if (opcode == Vst2::audioMasterAutomate && hostStateLoadsOnThisThread > 0)
            return 0;

        const auto host = hostCallback.load();
        return host != nullptr ? host (effect, opcode, index, value, ptr, opt) : 0;
    }

    std::mutex openEditorsLock;
    std::set<Vst2::AEffect*> openEditors;

    bool isEditorOpen (Vst2::AEffect* effect)
    {
        const std::scoped_lock lock (openEditorsLock);
        return openEditors.count (effect) > 0;
    }

    /** True when the set changed. */
    bool setEditorOpen (Vst2::AEffect* effect, bool open)
    {
        const std::scoped_lock lock (openEditorsLock);

        if (open)
            return openEditors.insert (effect).second;

        return openEditors.erase (effect) > 0;
    }

    /** Passes on a request that deletes the open editor (effEditClose; effEditOpen while one is
        open), so that the client deletes it within the call.

        The client defers deleting the editor while any component of the process is modal (a lane
        menu, a question, a dialog or chooser, also another instance's) until its next timer, which
        comes after the host has destroyed the window the editor lives in: the deletion then acts
        on a window that is gone, and on Linux the X error ends the host. The client itself only
        ends the modal state of the foremost of them; here every menu is dismissed and every modal
        state ended first, so nothing defers the deletion, and each pop-up the editor owns goes
        with it. */
    Vst2::VstIntPtr deleteEditorAtOnce (Vst2::AEffect* effect, Vst2::VstInt32 opcode, Vst2::VstInt32 index, Vst2::VstIntPtr value,
                                        void* ptr, float opt)
    {
#if JUCE_LINUX || JUCE_BSD
        // As in the client's own handlers: the host's thread is the message thread for the call.
        SharedResourcePointer<HostDrivenEventLoop> hostDrivenEventLoop;
#endif

        if (MessageManager::getInstance()->isThisTheMessageThread())
        {
            PopupMenu::dismissAllActiveMenus();
            ModalComponentManager::getInstance()->cancelAllModalComponents();
        }

        return clientDispatcher.load() (effect, opcode, index, value, ptr, opt);
    }

    Vst2::VstIntPtr dispatcher (Vst2::AEffect* effect, Vst2::VstInt32 opcode, Vst2::VstInt32 index, Vst2::VstIntPtr value, void* ptr, float opt)
    {
        switch (opcode)
        {
            case Vst2::effEditOpen:
            {
                // An editor still open is deleted before the new one is made.
                const auto opened = isEditorOpen (effect) ? deleteEditorAtOnce (effect, opcode, index, value, ptr, opt)
                                                          : clientDispatcher.load() (effect, opcode, index, value, ptr, opt);
                setEditorOpen (effect, opened != 0);
                return opened;
            }

            case Vst2::effEditClose:
                // Only for an editor that is open: the modal states ended are the whole process's.
                if (setEditorOpen (effect, false))
                    return deleteEditorAtOnce (effect, opcode, index, value, ptr, opt);

                break;

            case Vst2::effClose:
                setEditorOpen (effect, false);
                break;

            case Vst2::effSetChunk:
            {
                ++hostStateLoadsOnThisThread;
                const auto result = clientDispatcher.load() (effect, opcode, index, value, ptr, opt);
                --hostStateLoadsOnThisThread;
                return result;
            }

            default:
                break;
        }

        return clientDispatcher.load() (effect, opcode, index, value, ptr, opt);
    }
}

VURE_VST2_ENTRY Vst2::AEffect* VSTPluginMain (Vst2::audioMasterCallback audioMaster);

VURE_VST2_ENTRY Vst2::AEffect* VSTPluginMain (Vst2::audioMasterCallback audioMaster)
{
    if (audioMaster == nullptr)
        return nullptr;

    auto expected = Vst2::audioMasterCallback { nullptr };
    hostCallback.compare_exchange_strong (expected, audioMaster);
    const auto throughEntry = hostCallback.load() == audioMaster;

    auto* effect = juceVstPluginMain (throughEntry ? &answerClient : audioMaster);

    if (effect != nullptr)
    {
        // The client reads host inputs only for the processor's input channels (there are none),
        // so a host that passes no input buffers is served correctly.
        effect->numInputs = 0;

        clientDispatcher = effect->dispatcher;
        effect->dispatcher = dispatcher;
    }

    return effect;
}
