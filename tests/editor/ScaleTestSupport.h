#pragma once

#include "PresetTestSupport.h"
#include "harness/TestFolders.h"

#include "editor/ScaleFile.h"
#include "editor/BottomPanel.h"
#include "editor/MainPanel.h"
#include "editor/ScalePanel.h"

#include <cstdlib>

/** What the scale section's tests share. */
namespace ScaleTest
{
    /** Gives one test a home of its own: HOME, the documents folder (XDG_DOCUMENTS_DIR, both in the
        environment and in the user-dirs file the framework reads), the settings folder and TMPDIR
        all point into a fresh folder, and are put back when the test ends. Construct it before any
        processor, whose settings take their default folders at construction. */
    class ScopedUserFolders
    {
    public:
        ScopedUserFolders()
        {
#if ! JUCE_WINDOWS
            for (const auto* name : { "HOME", "XDG_DOCUMENTS_DIR", "XDG_CONFIG_HOME", "TMPDIR" })
                saved.emplace_back (name, std::getenv (name) != nullptr ? std::optional<std::string> (std::getenv (name)) : std::nullopt);

            home.getChildFile (".config").createDirectory();
            documents.createDirectory();
            temporary.createDirectory();

            // A documents folder with a name of its own, so a test sees that it is followed.
            home.getChildFile (".config/user-dirs.dirs")
                .replaceWithText ("XDG_DOCUMENTS_DIR=\"$HOME/My Documents\"\n", false, false, "\n");

            setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
            setenv ("XDG_DOCUMENTS_DIR", documents.getFullPathName().toRawUTF8(), 1);
            setenv ("XDG_CONFIG_HOME", home.getChildFile (".config").getFullPathName().toRawUTF8(), 1);
            setenv ("TMPDIR", temporary.getFullPathName().toRawUTF8(), 1);
#endif
        }

        ~ScopedUserFolders()
        {
#if ! JUCE_WINDOWS
            for (const auto& [name, value] : saved)
            {
                if (value.has_value())
                    setenv (name.c_str(), value->c_str(), 1);
                else
                    unsetenv (name.c_str());
            }
#endif
        }

        /** The user scale folder a fresh install uses (not created). */
        juce::File defaultScaleFolder() const { return documents.getChildFile ("Varnex Vure/User Scale Folder"); }

        StateTest::ScratchFolder scratch;
        juce::File home = scratch.folder.getChildFile ("home");
        juce::File documents = home.getChildFile ("My Documents");
        juce::File temporary = home.getChildFile ("tmp");

    private:
        std::vector<std::pair<std::string, std::optional<std::string>>> saved;

        JUCE_DECLARE_NON_COPYABLE (ScopedUserFolders)
    };

    using PresetTest::bytesOf;

    // Scale numbers of the built-in table, and the flags of the scale boxes.
    constexpr int chromatic = 0, major = 1, minor = 2;

    inline const char* const majorFlags = "1 1 1 1 1 1 1 | 0 0 0 0 0";
    inline const char* const allFlags = "1 1 1 1 1 1 1 | 1 1 1 1 1";

    inline juce::File fixture (const juce::String& relativePath)
    {
        return TestFolders::fixtures().getChildFile (relativePath);
    }

    /** Offsets as "0 2 4", for readable comparisons. */
    inline juce::String text (const std::vector<int>& offsets)
    {
        juce::StringArray parts;

        for (auto o : offsets)
            parts.add (juce::String (o));

        return parts.joinIntoString (" ");
    }

    /** Writes a scale file holding exactly the given attributes, in the given order. */
    inline juce::File writeScaleFile (const juce::File& file, std::initializer_list<std::pair<const char*, const char*>> attributes,
                                      const char* tag = "Preset")
    {
        juce::XmlElement element (tag);

        for (const auto& [name, value] : attributes)
            element.setAttribute (name, value);

        EXPECT_TRUE (ScaleFile::write (element, file));
        return file;
    }

    /** Holds the user folders, so that they are in place before the processor of a rig is made. */
    struct WithUserFolders
    {
        ScopedUserFolders folders;
    };

    /** A processor in the host harness, its editor with the platform stand-ins of the preset tests,
        and the scale section in the editor's bottom panel. Menus the section shows are recorded;
        the test answers them. */
    struct ScaleRig : WithUserFolders,
                      PresetTest::PresetEditor
    {
        ScaleRig()
        {
            host.prepare (44100.0, 512);

            // The editor builds its bottom panel a moment after it opened.
            const auto bottomPanelShown = TestEnvironment::pumpMessagesUntil ([this] {
                auto* mainPanel = editor().getMainPanel();
                return mainPanel != nullptr && mainPanel->getBottomPanel() != nullptr;
            });
            EXPECT_TRUE (bottomPanelShown);
            bottomPanel = editor().getMainPanel()->getBottomPanel();
            scalePanel = &bottomPanel->scalePanel;

            panel().menuLauncher = [this] (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options,
                                           std::function<void (int)> onResult) {
                menus.push_back ({ menu, options, std::move (onResult) });
            };
        }

        /** Takes the section out of the editor, as if it were not in one. */
        void takeOutOfEditor() { bottomPanel->removeChildComponent (scalePanel); }

        ScaleType1Panel& panel() { return scalePanel->type1Panel; }
        juce::ValueTree scaleTree() { return p().mainTree.getChildWithName ("scaletree"); }

        /** Lets ScaleData rebuild after a flag change and the next audio block take its lists. Past
            the usual time, the wait goes on until the timers have run: a loaded machine may run
            them late. */
        void letScaleSettle()
        {
            TestEnvironment::pumpMessages (60);
            EXPECT_TRUE (TestEnvironment::pumpMessagesUntil ([this] { return ! scaleRebuildPending(); }));
            host.processBlock (64);
        }

        /** Waits for the section's start-up step (user scales, edit mode, keys and name). */
        void letSectionStart()
        {
            TestEnvironment::pumpMessages (450);
            EXPECT_TRUE (TestEnvironment::pumpMessagesUntil ([this] {
                return ! panel().isTimerRunning (0) && ! panel().isTimerRunning (1) && ! scaleRebuildPending();
            }));
        }

        bool scaleRebuildPending() { return p().globalData.scaleData.isTimerRunning (ScaleData::rebuildTimerId); }

        /** Runs the section's timer now, as its expiry would. */
        void fire (int timerId) { panel().timerCallback (timerId); }

        /** The flags as "Z_e1 .. Z_e7 | Z_f1 .. Z_f5", each 1, 0 or - (missing). */
        juce::String flags()
        {
            juce::String text;

            for (int slot = 0; slot < 12; ++slot)
            {
                const auto value = scaleTree().getProperty (ScaleFile::flagIdOfSlot (slot));
                text << (slot == 7 ? " | " : (slot > 0 ? " " : "")) << (value.isVoid() ? juce::String ("-") : value.toString());
            }

            return text;
        }

        /** The lit keys in pitch-class order, as note names. */
        juce::String litKeys()
        {
            juce::StringArray names;

            for (auto& key : panel().noteButtons)
                if (key.getToggleState())
                    names.add (key.getButtonText());

            return names.joinIntoString (" ");
        }

        void setRoot (const juce::var& comboId) { p().mainTree.setProperty ("Z_d", comboId, nullptr); }

        /** Answers the last menu shown (0: dismissed) and forgets it. */
        void answerMenu (int result)
        {
            ASSERT_FALSE (menus.empty()) << "no menu is open";
            auto shown = std::move (menus.back());
            menus.pop_back();
            shown.onResult (result);
        }

        juce::String lastMenu() { return menus.empty() ? juce::String ("(none)") : PresetTest::describe (menus.back().menu); }

        juce::File scaleFolder() { return folders.defaultScaleFolder(); }

        struct ShownMenu
        {
            juce::PopupMenu menu;
            juce::PopupMenu::Options options;
            std::function<void (int)> onResult;
        };

        BottomPanel* bottomPanel = nullptr;
        ScalePanel* scalePanel = nullptr;
        std::vector<ShownMenu> menus;
    };
}
