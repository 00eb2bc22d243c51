#include "EditorWindow.h"
#include "Vst2TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

// The host's side of the editor by raw numbers, as the plug-in's entry sees them.
static_assert (effClose == 1 && effEditGetRect == 13 && effEditOpen == 14 && effEditClose == 15 && effEditIdle == 19,
               "plug-in opcodes by their numbers");
static_assert (audioMasterUpdateDisplay == 42, "host opcodes by their numbers");

namespace fs = std::filesystem;

namespace
{
    using Clock = std::chrono::steady_clock;

    using Size = std::pair<int, int>;

    /** One instance of the plug-in with its editor open in a window of the host's own, the demo
        pattern (or another state) loaded. Coordinates are the editor's pixels (the canvas at 100 %). */
    struct EditorInWindow
    {
        explicit EditorInWindow (const std::string& statePath = Vst2TestEnvironment::demoStatePath())
        {
            std::string error;
            EXPECT_TRUE (host.open (Vst2TestEnvironment::entryPoint(), error)) << error;

            std::vector<std::uint8_t> chunk;
            EXPECT_TRUE (readStateChunk (statePath, chunk, error)) << error;
            host.setChunk (chunk);
            host.idle (200);

            sizeBeforeOpening = editorSize();

            if (sizeBeforeOpening.first <= 0)
                return;

            EXPECT_TRUE (window.create ("two editors", sizeBeforeOpening.first, sizeBeforeOpening.second, error)) << error;
            host.onSizeWindow = [this] (int width, int height) {
                window.requestSize (width, height);
                return true;
            };

            open = host.dispatch (14, 0, 0, window.getParentHandle()) != 0;
            EXPECT_TRUE (open);
            EXPECT_TRUE (window.show (20000, error)) << error;
        }

        ~EditorInWindow()
        {
            closeEditor();
            host.close();
        }

        /** What the plug-in answers effEditGetRect, or (0, 0). */
        Size editorSize()
        {
            const auto size = host.getEditorSize();
            EXPECT_TRUE (size.has_value());
            return size.value_or (Size());
        }

        /** What a host does between its other work: the window's events and an idle call. */
        void pump()
        {
            window.handleEvents();

            if (open)
                host.dispatch (19);
        }

        /** The host closes the editor and takes its window down at once. */
        void closeEditor()
        {
            if (open)
                host.dispatch (15);

            open = false;
            host.onSizeWindow = nullptr;
            window.destroy();
        }

        /** The editor's window has the size the plug-in asked for last, and everything is painted. */
        bool settle()
        {
            std::string difference;
            const auto end = Clock::now() + std::chrono::seconds (10);

            while (! window.hasSettledSize (difference))
            {
                if (Clock::now() > end)
                    return false;

                pumpFor ({ this }, 10);
            }

            pumpFor ({ this }, 300);
            return true;
        }

        void click (int x, int y)
        {
            std::string error;
            ASSERT_TRUE (window.movePointer (x, y, error)) << error;
            pumpFor ({ this }, 30);
            ASSERT_TRUE (window.setButton (EditorWindow::Button::left, true, error)) << error;
            pumpFor ({ this }, 50);
            ASSERT_TRUE (window.setButton (EditorWindow::Button::left, false, error)) << error;
            pumpFor ({ this }, 50);
        }

        void drag (int x, int y, int toY)
        {
            std::string error;
            ASSERT_TRUE (window.movePointer (x, y, error)) << error;
            pumpFor ({ this }, 30);
            ASSERT_TRUE (window.setButton (EditorWindow::Button::left, true, error)) << error;
            pumpFor ({ this }, 50);

            for (int step = 1; step <= 4; ++step)
            {
                ASSERT_TRUE (window.movePointer (x, y + (toY - y) * step / 4, error)) << error;
                pumpFor ({ this }, 10);
            }

            pumpFor ({ this }, 30);
            ASSERT_TRUE (window.setButton (EditorWindow::Button::left, false, error)) << error;
            pumpFor ({ this }, 50);
        }

        /** True when the pixel on screen has the colour, each channel within the tolerance. */
        bool shows (int x, int y, std::uint32_t rgb, int tolerance = 3)
        {
            RgbImage image;
            std::string error;

            if (! window.capture (image, error) || x >= image.width || y >= image.height)
                return false;

            const auto* p = image.pixel (x, y);
            const int wanted[] = { (int) (rgb >> 16) & 0xff, (int) (rgb >> 8) & 0xff, (int) rgb & 0xff };

            for (int i = 0; i < 3; ++i)
                if (std::abs ((int) p[i] - wanted[i]) > tolerance)
                    return false;

            return true;
        }

        static void pumpFor (std::initializer_list<EditorInWindow*> editors, int milliseconds)
        {
            const auto end = Clock::now() + std::chrono::milliseconds (milliseconds);

            do
            {
                for (auto* e : editors)
                    e->pump();

                std::this_thread::sleep_for (std::chrono::milliseconds (10));
            } while (Clock::now() < end);
        }

        Vst2Host host;
        EditorWindow window;
        bool open = false;
        Size sizeBeforeOpening;
    };

    /** The number of calls with this opcode among those recorded. */
    int callsWith (const std::vector<HostCall>& calls, int opcode)
    {
        return (int) std::count_if (calls.begin(), calls.end(), [opcode] (const HostCall& c) { return c.opcode == opcode; });
    }

    // Where the demo pattern's editor has what these tests use (canvas pixels).
    constexpr int velocityMenuButtonX = 1173, velocityMenuButtonY = 271;
    constexpr int laneMenuCardX = 1000, laneMenuCardY = 250; // beside the button while the menu is open
    constexpr std::uint32_t cardColour = 0x40434a;
    constexpr std::uint32_t canvasColour = 0x27282c;   // the rows' background
    constexpr int randomizeX = 1046, randomizeY = 138; // the lane menu's Randomize button
    constexpr int questionX = 700, questionY = 300;    // the replace question's card
    constexpr std::uint32_t questionColour = 0x263238;
    constexpr int replaceX = 554, replaceY = 348; // its "Replace" button

    std::string readFile (const fs::path& path)
    {
        std::ifstream in (path, std::ios::binary);
        return std::string (std::istreambuf_iterator<char> (in), {});
    }
}

// Instance A's editor is closed while instance B has its lane menu open: A's editor goes at once
// (the host takes its window down straight after, and carries on without a window-system error),
// B's menu stays open and its buttons still work.
TEST (TwoEditorsInWindows, ClosingOneLeavesTheOthersLaneMenuOpenAndWorking)
{
    auto a = std::make_unique<EditorInWindow>();
    EditorInWindow b;
    ASSERT_TRUE (a->open && b.open);
    ASSERT_TRUE (a->settle() && b.settle());

    b.click (velocityMenuButtonX, velocityMenuButtonY);
    EditorInWindow::pumpFor ({ a.get(), &b }, 500);
    ASSERT_TRUE (b.shows (laneMenuCardX, laneMenuCardY, cardColour)) << "B's lane menu did not open";

    a->closeEditor();
    EditorInWindow::pumpFor ({ &b }, 500);
    a = nullptr;
    EditorInWindow::pumpFor ({ &b }, 300);

    EXPECT_TRUE (b.shows (laneMenuCardX, laneMenuCardY, cardColour)) << "B's lane menu went with A's editor";

    const auto before = b.host.getChunk();
    b.click (randomizeX, randomizeY);
    EditorInWindow::pumpFor ({ &b }, 300);
    EXPECT_NE (b.host.getChunk(), before) << "B's Randomize button did nothing";

    // The menu is still B's to dismiss, by a click outside it. (Where its Randomize button was, the
    // hold row shows again: the velocity bars under the rest of the card have changed.)
    b.click (600, 157);
    EditorInWindow::pumpFor ({ &b }, 600);
    EXPECT_TRUE (b.shows (randomizeX, randomizeY, canvasColour, 2)) << "B's lane menu did not close";
}

// Instance A's editor is closed while instance B asks whether to replace a preset: B's question
// stays, and is still answered by its own button.
TEST (TwoEditorsInWindows, ClosingOneLeavesTheOthersQuestionToItsOwnButtons)
{
    // The user's preset folder holds "Loose.davedade" (the scenarios' preset folder).
    const auto presets = fs::path (HostPlatform::getEnvironmentVariable ("HOME")) / "Documents" / "Varnex Vure" / "Varnex Vure Presets";
    fs::create_directories (presets);
    fs::copy (fs::path (VURE_GUI_PRESETS), presets, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const auto loose = presets / "Loose.davedade";
    const auto original = readFile (loose);
    ASSERT_FALSE (original.empty());

    auto a = std::make_unique<EditorInWindow>();
    EditorInWindow b;
    ASSERT_TRUE (a->open && b.open);
    ASSERT_TRUE (a->settle() && b.settle());

    // B loads the preset, changes a step and saves it as "Loose" again through "Save Preset as...",
    // typing the name into the framework's own chooser (Linux without a desktop's dialog program):
    // the question waits for an answer.
    b.click (509, 24);
    EditorInWindow::pumpFor ({ a.get(), &b }, 400);
    b.click (480, 129);
    EditorInWindow::pumpFor ({ a.get(), &b }, 300);
    b.click (196, 74);
    b.click (636, 24);
    EditorInWindow::pumpFor ({ a.get(), &b }, 400);
    b.click (680, 164);
    EditorInWindow::pumpFor ({ a.get(), &b }, 800);
    b.click (611, 473);
    std::string error;
    ASSERT_TRUE (b.window.typeText ("Loose", error)) << error;
    ASSERT_TRUE (b.window.pressKey (0, error)) << error; // return
    EditorInWindow::pumpFor ({ a.get(), &b }, 600);
    ASSERT_TRUE (b.shows (questionX, questionY, questionColour, 0)) << "B's question did not open";

    a->closeEditor();
    EditorInWindow::pumpFor ({ &b }, 500);
    a = nullptr;
    EditorInWindow::pumpFor ({ &b }, 300);

    ASSERT_TRUE (b.shows (questionX, questionY, questionColour, 0)) << "B's question went with A's editor";
    EXPECT_EQ (readFile (loose), original) << "B's question was answered";

    b.click (replaceX, replaceY);
    EditorInWindow::pumpFor ({ &b }, 400);
    EXPECT_FALSE (b.shows (questionX, questionY, questionColour, 0)) << "B's question is still open";
    EXPECT_NE (readFile (loose), original) << "B's \"Replace\" did not save the preset";
}

// An edit made just before the host closes the editor reaches the host once, before the host
// deletes the plug-in right after; after the deletion nothing comes.
TEST (EditorInWindow, AnEditJustBeforeTheCloseIsToldOnceBeforeTheDeletion)
{
    EditorInWindow e;
    ASSERT_TRUE (e.open);
    ASSERT_TRUE (e.settle());
    e.host.clearHostCalls();

    // The first gate step; the editor is closed and the plug-in deleted at once.
    const auto before = e.host.getChunk();
    e.click (196, 74);
    ASSERT_NE (e.host.getChunk(), before);
    e.closeEditor();
    const auto toldByTheClose = callsWith (e.host.getHostCalls(), 42);
    e.host.close();
    const auto toldByTheDeletion = callsWith (e.host.getHostCalls(), 42);

    std::this_thread::sleep_for (std::chrono::milliseconds (500));
    const auto calls = e.host.getHostCalls();

    EXPECT_EQ (toldByTheClose, 1);
    EXPECT_EQ (toldByTheDeletion, 1);
    EXPECT_EQ (callsWith (calls, 42), 1) << "a notice came after the plug-in was deleted";
}

// The host deletes the plug-in with its editor still open, just after an edit: the notice waiting
// for the edit is dropped with the plug-in, and nothing comes after the deletion.
TEST (EditorInWindow, DeletedWithItsEditorOpenItSendsNothingAfterwards)
{
    EditorInWindow e;
    ASSERT_TRUE (e.open);
    ASSERT_TRUE (e.settle());
    e.click (196, 74);
    e.host.clearHostCalls();

    e.host.close();
    const auto atTheDeletion = e.host.getHostCalls().size();
    e.open = false;
    e.window.destroy();
    std::this_thread::sleep_for (std::chrono::milliseconds (500));

    EXPECT_EQ (e.host.getHostCalls().size(), atTheDeletion);
    EXPECT_EQ (callsWith (e.host.getHostCalls(), 42), 0);
}

// A host sizes its window from effEditGetRect, asked before effEditOpen, after it or both, and may
// not let a later request change it: every answer is the size the editor keeps while it starts
// up (the global settings shown or not), and it asks for no other (audioMasterSizeWindow, 15).
TEST (EditorInWindow, OpensAtTheSizeItKeeps)
{
    static_assert (audioMasterSizeWindow == 15, "host opcodes by their numbers");

    struct Case
    {
        const char* name;
        std::string statePath;
        Size size;
        int x, y;             // a pixel at the bottom of the canvas
        std::uint32_t colour; // what it shows there
    };

    // The bottom panel's tiles, or without it the tooltip line.
    const Case cases[] = {
        { "the demo pattern, its settings shown", Vst2TestEnvironment::demoStatePath(), { 1205, 574 }, 12, 530, 0x1a1b1e },
        { "its settings hidden", VURE_SETTINGS_HIDDEN_STATE, { 1205, 413 }, 600, 400, 0x0d0d0d },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EditorInWindow e (c.statePath);
        ASSERT_TRUE (e.open);
        EXPECT_EQ (e.sizeBeforeOpening, c.size) << "before effEditOpen";
        EXPECT_EQ (e.editorSize(), c.size) << "right after effEditOpen";

        // The start-up: laid out at 10 ms, the bottom panel at 100 ms, the undo poll at 200 ms,
        // the processor's first commands at 500 ms.
        EditorInWindow::pumpFor ({ &e }, 1000);
        EXPECT_EQ (e.editorSize(), c.size) << "once started";
        EXPECT_EQ (Size (e.window.getWidth(), e.window.getHeight()), c.size);

        for (const auto& call : e.host.getHostCalls())
            if (call.opcode == 15)
                EXPECT_EQ (Size (call.index, (int) call.value), c.size) << "asked for at " << call.milliseconds << " ms";

        EXPECT_TRUE (e.shows (c.x, c.y, c.colour)) << "the bottom of the canvas is not painted";
    }
}
