/*
 * Checks the drag item that writes the current MIDI rendering to a file and starts a file drag
 * from it. The DragItem fixture puts the item on a SectionsBench over a host harness and swaps its
 * file drag for a RecordingFileDrag, so each press lands in the drags vector rather than the
 * system. Tests set a pattern, tell the host the tempo, call render() to generate bars and press()
 * to click. The written file is parsed with SmfReader and compared against the note events the
 * host itself renders.
 */
#include "SectionsBench.h"
#include "SmfReader.h"

#include "core/MidiFileTestSupport.h"

#include "panels/DdMidiFileItem.h"

#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <sys/resource.h>

using namespace SectionsTest;

namespace
{
    // These feed both host.prepare and the tick arithmetic in liveNotes: at 120 BPM and 48 kHz one
    // tick is 25 samples.
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;
    constexpr double tempo = 120.0;

    /** A pattern with rests, differing pitches and velocities and one held note: gates on steps
        0, 1, 3, 6, 8, 9, 12, 14; the velocity lane active. */
    void setUpPattern (MirkSeqAudioProcessor& p)
    {
        const int gates[] = { 0, 1, 3, 6, 8, 9, 12, 14 };

        // Every step is cleared and given its values first, so only the steps listed in gates
        // sound.
        for (int s = 0; s < 16; ++s)
        {
            p.mainTree.setProperty ("B_c" + juce::String (s), 0, nullptr);
            // C_c runs between 1/48 and 13/48: step 0 gets (0 % 13 + 1) / 48 = 1/48, step 1 gets
            // 6/48, step 3 gets (15 % 13 + 1) / 48 = 3/48.
            p.mainTree.setProperty ("C_c" + juce::String (s), (double) ((s * 5) % 13 + 1) / 48.0, nullptr);
            // F_c rises by 0.04 a step, from 0.3 on step 0 to 0.9 on step 15, so gated steps carry
            // distinct values.
            p.mainTree.setProperty ("F_c" + juce::String (s), 0.3 + 0.04 * s, nullptr);
        }

        for (auto s : gates)
            p.mainTree.setProperty ("B_c" + juce::String (s), 1, nullptr);

        p.mainTree.setProperty ("J_c8", 1, nullptr); // step 8 holds into step 9
    }

    // One note event as compared between export and live render; status is 0x90 for note-on and
    // 0x80 for note-off, and every note-off stores velocity 0.
    struct Note
    {
        long tick;
        int status, pitch, velocity;

        bool operator== (const Note& o) const
        {
            // Ticks may differ by one because live ticks are rounded from sample positions;
            // status, pitch and velocity must match exactly.
            return std::abs (tick - o.tick) <= 1 && status == o.status && pitch == o.pitch && velocity == o.velocity;
        }
    };

    std::ostream& operator<< (std::ostream& out, const Note& n)
    {
        // The status prints in hex so failures read 90 or 80, then the stream is set back to
        // decimal.
        return out << "(" << n.tick << " " << std::hex << n.status << std::dec << " " << n.pitch << " " << n.velocity << ")";
    }

    /** The notes the host hears over the bars, at their ticks (960 per quarter note), as the export
        keeps them: note-ons up to 21.12 ticks before the end, their note-offs before the end. */
    std::vector<Note> liveNotes (HostHarness& host, int bars)
    {
        // The transport restarts at ppq 0 and sample 0, so the render lines up with tick 0 of the
        // export.
        auto& transport = host.playHead.state;
        transport.playing = true;
        transport.ppq = 0.0;
        transport.timeInSamples = 0;

        const auto start = host.samplesProcessed;
        // For 2 bars: samples = 2 × 4 × 0.5 s × 48000 = 192000, ticksPerSample = 115200 / 2880000
        // = 0.04, lastNoteOn = 7680 − 21.12 = 7658.88 and end = 7678.848.
        const auto samples = (juce::int64) (bars * 4 * 60.0 / tempo * rate);
        const auto ticksPerSample = 960.0 * tempo / (60.0 * rate);
        const auto lastNoteOn = bars * 3840.0 - 21.12;
        const auto end = bars * 3840.0 - 1.152;

        std::vector<Note> notes;
        // Counts kept note-ons per pitch, so a note-off is kept only while a kept note of that
        // pitch sounds; offs for note-ons dropped past lastNoteOn are skipped.
        std::map<int, int> sounding;

        // Renders one block past the bars so events in the final block arrive; the tick limits
        // below drop whatever falls beyond them.
        for (const auto& e : host.render (samples + blockSize, blockSize))
        {
            // Positions are measured from samplesProcessed at entry, since the harness may already
            // have processed samples.
            const auto tick = (double) (e.samplePosition - start) * ticksPerSample;
            const auto& m = e.message;

            if (m.isNoteOn() && tick < lastNoteOn)
            {
                ++sounding[m.getNoteNumber()];
                notes.push_back ({ juce::roundToInt (tick), 0x90, m.getNoteNumber(), m.getVelocity() });
            }
            else if (m.isNoteOff() && tick < end && sounding[m.getNoteNumber()] > 0)
            {
                --sounding[m.getNoteNumber()];
                notes.push_back ({ juce::roundToInt (tick), 0x80, m.getNoteNumber(), 0 });
            }
        }

        return notes;
    }

    // Reads only the first track and keeps only note events; tempo, name and other meta events are
    // skipped.
    std::vector<Note> notesOf (const SmfReader::File& file)
    {
        std::vector<Note> notes;

        for (const auto& e : file.tracks.at (0))
        {
            if (SmfReader::isNoteOn (e))
                notes.push_back ({ e.tick, 0x90, e.bytes[1], e.bytes[2] });
            else if (SmfReader::isNoteOff (e))
                notes.push_back ({ e.tick, 0x80, e.bytes[1], 0 });
        }

        return notes;
    }

    SmfReader::File parse (const juce::MemoryBlock& bytes)
    {
        return SmfReader::read (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());
    }

    using MidiFileTest::contentsOf;

    // Fixture holding a host, its processor, a bench showing the item, and the list of drags the
    // item asked for.
    struct DragItem : public ::testing::Test
    {
        DragItem()
        {
            letProcessorStart (p);
            host.prepare (rate, blockSize);
            bench.addAndMakeVisible (item);
            // A 36 × 24 item; the pixel checks in Pictures depend on this size.
            item.setBounds (900, 500, 36, 24);
            // The recorder appends each drag request to drags instead of starting a system drag.
            auto recorder = std::make_unique<RecordingFileDrag>();
            recorder->calls = &drags;
            item.setFileDrag (std::move (recorder));
        }

        // Deletes the folder the item exported into, so no file from one test is left for the
        // next.
        ~DragItem() override { removeExportFolder (p); }

        void render (int bars)
        {
            // Reset before generate so the sequence holds only the latest rendering; a second call
            // with more bars gives a longer one.
            p.midiFileGenerator.reset();
            p.midiFileGenerator.generate (bars);
        }

        void press()
        {
            // A full press and release at the item's centre, in bench coordinates, is what exports
            // and drags.
            GuiBench::SyntheticMouse mouse (bench);
            mouse.press (centreIn (bench, item));
            mouse.release();
        }

        // Declared before p and bench, which both use its processor; members are built in
        // declaration order.
        HostHarness host;
        MirkSeqAudioProcessor& p = host.processor();
        GuiBench::ScopedVureLook look;
        SectionsBench bench { p };
        DdMidiFileItem item;
        std::vector<RecordingFileDrag::Call> drags;
    };
}

// Exports two bars of the pattern and checks the drag, the file's header and events, and that its
// notes match a live render.
TEST_F (DragItem, APressWritesTheRenderingWholeAndStartsOneCopyOnlyDragOfIt)
{
    setUpPattern (p);
    MidiFileTest::tellHostTempo (host, tempo);
    render (2);
    press();

    ASSERT_EQ (drags.size(), 1u);
    const auto& drag = drags[0];
    // The drag offers copies only, never a move, and carries exactly one file.
    EXPECT_FALSE (drag.canMoveFiles);
    ASSERT_EQ (drag.files.size(), 1);
#if JUCE_LINUX
    EXPECT_EQ (drag.source, &item);
#endif

    // "file.mid" in a folder of our own inside the temporary folder, complete when the drag began.
    const juce::File file (drag.files[0]);
    EXPECT_EQ (file.getFileName(), "file.mid");
    // The grandparent is the temporary folder, so the file sits in its own folder one level inside
    // it.
    EXPECT_EQ (file.getParentDirectory().getParentDirectory(), juce::File::getSpecialLocation (juce::File::tempDirectory));
    // The bytes recorded at drag time equal the file on disk, so the file was complete when the
    // drag began.
    EXPECT_EQ (drag.bytes, contentsOf (file));

    const auto smf = parse (drag.bytes);
    ASSERT_EQ (smf.error, "");
    EXPECT_EQ (smf.format, 1);
    EXPECT_EQ (smf.trackCount, 1);
    EXPECT_EQ (smf.division, 960);

    // Tempo first (120 BPM: 500000 microseconds), the track name at tick 0.
    const auto& track = smf.tracks[0];
    ASSERT_GE (track.size(), 3u);
    EXPECT_EQ (track[0].tick, 0);
    EXPECT_EQ (track[0].bytes, (std::vector<std::uint8_t> { 0xff, 0x51, 0x03, 0x07, 0xa1, 0x20 }));

    const std::string name = "Pattern Data";
    std::vector<std::uint8_t> nameEvent { 0xff, 0x03, (std::uint8_t) name.size() };
    nameEvent.insert (nameEvent.end(), name.begin(), name.end());
    size_t namePosition = 0;
    // Searches for the track-name meta event (type 0x03, length, then the text) wherever it sits.
    while (namePosition < track.size() && track[namePosition].bytes != nameEvent)
        ++namePosition;
    ASSERT_LT (namePosition, track.size());
    EXPECT_EQ (track[namePosition].tick, 0);
    // Every event after the name has a positive tick, so the name is the last event at tick 0.
    for (size_t i = namePosition + 1; i < track.size(); ++i)
        EXPECT_GT (track[i].tick, 0) << "event " << i << " at tick 0 after the track name";
    // With tempo at index 0 and a note-on at index 1, the first step's note lies between the tempo
    // and the name.
    EXPECT_TRUE (SmfReader::isNoteOn (track[1])) << "the first step's note comes before the name";

    // The notes are the ones the host hears over the same bars.
    const auto exported = notesOf (smf);
    const auto live = liveNotes (host, 2);
    EXPECT_EQ (std::count_if (live.begin(), live.end(), [] (const Note& n) { return n.status == 0x90; }), 16); // eight gates a bar
    // The export may only add events, so it is at least as long and its first live.size() events
    // must match in order.
    ASSERT_GE (exported.size(), live.size());
    for (size_t i = 0; i < live.size(); ++i)
        EXPECT_EQ (exported[i], live[i]) << "note event " << i;

    // What the export adds beyond them: the note-offs that close notes still sounding at the end.
    for (size_t i = live.size(); i < exported.size(); ++i)
    {
        EXPECT_EQ (exported[i].status, 0x80);
        // These extra note-offs must fall before tick 7680, the end of bar 2.
        EXPECT_LT (exported[i].tick, 2 * 3840);
    }
}

// The file name is reused on every press, so the second write must fully replace a longer
// leftover.
TEST_F (DragItem, AnOldLongerFileIsReplacedNotAppendedTo)
{
    setUpPattern (p);
    MidiFileTest::tellHostTempo (host, tempo);
    render (1);
    press();
    ASSERT_EQ (drags.size(), 1u);

    const juce::File file (drags[0].files[0]);
    const auto fresh = contentsOf (file);

    // Someone left a longer file of that name behind.
    juce::MemoryBlock junk (fresh.getSize() * 20);
    junk.fillWith (0x5a);
    ASSERT_TRUE (file.replaceWithData (junk.getData(), junk.getSize()));

    press();
    ASSERT_EQ (drags.size(), 2u);
    EXPECT_EQ (drags[1].files[0], file.getFullPathName());
    // Byte-equal to the first export and parsing without error shows nothing of the leftover
    // survived.
    EXPECT_EQ (contentsOf (file), fresh);
    EXPECT_EQ (parse (contentsOf (file)).error, "");

    // Nothing but the file in the folder: no staging file left behind.
    EXPECT_EQ (file.getParentDirectory().findChildFiles (juce::File::findFilesAndDirectories, false, "*").size(), 1);
}

TEST_F (DragItem, AWriteThatFailsStartsNoDragAndLeavesTheLastFileWhole)
{
    setUpPattern (p);
    MidiFileTest::tellHostTempo (host, tempo);
    render (1);
    press();
    ASSERT_EQ (drags.size(), 1u);
    const juce::File file (drags[0].files[0]);
    const auto before = contentsOf (file);

    render (8); // a longer file now
    // Makes sure the eight-bar rendering is large next to the old file, so its write runs past the
    // limit below of the old size plus 16 bytes.
    ASSERT_GT (p.midiFileGenerator.getSequence().getNumEvents() * 3, (int) before.getSize());

    {
        // A full disk: writes past this size fail (EFBIG, the signal ignored).
        struct ScopedFileSizeLimit
        {
            // Lowers the soft RLIMIT_FSIZE and keeps the hard limit; SIGXFSZ is ignored first,
            // because a write past the limit would otherwise end the process instead of failing.
            explicit ScopedFileSizeLimit (rlim_t bytes)
            {
                getrlimit (RLIMIT_FSIZE, &saved);
                previousHandler = std::signal (SIGXFSZ, SIG_IGN);
                rlimit limited { bytes, saved.rlim_max };
                EXPECT_EQ (setrlimit (RLIMIT_FSIZE, &limited), 0);
            }
            // The limit is restored before the signal handler, so no write meets the lowered limit
            // with the signal back to its former handling.
            ~ScopedFileSizeLimit()
            {
                setrlimit (RLIMIT_FSIZE, &saved);
                std::signal (SIGXFSZ, previousHandler);
            }
            rlimit saved {};
            void (*previousHandler) (int) = nullptr;
        } limit ((rlim_t) before.getSize() + 16);

        // Only this press runs under the limit; the scope ends before the checks.
        press();
    }

    EXPECT_EQ (drags.size(), 1u) << "no drag after a failed write";
    EXPECT_EQ (contentsOf (file), before);
    // Only the last file remains, so the failed write left no partial or staging file.
    EXPECT_EQ (file.getParentDirectory().findChildFiles (juce::File::findFilesAndDirectories, false, "*").size(), 1);

    // With room again the next press writes and drags the new rendering.
    press();
    // With the limit restored the same press succeeds and the file grows to the eight-bar
    // rendering.
    ASSERT_EQ (drags.size(), 2u);
    EXPECT_GT (contentsOf (file).getSize(), before.getSize());
}

TEST_F (DragItem, ADisabledItemNeitherDragsNorFades)
{
    render (1);
    item.setEnabled (false);

    GuiBench::SyntheticMouse mouse (bench);
    mouse.moveTo (centreIn (bench, item));
    // Hovering a disabled item starts no fade timer.
    EXPECT_FALSE (item.isTimerRunning());
    mouse.press (centreIn (bench, item));
    mouse.release();
    mouse.leave();

    EXPECT_TRUE (drags.empty());
    // The disabled colours stay fixed through hover, press and leave.
    EXPECT_EQ (item.backgroundShape.getFill().colour, juce::Colour (0x0affffff));
    EXPECT_EQ (item.iconShape.getFill().colour, juce::Colour (0x1acccccc));

    // Outside an editor there is no rendering to hand over.
    item.setEnabled (true);
    // Moved from the bench into a plain component, the item has no editor above it, so a press
    // finds no rendering and records no drag.
    bench.removeChildComponent (&item);
    juce::Component loose;
    loose.addAndMakeVisible (item);
    loose.setSize (100, 100);
    GuiBench::SyntheticMouse looseMouse (loose);
    looseMouse.press (centreIn (loose, item));
    looseMouse.release();
    EXPECT_TRUE (drags.empty());
}

TEST_F (DragItem, TheBackgroundFadesWithThePointerAndShowsThePress)
{
    // a = 1 / (1 + 0.05 x): the channels 255 - 216 a, 255 - 215 a, 255 - 211 a, truncated.
    auto expected = [] (double x) {
        const auto a = 1.0 / (1.0 + 0.05 * x);
        return juce::Colour ((juce::uint8) (255 - 216 * a), (juce::uint8) (255 - 215 * a), (juce::uint8) (255 - 211 * a));
    };
    // At x = 0, a = 1 gives channels 255 − 216 = 39, 40 and 44, that is 0x27, 0x28, 0x2c.
    EXPECT_EQ (expected (0.0), juce::Colour (0xff27282c));

    GuiBench::SyntheticMouse mouse (bench);
    mouse.moveTo (centreIn (bench, item));
    // Entering starts the fade on a 20 ms timer.
    ASSERT_TRUE (item.isTimerRunning());
    EXPECT_EQ (item.getTimerInterval(), 20);

    // Five ticks reach x = 0.5, so each tick adds 0.1: a = 1 / 1.025 ≈ 0.9756 gives channels 44,
    // 45 and 49.
    GuiBench::tickTimer (item, 5);
    EXPECT_EQ (item.backgroundShape.getFill().colour, expected (0.5));
    EXPECT_EQ (GuiBench::tickUntilStopped (item), 6); // five more steps, then the tick that stops
    // Just under x = 1, a ≈ 0.95238 gives 255 − 205.7 = 49, then 50 and 54, the 0xff313236 checked
    // next.
    EXPECT_EQ (item.backgroundShape.getFill().colour, expected (0.9999999));
    EXPECT_EQ (item.backgroundShape.getFill().colour, juce::Colour (0xff313236));

    mouse.press (centreIn (bench, item));
    // The pressed colours appear at once, without waiting for a tick.
    EXPECT_EQ (item.backgroundShape.getFill().colour, juce::Colour (0xff737fbc));
    EXPECT_EQ (item.iconShape.getFill().colour, juce::Colour (0xff1a1b1e));
    mouse.release();

    // A press at once after entering: the fade still running must not paint over it.
    mouse.leave();
    GuiBench::tickUntilStopped (item);
    mouse.press (centreIn (bench, item));
    // The press re-enters the item; its fade timer must be stopped at once so later ticks cannot
    // replace the pressed colour.
    EXPECT_FALSE (item.isTimerRunning());
    EXPECT_EQ (item.backgroundShape.getFill().colour, juce::Colour (0xff737fbc));
    mouse.release();

    mouse.leave();
    // On leaving, the icon returns to its rest colour at once while the background fades back to
    // 0xff27282c.
    EXPECT_EQ (item.iconShape.getFill().colour, juce::Colour (0xffcccccc));
    GuiBench::tickUntilStopped (item);
    EXPECT_EQ (item.backgroundShape.getFill().colour, juce::Colour (0xff27282c));
}

TEST_F (DragItem, Pictures)
{
    GuiBench::ContactSheet sheet ("drag-item", 4);
    auto picture = [&] (const juce::String& label) {
        // Each state is painted at 4× and 1× onto the sheet; the 4× image is returned for pixel
        // checks.
        const auto image = GuiBench::paintToImage (item, 4.0f, juce::Colour (0xff1a1b1e));
        sheet.add (label + " 4x", image);
        sheet.add (label + " 1x", GuiBench::paintToImage (item, 1.0f, juce::Colour (0xff1a1b1e)));
        return image;
    };

    const auto rest = picture ("enabled");
    // The arrow sits in the 16 x 16 square at the centre, in the icon colour; the corners keep the background.
    EXPECT_TRUE (GuiBench::pixelIs (rest, 18 * 4, 12 * 4, juce::Colour (0xffcccccc), 2));
    EXPECT_TRUE (GuiBench::pixelIs (rest, 2 * 4, 12 * 4, juce::Colour (0xff27282c), 2));
    EXPECT_TRUE (GuiBench::pixelIs (rest, 12 * 4, 6 * 4, juce::Colour (0xff27282c), 2)); // between two arms

    GuiBench::SyntheticMouse mouse (bench);
    mouse.moveTo (centreIn (bench, item));
    GuiBench::tickUntilStopped (item);
    picture ("hover");
    mouse.press (centreIn (bench, item));
    const auto pressed = picture ("pressed");
    // In the pressed state the background colour reaches the corner.
    EXPECT_TRUE (GuiBench::pixelIs (pressed, 2 * 4, 12 * 4, juce::Colour (0xff737fbc), 2));
    mouse.release();
    mouse.leave();
    GuiBench::tickUntilStopped (item);

    item.setEnabled (false);
    const auto disabled = picture ("disabled");
    // Only the enabled and disabled images are compared with goldens; hover and pressed go to the
    // sheet alone.
    EXPECT_TRUE (GuiBench::matchesGolden (rest, "drag-item-enabled"));
    EXPECT_TRUE (GuiBench::matchesGolden (disabled, "drag-item-disabled"));
    sheet.write();
}
