#pragma once

#include "core/StateTestSupport.h"
#include "editor/ScaleFile.h"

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

    inline juce::MemoryBlock bytesOf (const juce::File& file)
    {
        juce::MemoryBlock data;
        file.loadFileAsData (data);
        return data;
    }

    inline juce::File fixture (const juce::String& relativePath)
    {
        return juce::File (VURE_FIXTURE_DIR).getChildFile (relativePath);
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
}
