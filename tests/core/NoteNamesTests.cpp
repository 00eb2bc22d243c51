// Note names as the host in use numbers its octaves.

#include "core/HostIdentity.h"
#include "core/NoteDispHandler.h"

#include <gtest/gtest.h>

TEST (NoteNames, NumberOctavesAsTheHostDoes)
{
    using Host = juce::PluginHostType;
    struct Case
    {
        Host::HostType host;
        std::vector<std::pair<int, const char*>> names;
    };
    const Case cases[] = {
        { Host::UnknownHost, { { 0, "-C2" }, { 11, "-B2" }, { 12, "-C1" }, { 14, "-D1" }, { 23, "-B1" }, { 24, "C0" }, { 60, "C3" }, { 69, "A3" }, { 127, "G8" } } },
        { Host::SteinbergCubase10, { { 0, "-C2" }, { 60, "C3" } } },
        { Host::AvidProTools, { { 0, "-C1" }, { 11, "-B1" }, { 12, "C0" }, { 60, "C4" }, { 127, "G9" } } },
        { Host::Reaper, { { 0, "-C1" }, { 61, "C#4" }, { 127, "G9" } } },
        { Host::CakewalkSonar8, { { 0, "C0" }, { 60, "C5" }, { 119, "B9" }, { 120, "C10" }, { 127, "G10" } } },
        { Host::CakewalkSonarGeneric, { { 60, "C5" } } },
        { Host::CakewalkByBandlab, { { 60, "C5" } } },
        { Host::FruityLoops, { { 0, "C0" }, { 70, "A#5" }, { 127, "G10" } } },
    };

    for (const auto& c : cases)
    {
        // The handler is created inside the override's scope, so its names follow this case's
        // host. The previous case's pointer has already been destroyed, so the shared instance is
        // built again for each host.
        const HostIdentity::ScopedOverride as (c.host);
        const juce::SharedResourcePointer<NoteDispHandler> handler;

        for (const auto& [note, name] : c.names)
            EXPECT_EQ (handler->names[note], name) << "host " << (int) c.host << ", note " << note;

        // These checks run on every name, not only the listed ones. Names use sharps only, with no
        // flats and no spaces. A minus sign may appear only as the first character. An octave
        // number longer than one digit never starts with 0; for example, "C10" passes.
        for (const auto& text : handler->names)
        {
            EXPECT_FALSE (text.containsChar ('b')) << text;
            EXPECT_FALSE (text.containsChar (' ')) << text;
            EXPECT_EQ (text.lastIndexOfChar ('-'), text.startsWithChar ('-') ? 0 : -1) << text;
            EXPECT_FALSE (text.trimCharactersAtStart ("-").substring (1).trimCharactersAtStart ("#").startsWithChar ('0')
                          && text.length() > 3)
                << text;
        }
    }
}

TEST (NoteNames, OneInstanceSharedWhileHeld)
{
    const HostIdentity::ScopedOverride asReaper (juce::PluginHostType::Reaper);
    // While `first` still holds the instance, `second` must get the same object. That object still
    // numbers octaves as Reaper does, so note 60 reads "C4".
    auto first = std::make_unique<juce::SharedResourcePointer<NoteDispHandler>>();
    const juce::SharedResourcePointer<NoteDispHandler> second;
    EXPECT_EQ (&first->get(), &second.get());
    EXPECT_EQ (second->names[60], "C4");
}
