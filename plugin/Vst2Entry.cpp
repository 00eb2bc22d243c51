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

    The entry also deletes the editor itself, so that closing one instance's editor touches no other
    instance's pop-ups: see deleteEditorAtOnce.
*/

// The client dismisses every menu of the process whenever it deletes an editor, or would: on
// opening one, on its own closing and on the deletion of the plug-in (even with no editor). The
// menus may be another instance's, which their user is still working in. Each editor dismisses
// the menus it opened itself as it goes (MirkSeqAudioProcessorEditor's destructor), so the
// client's call is made to do nothing: PopupMenu::dismissAllActiveMenus() in the client's code
// reads PopupMenu::Options(), a value thrown away. (The framework's own header is read before, so
// that its declaration keeps its name, read as the client reads it, with the window system's
// own headers.)
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_core/system/juce_TargetPlatform.h>
#include <juce_audio_plugin_client/utility/juce_IncludeSystemHeaders.h>
#include <juce_core/juce_core.h>
#include <juce_gui_basics/juce_gui_basics.h>
#define dismissAllActiveMenus() Options()

#define VSTPluginMain juceVstPluginMain

#if defined(_WIN32)
// The client marks its entry for export; under the new name it must stay internal.
#define dllexport noinline
#endif

#include <juce_audio_plugin_client/VST/juce_VST_Wrapper.cpp>

#undef dismissAllActiveMenus

#if defined(_WIN32)
#undef dllexport
#define VURE_VST2_ENTRY extern "C" __declspec(dllexport)
#else
#define VURE_VST2_ENTRY extern "C" __attribute__ ((visibility ("default")))
#endif

#undef VSTPluginMain

#include "core/PendingEditNotice.h"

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

    //==============================================================================
    /*  Two members the client keeps to itself: the component that holds the editor in the host's
        window, and the callback the client calls the host through. The entry deletes the editor
        itself (see deleteEditorAtOnce) and needs both. An explicit instantiation may name private
        members (the language checks no access in its arguments); each key's friend function hands
        the member pointer out. */
    template <typename Key, typename Key::Member member>
    struct ClientMember
    {
        friend typename Key::Member memberOf (Key) { return member; }
    };

    struct EditorHolderKey
    {
        using Member = std::unique_ptr<JuceVSTWrapper::EditorCompWrapper> JuceVSTWrapper::*;
        friend Member memberOf (EditorHolderKey);
    };

    struct HostCallbackKey
    {
        using Member = Vst2::audioMasterCallback JuceVSTWrapper::*;
        friend Member memberOf (HostCallbackKey);
    };

    template struct ClientMember<EditorHolderKey, &JuceVSTWrapper::editorComp>;
    template struct ClientMember<HostCallbackKey, &JuceVSTWrapper::hostCallback>;

    JuceVSTWrapper& clientOf (Vst2::AEffect* effect)
    {
        return *static_cast<JuceVSTWrapper*> (effect->object);
    }

    /** What to do with a notice of an edit the processor still waits to send when its editor goes. */
    enum class PendingNotice
    {
        send, // the host closes the editor: it hears of the edit now
        drop  // the host deletes the plug-in: it no longer asks
    };

    /** Deletes the instance's editor, and with it every pop-up it opened, within the call: on the
        host's closing of the editor (effEditClose), its opening of a new one (effEditOpen, while
        one is open or was only sized) and its deletion of the plug-in (effClose).

        The client's own deletion is not used. It dismisses every menu of the process and ends the
        modal state of whatever component is modal in front, another instance's lane menu or
        question too (which would be cancelled); and while any component is modal it defers the
        deletion to its next timer, which comes after the host has destroyed the window the editor
        lives in: the deletion then acts on a window that is gone, and on Linux the X error ends
        the host. Here only this editor goes, at once. Its dialogs, its lane menu and its choosers
        are its own components and go with it; its menus, which are windows of their own, it
        dismisses as it goes (MirkSeqAudioProcessorEditor's destructor). Another instance's
        pop-ups stay open and keep working. (The client's own handlers, which still run for the
        opening and the deletion, find no editor left to delete, and their dismissal of every
        menu is made to do nothing where the client is compiled, above.)

        An edit made just before the close is still waiting for its notice to the host (edits in
        quick succession share one): on a close the host hears of it now, as a host that deletes
        the plug-in right after closing its editor would never hear of it otherwise. */
    void deleteEditorAtOnce (Vst2::AEffect* effect, PendingNotice pendingNotice)
    {
#if JUCE_LINUX || JUCE_BSD
        // As in the client's own handlers: the host's thread is the message thread for the call.
        SharedResourcePointer<HostDrivenEventLoop> hostDrivenEventLoop;
#else
        const MessageManagerLock mmLock;
#endif

        auto& client = clientOf (effect);
        auto& holder = client.*memberOf (EditorHolderKey {});

        if (holder == nullptr)
            return;

        auto owesNotice = false;

        {
            const ScopedValueSetter<bool> deleting (recursionCheck, true, false);
            holder->detachHostWindow();

            if (auto* editor = holder->getEditorComp())
            {
                owesNotice = takePendingEditNotice (editor->processor);

                editor->processor.editorBeingDeleted (editor);
            }

            holder = nullptr;
        }

        if (owesNotice && pendingNotice == PendingNotice::send)
            if (const auto host = client.*memberOf (HostCallbackKey {}))
                host (effect, Vst2::audioMasterUpdateDisplay, 0, 0, nullptr, 0);
    }

    bool canDeleteEditorOnThisThread()
    {
#if JUCE_LINUX || JUCE_BSD
        return true; // the call makes the host's thread the message thread
#else
        return MessageManager::getInstance()->isThisTheMessageThread();
#endif
    }

    Vst2::VstIntPtr dispatcher (Vst2::AEffect* effect, Vst2::VstInt32 opcode, Vst2::VstInt32 index, Vst2::VstIntPtr value, void* ptr, float opt)
    {
        switch (opcode)
        {
            case Vst2::effEditOpen:
            {
                // An editor still open is closed before the new one is made, and one the host
                // only asked the size of goes too: the client would delete either its own way.
                // Left with none, the client only makes the new one.
                deleteEditorAtOnce (effect, PendingNotice::send);
                break;
            }

            case Vst2::effEditClose:
                // The client never sees it: it would delete the editor its own way. (An editor the
                // host only asked the size of, and never opened, goes too.)
                deleteEditorAtOnce (effect, PendingNotice::send);
                return 0;

            case Vst2::effClose:
                // A host that deletes the plug-in with its editor open, or with one it only asked
                // the size of: the editor goes first, as on a close. (On Windows only on the
                // message thread, as the client does it; from another thread the client deletes
                // it with the plug-in.)
                if (canDeleteEditorOnThisThread())
                    deleteEditorAtOnce (effect, PendingNotice::drop);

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
