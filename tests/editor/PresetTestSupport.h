#pragma once

#include "core/StateTestSupport.h"
#include "editor/MirkSeqAudioProcessorEditor.h"

#include <vector>

/** Stand-ins for the platform's choosers, file browser and dialogs, and an editor wired to them. */
namespace PresetTest
{
    inline juce::MemoryBlock bytesOf (const juce::File& file)
    {
        juce::MemoryBlock data;
        file.loadFileAsData (data);
        return data;
    }

    /** A menu as text: "id:text" per item, "*" after a ticked one, "-" before a disabled one, and
        sub-menus as "name{...}". */
    inline juce::String describe (const juce::PopupMenu& menu)
    {
        juce::StringArray parts;

        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            juce::String text = item.isEnabled ? "" : "-";

            if (item.subMenu != nullptr)
                text << item.text << "{" << describe (*item.subMenu) << "}";
            else
                text << item.itemID << ":" << item.text << (item.isTicked ? "*" : "");

            parts.add (text);
        }

        return parts.joinIntoString (" ");
    }

    /** Records every request; the test plays the user by calling choose. */
    struct FakeFileChooser : PlatformSeams::FileChooserLauncher
    {
        void launch (const PlatformSeams::ChooserRequest& request, PlatformSeams::ChooserHandler handler) override
        {
            requests.push_back (request);
            pending = std::move (handler);
        }

        /** Hands the pending request its answer (juce::File() = dismissed). */
        void choose (const juce::File& file)
        {
            ASSERT_NE (pending, nullptr) << "no chooser is open";
            auto handler = std::move (pending);
            pending = nullptr;
            handler (file);
        }

        std::vector<PlatformSeams::ChooserRequest> requests;
        PlatformSeams::ChooserHandler pending;
    };

    struct RecordingFolderOpener : PlatformSeams::FolderOpener
    {
        bool openFolder (const juce::File& folder) override
        {
            opened.add (folder);
            return true;
        }

        juce::Array<juce::File> opened;
    };

    /** Answers questions and name requests at once, as scripted, and records them; messages are
        recorded and closed at once. A name dialog that comes back while the answer to the last one
        is handled (after a message that said why the name was not taken) is left unanswered, as a
        user would cancel it. */
    struct ScriptedDialogs
    {
        bool confirmAnswer = false;
        juce::StringArray questions;
        juce::StringArray namesShown;
        std::vector<PlatformSeams::NameRequest> nameRequests;
        juce::String nameToType;
        bool answeringName = false;
        juce::StringArray titles;
        juce::StringArray messages;
    };

    /** A processor in the host harness with its editor, whose preset folder is "Presets" in a
        scratch folder (not created). */
    struct PresetEditor
    {
        PresetEditor()
        {
            p().presetFolder = presetFolder.getFullPathName();
            editorHolder.reset (dynamic_cast<MirkSeqAudioProcessorEditor*> (p().createEditorIfNeeded()));

            auto chooserHolder = std::make_unique<FakeFileChooser>();
            chooser = chooserHolder.get();
            editor().platformServices.fileChooser = std::move (chooserHolder);

            auto openerHolder = std::make_unique<RecordingFolderOpener>();
            opener = openerHolder.get();
            editor().platformServices.folderOpener = std::move (openerHolder);

            editor().platformServices.confirm = [this] (const juce::String&, const juce::String& message,
                                                        const juce::String&, std::function<void (bool)> onAnswer) {
                dialogs.questions.add (message);
                onAnswer (dialogs.confirmAnswer);
            };

            editor().platformServices.askForName = [this] (const PlatformSeams::NameRequest& request,
                                                           std::function<void (const juce::String&)> onName) {
                dialogs.namesShown.add (request.currentName);
                dialogs.nameRequests.push_back (request);

                if (dialogs.answeringName)
                    return;

                const juce::ScopedValueSetter<bool> answering (dialogs.answeringName, true);
                onName (dialogs.nameToType);
            };

            editor().platformServices.tell = [this] (const juce::String& title, const juce::String& message, std::function<void()> onClosed) {
                dialogs.titles.add (title);
                dialogs.messages.add (message);

                if (onClosed != nullptr)
                    onClosed();
            };
        }

        ~PresetEditor() { host.closeEditor (editorHolder); }

        MirkSeqAudioProcessor& p() { return host.processor(); }
        MirkSeqAudioProcessorEditor& editor() { return *editorHolder; }

        /** A marker in the main tree that a state carries: a velocity step's value. */
        void setMarker (double value) { p().mainTree.setProperty ("F_c3", value, nullptr); }
        double marker() { return (double) p().mainTree.getProperty ("F_c3", -1.0); }

        /** Writes a preset file holding the marker, then sets the live marker back to what it was. */
        juce::File writePreset (const juce::File& file, double markerValue, const juce::String& storedName = {})
        {
            const auto live = marker();
            setMarker (markerValue);
            EXPECT_TRUE (p().writeStateFile (file, storedName.isEmpty() ? file.getFileNameWithoutExtension() : storedName));
            setMarker (live);
            return file;
        }

        /** "Bass" in the preset folder (marker 0.25) loaded as the current preset, then edited
            (marker 0.5). */
        juce::File loadEditedBass()
        {
            const auto bass = writePreset (presetFolder.getChildFile ("Bass.davedade"), 0.25);
            editor().loadPresetFile (bass);
            setMarker (0.5);
            return bass;
        }

        /** The marker a preset file holds (-1 when it has none or is not a state). */
        static double markerIn (const juce::File& file)
        {
            const auto element = StateXml::readFile (file);

            if (element == nullptr)
                return -1.0;

            const auto* tree = StateXml::findChild (*element, "maintree");
            return tree != nullptr ? tree->getDoubleAttribute ("F_c3", -1.0) : -1.0;
        }

        static juce::String storedNameIn (const juce::File& file)
        {
            const auto element = StateXml::readFile (file);
            return element != nullptr ? element->getStringAttribute ("pname") : juce::String();
        }

        /** The current preset as the editor and the processor see it. */
        struct Current
        {
            juce::String path, folder, name;
            double marker;

            bool operator== (const Current& o) const
            {
                return path == o.path && folder == o.folder && name == o.name && marker == o.marker;
            }
        };

        Current current() { return { p().currentPresetPath, p().currentPresetFolder, p().getPresetName(), marker() }; }

        /** Every file and folder below the scratch folder, hidden ones included, as relative paths
            in one line. */
        juce::String filesBelowScratch()
        {
            juce::StringArray names;

            for (const auto& f : scratch.folder.findChildFiles (juce::File::findFilesAndDirectories, true, "*", juce::File::FollowSymlinks::no))
                names.add (f.getRelativePathFrom (scratch.folder));

            names.sort (false);
            return names.joinIntoString (" ");
        }

        StateTest::ScratchFolder scratch;
        juce::File presetFolder = scratch.folder.getChildFile ("Presets");
        HostHarness host;
        std::unique_ptr<MirkSeqAudioProcessorEditor> editorHolder;
        FakeFileChooser* chooser = nullptr;
        RecordingFolderOpener* opener = nullptr;
        ScriptedDialogs dialogs;
    };

    inline void PrintTo (const PresetEditor::Current& c, std::ostream* os)
    {
        *os << "{path \"" << c.path << "\", folder \"" << c.folder << "\", name \"" << c.name << "\", marker " << c.marker << "}";
    }
}
