/*  Long numbers in every form the plug-in reads from outside, through the real parts: the settings
    file, a preset's parameter values, main-tree and snapshot values, the state's version, and the
    texts a host hands over for a parameter.

    A number whose exponent has more digits than any double needs reads as one just beyond the
    double's range: an infinity or a zero with its sign, which the readers' callers bring into range
    or refuse. Exponents of 2^32 and a little more are among them: a reader that let the exponent's
    int wrap around would read them as small exponents, in range.
*/

#include "StateTestSupport.h"
#include "core/ValueConversion.h"

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>

using namespace StateTest;

namespace
{
    constexpr auto infinity = std::numeric_limits<double>::infinity();

    juce::String zeros (int n)
    {
        return juce::String::repeatedString ("0", n);
    }

    std::uint64_t storedBits (double value)
    {
        std::uint64_t bits;
        std::memcpy (&bits, &value, sizeof bits);
        return bits;
    }

    /** Equal to the bit, the sign of a zero included. */
    bool sameBits (double a, double b)
    {
        return storedBits (a) == storedBits (b);
    }

    /** A stored property's text and what it must come to. */
    struct PropertyCase
    {
        const char* id;
        juce::String text;
        double expected;
    };

    /** Every snapshot, with the given text for the ones it names. */
    juce::String snapMainWith (const juce::String& snapshots)
    {
        juce::String s ("<snapmain>");

        for (int i = 1; i <= 12; ++i)
            if (! snapshots.contains ("<snap" + juce::String (i) + " "))
                s << "<snap" << i << "/>";

        return s + snapshots + "</snapmain>";
    }

    /** The lane records a load left, for comparing two loads. */
    juce::String laneRecordsOf (MirkSeqAudioProcessor& p, const char* lanes)
    {
        juce::String text;

        for (const auto* lane = lanes; *lane != 0; ++lane)
        {
            p.globalData.visitLane (*lane, [&] (auto& record) {
                for (int pattern = 0; pattern < 12; ++pattern)
                {
                    text << *lane << pattern << " last " << record.lastStep[pattern].get() << " dir " << record.direction[pattern].get() << ":";

                    for (int step = 0; step < 16; ++step)
                        text << " " << juce::String ((double) record.stepValue[pattern][step].get(), 9) << "/"
                             << record.stepLock[pattern][step].get();

                    text << "\n";
                }
            });
        }

        return text;
    }
}

TEST (NumberTextForms, SettingsFileScaleFactors)
{
    // The window's scale factor is brought into 0.4 .. 8; a value that is not a number keeps 1.
    const auto expectedScale = [] (double reading) {
        return std::isnan (reading) ? 1.0f : juce::jlimit (0.4f, 8.0f, (float) reading);
    };

    struct Case
    {
        juce::String text;
        double reading;
    };
    const Case cases[] = {
        { "1555555555555555555555555E55555555555555555555554=5555555555.5", infinity },
        { "2e4294967296", infinity },
        { "-2e4294967296", -infinity },
        { "2e-4294967295", 0.0 },
        { "0.5e-99999999999", 0.0 },
        { "1" + zeros (1000), infinity },
        { "1" + zeros (30) + "e-30", 1.0 },
        { "3" + zeros (40) + "e-40", 3.0 },
        { "3.5e0000000000000000000000000000", 3.5 },
    };

    PluginSettingState probe;
    const auto file = probe.getSettingsFile();
    file.getParentDirectory().createDirectory();

    for (const auto& c : cases)
    {
        ASSERT_TRUE (file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n"
                                           "  <VALUE name=\"window_scalefactor\" val=\""
                                           + c.text + "\"/>\n</PROPERTIES>\n"));
        PluginSettingState settings;
        settings.loadSettings();
        EXPECT_EQ (settings.scaleFactor, expectedScale (c.reading)) << c.text.substring (0, 80);
    }

    file.deleteFile();
}

TEST (NumberTextForms, PresetParameterValues)
{
    // A stored parameter value that does not read as a finite number leaves the parameter at its
    // default; any other is brought into the parameter's range. Swing: -1 .. 1, default 0;
    // Master Clock: 0 .. 13 in steps, default 7 (1/16); Master Length: 0 .. 1, default 0.5.
    const PropertyCase cases[] = {
        { "A_f", "0.7E99999999999", 0.0f },
        { "A_f", "0.7E4294967296", 0.0f },
        { "A_f", "-0.7e4294967296", 0.0f },
        { "A_f", "0.7E-99999999999", 0.0f },
        { "A_f", "-0.7e-4294967295", 0.0f },
        { "A_f", "7" + zeros (600), 0.0f },
        { "A_f", "75" + zeros (20) + "e-22", 0.75f },
        { "A_b", "1e4294967297", 7.0f },
        { "A_b", "3" + zeros (40) + "e-40", 3.0f },
        { "A_d", "0.25e4294967295", 0.5f },
        { "A_d", "25" + zeros (500) + "e-502", 0.25f },
    };

    ScratchFolder scratch;

    for (const auto& c : cases)
    {
        // A whole preset file, read and loaded as the editor opens one.
        const auto preset = scratch.folder.getChildFile ("long.varnexpreset");
        ASSERT_TRUE (preset.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<DAVEDADE pluginVersion=\"1.0\" pname=\"long\">\n"
                                             "  <mainparams>\n    <PARAM id=\""
                                             + juce::String (c.id) + "\" value=\"" + c.text + "\"/>\n"
                                                                                              "  </mainparams>\n  <maintree Y_a=\"0\"/>\n</DAVEDADE>\n"));
        const auto element = StateXml::readFile (preset);
        ASSERT_NE (element, nullptr);

        HostHarness host;
        EXPECT_TRUE (host.processor().loadStateFromXml (element.get(), "long"));
        EXPECT_EQ (host.getParameter (c.id), (float) c.expected) << c.id << " " << c.text.substring (0, 80);
    }
}

TEST (NumberTextForms, MainTreeValues)
{
    // Stored values the engines read are brought into their ranges, one that does not read as a
    // finite number to the lowest: A_b 0 .. 13, A_d 0 .. 1, A_f -1 .. 1. A pattern index that
    // reads otherwise than by its leading digits, or out of 0 .. 11, is limited to the range.
    const PropertyCase cases[] = {
        { "A_d", "0.5e88888888888", 0.0 },
        { "A_d", "0.5e4294967296", 0.0 },
        { "A_f", "-1e99999999999", -1.0 },
        { "A_f", "0.5e-4294967295", 0.0 },
        { "A_b", "1e4294967297", 0.0 },
        { "A_b", "5" + zeros (2000) + "e-2000", 5.0 },
        { "Y_a", "1e4294967296", 11.0 },
        { "Y_a", "2e-99999999999", 0.0 },
    };

    for (const auto& c : cases)
    {
        HostHarness host;
        host.setState (blobOfText ("<DAVEDADE pluginVersion=\"1.0\" pname=\"t\"><mainparams/><maintree " + juce::String (c.id) + "=\"" + c.text
                                   + "\">" + snapMainWith ({}) + "</maintree></DAVEDADE>"));

        const auto& tree = host.processor().mainTree;
        EXPECT_EQ (ValueConversion::readDouble (tree.getProperty (c.id)), c.expected) << c.id << " " << c.text.substring (0, 80);

        if (juce::String (c.id) == "Y_a")
        {
            EXPECT_EQ (host.processor().globalData.currentPattern.get(), (int) c.expected) << c.text;
        }
    }
}

TEST (NumberTextForms, CachedTreeValues)
{
    // The parameter tree's "seqmain" and the main tree's "scaletree" are cached as floats: from a
    // loaded state, as the reader reads their text.
    struct Case
    {
        juce::String text;
        float expected;
    };
    const Case cases[] = {
        { "1e4294967296", std::numeric_limits<float>::infinity() },
        { "-2e99999999999", -std::numeric_limits<float>::infinity() },
        { "3e-4294967295", 0.0f },
        { "0.75", 0.75f },
    };

    for (const auto& c : cases)
    {
        HostHarness host;
        host.setState (blobOfText ("<DAVEDADE pluginVersion=\"1.0\" pname=\"c\"><mainparams seqmain=\"" + c.text + "\"/><maintree scaletree=\""
                                   + c.text + "\">" + snapMainWith ({}) + "</maintree></DAVEDADE>"));
        TestEnvironment::pumpMessages (20);

        EXPECT_EQ (host.processor().globalData.seqmainValue.get(), c.expected) << c.text;
        EXPECT_EQ (host.processor().globalData.scaleData.scaleTreeValue.get(), c.expected) << c.text;
    }
}

TEST (NumberTextForms, SnapshotValuesReadAsJustBeyondTheRange)
{
    // Step values of a float lane (C, velocity) and an int lane (H), sizes, directions and locks:
    // a long exponent loads the lanes as the same number with an exponent one step beyond the
    // double's range does.
    const auto snapshotWith = [] (const juce::String& exponent) {
        juce::String snap ("<snap2");

        for (const auto* property : { "C_stp1", "C_stp2", "H_stp1", "C_size", "C_dir", "C_stpl1", "H_size" })
            snap << " " << property << "=\"0.5e" << exponent << "\"";

        snap << " C_stp3=\"-0.5e" << exponent << "\" H_stp2=\"-3e" << exponent << "\"/>";
        return snap;
    };

    const auto lanesAfterLoading = [&] (const juce::String& snapshot) {
        HostHarness host;
        host.setState (blobOfText ("<DAVEDADE pluginVersion=\"1.0\" pname=\"s\"><mainparams/><maintree Y_a=\"1\">" + snapMainWith (snapshot)
                                   + "</maintree></DAVEDADE>"));
        return laneRecordsOf (host.processor(), "CH");
    };

    for (const auto* beyond : { "400", "-400" })
    {
        const auto expected = lanesAfterLoading (snapshotWith (beyond));

        for (const auto* longer : { "88888888888", "4294967296", "4294967297", "99999999999999999999999999999999" })
        {
            const auto exponent = juce::String (beyond).startsWith ("-") ? "-" + juce::String (longer) : juce::String (longer);
            EXPECT_EQ (lanesAfterLoading (snapshotWith (exponent)), expected) << "exponent " << exponent;
        }
    }
}

TEST (NumberTextForms, PluginVersions)
{
    // States of versions before 0.85 kept the live lanes in the main tree only: the loader
    // rebuilds them from the shown pattern's snapshot, or the first one when it has none (here:
    // length 5 from "snap1", where the main tree shows 9 for pattern 4).
    struct Case
    {
        juce::String version;
        bool migrated;
    };
    const Case cases[] = {
        { "1E77777777777", false },
        { "1e4294967295", false },
        { "8.5e-99999999999", true },
        { "8.5e-4294967297", true },
        { "0.85", false },
        { "0.8499", true },
    };

    juce::String snapshots ("<snapmain><snap1 C_size=\"5\"/>");

    for (int i = 2; i <= 12; ++i)
        if (i != 4)
            snapshots << "<snap" << i << "/>";

    snapshots << "</snapmain>";

    for (const auto& c : cases)
    {
        HostHarness host;
        host.setState (blobOfText ("<DAVEDADE pluginVersion=\"" + c.version + "\" pname=\"v\"><mainparams/>"
                                                                              "<maintree Y_a=\"3\" C_a=\"9\">"
                                   + snapshots + "</maintree></DAVEDADE>"));

        EXPECT_EQ (host.processor().mainTree.getProperty ("C_a").toString(), c.migrated ? "5" : "9") << c.version;
        EXPECT_EQ (host.processor().globalData.laneC.lastStep[3].get(), c.migrated ? 5 : 9) << c.version;
    }
}

TEST (NumberTextForms, TypedParameterTexts)
{
    // A typed text names a value as the parameter shows it; a number that is not finite is no
    // value, and the parameter stays where it is.
    struct Case
    {
        const char* id;
        juce::String typed;
        juce::String shows;
    };
    const Case cases[] = {
        { "A_f", "0.5e99999999999%", "0%" },
        { "A_f", "0.5e4294967297%", "0%" },
        { "A_f", "-0.5e-99999999999%", "0%" },
        { "A_d", "1e4294967297", "50" },
        { "A_d", "25" + zeros (400) + "e-400", "25" },
        { "A_h", "-2e4294967296 oct", "0 oct" },
        { "A_h", "1" + zeros (30) + "e-30 oct", "1 oct" },
        { "K_y", "CC 1e4294967296", "CC --" },
        { "K_y", "CC 7e1", "CC 70" },
        { "A_a", "1e-4294967295", "OFF" },
    };

    for (const auto& c : cases)
    {
        HostHarness host;
        auto* parameter = host.processor().parameterState.getParameter (c.id);
        ASSERT_NE (parameter, nullptr) << c.id;

        // As the VST2 client hands the host's text to the parameter.
        parameter->setValueNotifyingHost (parameter->getValueForText (c.typed));
        EXPECT_EQ (parameter->getCurrentValueAsText(), c.shows) << c.id << " typed " << c.typed.substring (0, 80);
    }
}

TEST (NumberTextForms, TreeValueTextsReadAsJustBeyondTheRange)
{
    // Through the project's readers of tree values. Beyond the double's range a reading is an
    // infinity or a zero with the number's sign; text after the number is not read.
    struct Case
    {
        juce::String text;
        double expected;
    };
    const Case cases[] = {
        { "1555555555555555555555555E55555555555555555555554=5555555555.5", infinity },
        { "0.7E99999999999", infinity },
        { "0.5e88888888888", infinity },
        { "1E77777777777", infinity },
        { "-0.7E99999999999", -infinity },
        { "0.7E-99999999999", 0.0 },
        { "-0.7E-99999999999", -0.0 },
        { "1e2147483648", infinity },
        { "1e4294967306", infinity },
        { "1e-4294967286", 0.0 },
        { "1e99999999999999999999999999999999999999999999999999", infinity },
        { "-1e-99999999999999999999999999999999999999999999999999 oct", -0.0 },
        { "0e99999999999", infinity },
        { "0e-99999999999", 0.0 },
        // The digits the integer part drops count as powers of ten, as far as they go.
        { "1" + zeros (400), infinity },
        { "-1" + zeros (1000), -infinity },
        { "1" + zeros (25650), infinity },
        { "1" + zeros (2000) + "e-99999999999", 0.0 },
        { "1" + zeros (2000) + "e-2000", 1.0 },
    };

    for (const auto& c : cases)
    {
        EXPECT_TRUE (sameBits (ValueConversion::readDouble (c.text), c.expected))
            << c.text.substring (0, 80) << ": " << ValueConversion::readDouble (c.text);
        EXPECT_TRUE (sameBits ((double) ValueConversion::readFloat (c.text), c.expected)) << c.text.substring (0, 80);
    }
}

TEST (NumberTextForms, BlanksAreTheCLocalesWhateverLocaleIsSet)
{
    // A host may set a locale whose blanks include the wide spaces: the numbers read the same.
    const juce::String ideographicSpace = juce::String::charToString ((juce::juce_wchar) 0x3000);
    const juce::String texts[] = { ideographicSpace + "5", juce::String::charToString ((juce::juce_wchar) 0x2003) + "-2.5e3",
                                   " 7", "\t8" };
    const double expected[] = { 0.0, 0.0, 7.0, 8.0 };

    const std::string before = std::setlocale (LC_ALL, nullptr);

    for (const auto* locale : { "C", "C.UTF-8" })
    {
        ASSERT_NE (std::setlocale (LC_ALL, locale), nullptr) << locale;

        for (size_t i = 0; i < std::size (texts); ++i)
            EXPECT_EQ (ValueConversion::readDouble (texts[i]), expected[i]) << "in the locale " << locale;
    }

    std::setlocale (LC_ALL, before.c_str());
}
