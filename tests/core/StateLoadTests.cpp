#include "StateTestSupport.h"

using namespace StateTest;

namespace
{
    const int loadTimers[] = { ProcessorTimerId::postReload, ProcessorTimerId::postRefresh,
                               ProcessorTimerId::postUndoButtons, ProcessorTimerId::clearUndoHistory };

    bool anyLoadTimerRunning (MirkSeqAudioProcessor& p)
    {
        for (auto id : loadTimers)
            if (p.isTimerRunning (id))
                return true;

        return false;
    }

    bool allLoadTimersRunning (MirkSeqAudioProcessor& p)
    {
        for (auto id : loadTimers)
            if (! p.isTimerRunning (id))
                return false;

        return true;
    }

    /** A processor whose start-up timers have all run. */
    struct SettledHost
    {
        SettledHost()
        {
            EXPECT_TRUE (TestEnvironment::pumpMessagesUntil ([this] { return ! anyLoadTimerRunning (p); }));
        }
        HostHarness host;
        MirkSeqAudioProcessor& p = host.processor();
    };

    juce::String snapMainOf (const juce::String& snapshots)
    {
        juce::String s ("<snapmain>");

        for (int i = 1; i <= 12; ++i)
            if (! snapshots.contains ("<snap" + juce::String (i) + " ") && ! snapshots.contains ("<snap" + juce::String (i) + "/"))
                s << "<snap" << i << "/>";

        return s + snapshots + "</snapmain>";
    }

    std::unique_ptr<juce::XmlElement> parsed (const juce::String& text)
    {
        auto e = StateXml::parse (text);
        jassert (e != nullptr);
        return e;
    }
}

TEST (StateLoad, RefusedBlobsChangeNothingAndStartNoTimer)
{
    SettledHost s;
    setMain (s.p, "Y_a", 0);
    letPatternSwitchHappen (s.p);
    TestEnvironment::pumpMessages (150);

    const juce::String deep = juce::String::repeatedString ("<a>", 200) + juce::String::repeatedString ("</a>", 200);
    juce::String manyAttributes ("<DAVEDADE");

    for (int i = 0; i < 5000; ++i)
        manyAttributes << " a" << i << "=\"1\"";

    manyAttributes << "/>";

    const juce::MemoryBlock validHeaderOnly ("VC2!\0\0\0\0", 8);
    auto wrongMagic = blobOfText ("<DAVEDADE pname=\"x\"/>");
    static_cast<char*> (wrongMagic.getData())[2] = '3';
    auto zeroLength = blobOfText ("<DAVEDADE pname=\"x\"/>");
    static_cast<juce::uint8*> (zeroLength.getData())[4] = 0;
    auto negativeLength = blobOfText ("<DAVEDADE pname=\"x\"/>");
    static_cast<juce::uint8*> (negativeLength.getData())[7] = 0x80;
    auto invalidUtf8 = blobOfText ("<DAVEDADE pname=\"ab\"/>");
    static_cast<juce::uint8*> (invalidUtf8.getData())[8 + 17] = 0xff;
    auto overlongUtf8 = blobOfText ("<DAVEDADE pname=\"ab\"/>"); // "a" in two bytes
    static_cast<juce::uint8*> (overlongUtf8.getData())[8 + 17] = 0xc1;
    static_cast<juce::uint8*> (overlongUtf8.getData())[8 + 18] = 0xa1;
    auto surrogateUtf8 = blobOfText ("<DAVEDADE pname=\"abc\"/>"); // U+D800
    static_cast<juce::uint8*> (surrogateUtf8.getData())[8 + 17] = 0xed;
    static_cast<juce::uint8*> (surrogateUtf8.getData())[8 + 18] = 0xa0;
    static_cast<juce::uint8*> (surrogateUtf8.getData())[8 + 19] = 0x80;

    struct Case
    {
        juce::MemoryBlock blob;
        const char* what;
    };
    const Case cases[] = {
        { validHeaderOnly, "eight bytes" },
        { wrongMagic, "another magic" },
        { zeroLength, "length zero" },
        { negativeLength, "length with the top bit set" },
        { blobOfText ("hello"), "not XML" },
        { blobOfText ("<DAVEDADE pname=\"x\""), "unterminated" },
        { blobOfText ("<!DOCTYPE d [<!ENTITY a \"&a;&a;\">]><DAVEDADE pname=\"&a;\"/>"), "internal entities" },
        { blobOfText ("<!DOCTYPE d SYSTEM \"/dev/zero\"><DAVEDADE pname=\"&e;\"/>"), "external DTD" },
        { blobOfText ("<DAVEDADE pname=\"&e;\"/>"), "unknown entity" },
        { blobOfText ("<DAVEDADE pname=\"&#0;\"/>"), "character code zero" },
        { blobOfText ("<DAVEDADE pname=\"&#x110000;\"/>"), "character code beyond Unicode" },
        { blobOfText ("<DAVEDADE pname=\"&#99999999999999;\"/>"), "character code with too many digits" },
        { blobOfText ("<DAVEDADE>" + deep + "</DAVEDADE>"), "nested 200 deep" },
        { blobOfText (manyAttributes), "5000 attributes" },
        { invalidUtf8, "invalid UTF-8" },
        { overlongUtf8, "UTF-8 in an overlong form" },
        { surrogateUtf8, "a surrogate in UTF-8" },
        { blobOfText ("<DAVEDADE pname=\"x\">text</DAVEDADE>"), "text content" },
        { blobOfText ("<DAVEDADE pname=\"x\"><maintree C_c0=\"0.5\" C_c0 = '0.25'/></DAVEDADE>"), "an attribute given twice" },
        { blobOfText ("<DAVEDADE pname=\"x\"><?pi?>text</DAVEDADE>"), "a processing instruction inside the root" },
        { blobOfText ("<DAVEDADE pname=\"x\"><maintree \"t<?pi?>text\"/></DAVEDADE>"), "a tag the parser stops reading" },
        { blobOfText ("<DAVEDADE pname=\"x\"><maintree base64:C_c0=\"2000000000.AAAA\"/></DAVEDADE>"), "binary data of 2 GB" },
        { blobOfText ("<DAVEDADE pname=\"a\x01"
                      "b\"/>"),
          "raw control character" },
    };

    for (const auto& c : cases)
    {
        const auto before = s.host.getState();
        s.host.setState (c.blob);
        EXPECT_FALSE (anyLoadTimerRunning (s.p)) << c.what;
        const auto after = s.host.getState();
        EXPECT_TRUE (after == before) << c.what << ": " << firstDifference (after, before);
    }
}

TEST (StateLoad, AcceptsWhatTheFormatAllows)
{
    struct Case
    {
        juce::String text;
        const char* what;
    };
    const Case cases[] = {
        { "<davedade pname=\"lower\"/>", "root tag in another case" },
        { "<DAVEDADE pname=\"a &amp; &LT;b&gt; &#233;&#xe9; &quot;q&quot; &apos;\"/>", "references" },
        { "<?xml version=\"1.0\"?>\n<!-- saved --><DAVEDADE pname=\"c\">\n  <MAINTREE/>\n</DAVEDADE>", "comment, whitespace, child tag case" },
        { "<DAVEDADE pname=\"d\"><maintree pname=\"x\" Pname=\"y\" a=\"pname='z'\"/></DAVEDADE>", "a name again in a child, in another case, in a value" },
    };

    for (const auto& c : cases)
    {
        HostHarness host;
        host.setState (blobOfText (c.text));
        EXPECT_NE (host.processor().getPresetName(), juce::String()) << c.what;
    }

    // A length field that claims more than the blob holds: the bytes present are read.
    HostHarness host;
    auto blob = blobOfText ("<DAVEDADE pname=\"short\"/>");
    static_cast<juce::uint8*> (blob.getData())[5] = 0x10;
    host.setState (blob);
    EXPECT_EQ (host.processor().getPresetName(), "short");
}

TEST (StateLoad, ForeignElementKeepsTheStateButRunsTheClosingSteps)
{
    SettledHost s;
    selectPattern (s.p, 0);
    setMain (s.p, "C_c3", 0.9);
    s.host.setParameter ("A_b", 2.0f);
    s.p.setPresetName ("Mine");

    const auto preset = parsed ("<Preset name=\"scale\"><VALUE/></Preset>");
    EXPECT_FALSE (s.p.loadStateFromXml (preset.get(), "scale"));
    EXPECT_FALSE (s.p.loadStateFromXml (nullptr, {}));

    // The edit of the shown pattern, not yet in its snapshot, survives the reload of the lanes.
    EXPECT_FLOAT_EQ ((float) s.p.mainTree.getProperty ("C_c3"), 0.9f);
    EXPECT_FLOAT_EQ (recordStep (s.p, 'C', 0, 3), 0.9f);
    EXPECT_EQ (s.host.getParameter ("A_b"), 2.0f);
    EXPECT_EQ (s.p.getPresetName(), "Mine");
    EXPECT_FALSE (s.p.startupPhase);
    EXPECT_TRUE (allLoadTimersRunning (s.p));
}

TEST (StateLoad, FillsWhatAStoredTreeLacks)
{
    HostHarness host;
    auto& p = host.processor();
    p.setPresetName ("Kept");
    host.setState (blobOfText ("<DAVEDADE pluginVersion=\"1.0\"><maintree roworder=\"\"/></DAVEDADE>"));

    EXPECT_EQ (p.getPresetName(), "Kept");
    EXPECT_EQ ((int) p.mainTree.getProperty ("A_y"), 15);
    EXPECT_EQ ((int) p.mainTree.getProperty ("A_i"), 12);
    EXPECT_EQ ((int) p.mainTree.getProperty ("Y_a"), 0);

    // What plays without a root or a scale order: C, the scale before the transposition.
    EXPECT_EQ (p.mainTree.getProperty ("Z_d").toString(), "1");
    EXPECT_EQ (p.mainTree.getProperty ("Z_b").toString(), "1");

    const auto snapMain = p.mainTree.getChildWithName ("snapmain");
    ASSERT_EQ (snapMain.getNumChildren(), 12);

    for (int i = 0; i < 12; ++i)
    {
        EXPECT_EQ (snapMain.getChild (i).getType().toString(), "snap" + juce::String (i + 1));
        EXPECT_EQ (snapMain.getChild (i).getNumProperties(), 0);
    }

    // No scale tree in the state: the scale data keeps the one it had.
    EXPECT_FALSE (p.mainTree.getChildWithName ("scaletree").isValid());
}

TEST (StateLoad, BringsHostileValuesIntoRange)
{
    HostHarness host;
    auto& p = host.processor();

    host.setState (blobOfText ("<DAVEDADE pluginVersion=\"1.0\" pname=\"h\">"
                               "<mainparams><PARAM id=\"A_f\" value=\"nan\"/><PARAM id=\"A_b\" value=\"1e30\"/></mainparams>"
                               "<maintree Y_a=\"99\" A_b=\"999\" A_d=\"nan\" A_h=\"-7\">"
                               + snapMainOf ("<snap12 C_dir=\"9\" C_stp1=\"nan\" H_stp1=\"1e300\" C_size=\"-3\"/>")
                               + "</maintree></DAVEDADE>"));

    EXPECT_EQ ((int) p.mainTree.getProperty ("Y_a"), 11);
    EXPECT_EQ (p.globalData.currentPattern.get(), 11);
    EXPECT_EQ (p.globalData.shownPattern.get(), 11);
    EXPECT_EQ (p.globalData.masterClock.get(), 13);
    EXPECT_EQ ((int) p.mainTree.getProperty ("A_h"), 0);
    EXPECT_EQ ((double) p.mainTree.getProperty ("A_d"), 0.0);

    // The tree's copies of parameter values are only copies: the engine follows the parameters,
    // which the state leaves at their defaults.
    EXPECT_EQ (p.globalData.globalOctave.get(), 2);
    EXPECT_EQ (p.globalData.masterLength.get(), 0.5f);
    EXPECT_EQ (host.getParameter ("A_f"), 0.0f);
    EXPECT_EQ (host.getParameter ("A_b"), 13.0f);
    EXPECT_EQ (p.globalData.laneC.direction[11].get(), 5);
    EXPECT_EQ (p.globalData.laneC.lastStep[11].get(), 0);
    EXPECT_FLOAT_EQ (recordStep (p, 'C', 11, 0), 0.26f);
    EXPECT_EQ (p.globalData.laneH.stepValue[11][0].get(), std::numeric_limits<int>::max());

    // What was brought into range is what a save writes, and it reads back the same.
    const auto saved = host.getState();
    HostHarness again;
    again.setState (saved);
    EXPECT_TRUE (again.getState() == saved);
}

TEST (StateLoad, ScaleLockAndStartupPhaseMatrix)
{
    const auto presetWith = [] (bool presetLock, bool withParameters) {
        return blobOfText (juce::String ("<DAVEDADE pluginVersion=\"1.0\" pname=\"p\">")
                           + (withParameters ? "<mainparams><PARAM id=\"A_b\" value=\"7.0\"/></mainparams>" : "")
                           + "<maintree Y_a=\"0\" Z_d=\"7\" Z_b=\"1\" Z_e=\"1\">" + snapMainOf ({})
                           + "<scaletree Z_e1=\"1\" Z_e2=\"1\" Z_e3=\"0\" Z_f1=\"1\" Z_g=\"" + (presetLock ? "1" : "0") + "\"/>"
                           + "</maintree></DAVEDADE>");
    };

    struct Case
    {
        bool startup, liveLock, presetLock, withParameters;
    };
    const Case cases[] = {
        { true, false, false, true },
        { true, true, false, true },
        { true, false, true, true },
        { false, false, false, true },
        { false, false, true, true },
        { false, true, false, true },
        { false, true, true, true },
        { false, true, false, false },
    };

    for (const auto& c : cases)
    {
        HostHarness host;
        auto& p = host.processor();
        auto live = p.mainTree.getChildWithName ("scaletree");
        live.setProperty ("Z_e2", 0, nullptr);
        live.setProperty ("Z_e3", 1, nullptr);
        live.setProperty ("Z_g", c.liveLock ? 1 : 0, nullptr);
        setMain (p, "Z_d", 5);
        setMain (p, "Z_b", 2);
        setMain (p, "Z_e", 0);
        p.startupPhase = c.startup;

        host.setState (presetWith (c.presetLock, c.withParameters));

        const auto scale = p.mainTree.getChildWithName ("scaletree");
        const auto what = ::testing::Message() << "startup " << c.startup << ", live lock " << c.liveLock
                                               << ", preset lock " << c.presetLock << ", parameters " << c.withParameters;
        const auto keepsLive = ! c.startup && c.liveLock;
        const auto expectedLock = c.startup ? c.presetLock : c.liveLock;

        EXPECT_EQ ((float) scale.getProperty ("Z_g") > 0.5f, expectedLock) << what;
        EXPECT_EQ ((int) scale.getProperty ("Z_e2"), keepsLive ? 0 : 1) << what;
        EXPECT_EQ ((int) scale.getProperty ("Z_e3"), keepsLive ? 1 : 0) << what;
        EXPECT_FALSE (scale.hasProperty ("Z_e4")) << what; // flags the preset lacks are not added
        EXPECT_EQ ((int) p.mainTree.getProperty ("Z_d"), keepsLive && c.withParameters ? 5 : 7) << what;
        EXPECT_EQ ((int) p.mainTree.getProperty ("Z_b"), keepsLive && c.withParameters ? 2 : 1) << what;
        EXPECT_EQ ((int) p.mainTree.getProperty ("Z_e"), 1) << what;
        EXPECT_FALSE (p.startupPhase) << what;
    }
}

TEST (StateLoad, UnderAScaleLockAStateWithoutRootOrOrderKeepsItsBytes)
{
    // A live tree without "Z_d" and "Z_b" (they read as their defaults) and a locked scale: the
    // state saved, loaded and saved again is the same.
    HostHarness host;
    auto& p = host.processor();
    p.startupPhase = false;
    p.mainTree.getChildWithName ("scaletree").setProperty ("Z_g", 1, nullptr);
    ASSERT_FALSE (p.mainTree.hasProperty ("Z_d") || p.mainTree.hasProperty ("Z_b"));

    const auto first = host.getState();
    host.setState (first);
    const auto second = host.getState();
    EXPECT_TRUE (second == first) << firstDifference (second, first);

    // The live tree now holds what plays, as a load without the lock gives it.
    EXPECT_EQ (p.mainTree.getProperty ("Z_d").toString(), "1");
    EXPECT_EQ (p.mainTree.getProperty ("Z_b").toString(), "1");
}

TEST (StateLoad, MigratesLegacyStatesFromTheStoredSnapshot)
{
    const auto legacy = [] (const juce::String& version, const juce::String& pattern, const juce::String& snapshots, bool withParameters) {
        return blobOfText ("<DAVEDADE " + version + " pname=\"old\">"
                           + (withParameters ? juce::String ("<mainparams/>") : juce::String())
                           + "<maintree Y_a=\"" + pattern + "\" C_a=\"9\" C_d0=\"1\">" + snapMainOf (snapshots)
                           + "</maintree></DAVEDADE>");
    };

    const juce::String snap1 ("<snap1 C_size=\"5\" C_dir=\"1\" C_stp1=\"0.4\" C_stpl1=\"1\"/>");

    {
        // "Y_a" 3 and no "snap4": the lanes come from "snap1"; a missing step is the lane default.
        HostHarness host;
        auto& p = host.processor();
        auto blob = legacy ("", "3", snap1, true);
        juce::String text = textOf (blob).replace ("<snap4/>", "");
        host.setState (blobOfText (text));

        EXPECT_EQ (p.mainTree.getProperty ("C_a").toString(), "5");
        EXPECT_EQ (p.mainTree.getProperty ("C_b").toString(), "1");
        EXPECT_EQ (p.mainTree.getProperty ("C_c0").toString(), "0.4");
        EXPECT_FLOAT_EQ ((float) p.mainTree.getProperty ("C_c1"), 0.26f);
        EXPECT_EQ (p.mainTree.getProperty ("C_d0").toString(), "1"); // locks are not migrated
        EXPECT_EQ (p.mainTree.getProperty ("H_c0").toString(), "2.0");

        // The migrated lanes belong to the pattern shown, 3.
        EXPECT_EQ (p.globalData.shownPattern.get(), 3);
        EXPECT_FLOAT_EQ (recordStep (p, 'C', 3, 0), 0.4f);
        EXPECT_EQ (p.globalData.laneC.lastStep[3].get(), 5);
    }

    {
        // Version 0.8 with its own snapshot: migrated from it.
        HostHarness host;
        host.setState (legacy ("pluginVersion=\"0.8\"", "1", "<snap2 C_size=\"6\"/>", true));
        EXPECT_EQ (host.processor().mainTree.getProperty ("C_a").toString(), "6");
    }

    {
        // A current version, or no parameters: no migration (the stored lanes stay, then the
        // current pattern's snapshot is shown).
        HostHarness current;
        current.setState (legacy ("pluginVersion=\"1.0\"", "3", snap1, true));
        EXPECT_EQ (current.processor().mainTree.getProperty ("C_a").toString(), "15.0");

        HostHarness noParameters;
        auto text = textOf (legacy ("", "3", snap1, false)).replace ("<snap4/>", "");
        noParameters.setState (blobOfText (text));
        EXPECT_EQ (noParameters.processor().mainTree.getProperty ("C_a").toString(), "9");
    }
}

TEST (StateLoad, ClearsTheUndoHistory)
{
    SettledHost s;
    s.p.mainTree.setProperty ("C_c1", 0.7, &s.p.undoManager);
    TestEnvironment::pumpMessages (80);
    s.p.mainTree.setProperty ("C_c1", 0.6, &s.p.undoManager);
    ASSERT_TRUE (s.p.undoManager.canUndo());

    s.host.setState (readFixture ("state/golden.blob"));
    EXPECT_FALSE (s.p.undoManager.canUndo());
    EXPECT_FALSE (s.p.undoManager.canRedo());
}

TEST (StateLoad, SnapshotsMissingFromALoadedStateAreMadeAndKeepTheirEdits)
{
    // "snapmain" holds only "snap1" and "snap4"; the state shows pattern index 1, whose snapshot is
    // missing, with a lane step in the main tree.
    HostHarness host;
    auto& p = host.processor();
    host.setState (blobOfText ("<DAVEDADE pluginVersion=\"1.0\" pname=\"m\"><mainparams/>"
                               "<maintree Y_a=\"1\" C_c0=\"0.7\"><snapmain><snap1 C_stp1=\"0.1\"/><snap4 C_stp1=\"0.4\"/></snapmain>"
                               "</maintree></DAVEDADE>"));

    for (int pattern = 0; pattern < 12; ++pattern)
        EXPECT_TRUE (snapshot (p, pattern).isValid()) << "snap" << pattern + 1;

    // The engine plays what the editor shows.
    EXPECT_FLOAT_EQ ((float) (double) p.mainTree.getProperty ("C_c0"), 0.7f);
    EXPECT_FLOAT_EQ (recordStep (p, 'C', 1, 0), 0.7f);
    EXPECT_FLOAT_EQ (recordStep (p, 'C', 3, 0), 0.4f);

    // Edits of the shown pattern and of another one that had no snapshot survive the switches.
    setMain (p, "C_c1", 0.55);
    selectPattern (p, 5);
    setMain (p, "C_c2", 0.66);
    selectPattern (p, 1);
    EXPECT_FLOAT_EQ ((float) (double) p.mainTree.getProperty ("C_c0"), 0.7f);
    EXPECT_FLOAT_EQ ((float) (double) p.mainTree.getProperty ("C_c1"), 0.55f);
    selectPattern (p, 5);
    EXPECT_FLOAT_EQ ((float) (double) p.mainTree.getProperty ("C_c2"), 0.66f);

    // And the saved state holds them.
    HostHarness again;
    again.setState (host.getState());
    EXPECT_FLOAT_EQ (recordStep (again.processor(), 'C', 1, 1), 0.55f);
    EXPECT_FLOAT_EQ (recordStep (again.processor(), 'C', 5, 2), 0.66f);
}
