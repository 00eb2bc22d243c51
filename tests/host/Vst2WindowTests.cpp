#include "EditorWindow.h"
#include "Vst2TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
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

    /** How a host opens an editor: asking its size first (most do), or opening it first and
        asking after; or not yet. */
    enum class Opening
    {
        sizeFirst,
        openFirst,
        later
    };

    /** One instance of the plug-in with its editor open in a window of the host's own, the demo
        pattern (or another state) loaded. Coordinates are the editor's pixels (the canvas at 100 %). */
    struct EditorInWindow
    {
        explicit EditorInWindow (const std::string& statePath = Vst2TestEnvironment::demoStatePath(),
                                 Opening opening = Opening::sizeFirst, std::optional<EditorWindow::Position> where = {})
            : position (where)
        {
            std::string error;
            EXPECT_TRUE (host.open (Vst2TestEnvironment::entryPoint(), error)) << error;

            std::vector<std::uint8_t> chunk;
            EXPECT_TRUE (readStateChunk (statePath, chunk, error)) << error;
            host.setChunk (chunk);
            host.idle (200);

            if (opening != Opening::later)
                openEditor (opening);
        }

        EditorInWindow (Opening opening, EditorWindow::Position where) : EditorInWindow (Vst2TestEnvironment::demoStatePath(), opening, where) {}

        /** The host opens the editor in a window of its own and shows it. Opened first, the
            window starts at the demo's size and takes the size the editor answers after. */
        void openEditor (Opening opening)
        {
            if (opening == Opening::sizeFirst)
            {
                sizeBeforeOpening = editorSize();

                if (sizeBeforeOpening.first <= 0)
                    return;
            }

            const auto initial = opening == Opening::sizeFirst ? sizeBeforeOpening : Size (1205, 574);
            std::string error;
            EXPECT_TRUE (window.create ("two editors", initial.first, initial.second, error, position)) << error;
            host.onSizeWindow = [this] (int width, int height) {
                window.requestSize (width, height);
                return true;
            };

            open = host.dispatch (14, 0, 0, window.getParentHandle()) != 0;
            EXPECT_TRUE (open);

            if (opening == Opening::openFirst)
                if (const auto size = editorSize(); size != initial)
                    window.requestSize (size.first, size.second);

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

        void click (int x, int y, EditorWindow::Button button = EditorWindow::Button::left)
        {
            std::string error;
            ASSERT_TRUE (window.movePointer (x, y, error)) << error;
            pumpFor ({ this }, 30);
            ASSERT_TRUE (window.setButton (button, true, error)) << error;
            pumpFor ({ this }, 50);
            ASSERT_TRUE (window.setButton (button, false, error)) << error;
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
                    if (e != nullptr)
                        e->pump();

                std::this_thread::sleep_for (std::chrono::milliseconds (10));
            } while (Clock::now() < end);
        }

        /** Pumps the editors (nullptr: one the host has deleted) until done says so; false when
            it did not within the time. A busy machine is slow to answer, never wrong. */
        static bool pumpUntil (std::initializer_list<EditorInWindow*> editors, const std::function<bool()>& done,
                               int timeoutMs = 5000)
        {
            const auto end = Clock::now() + std::chrono::milliseconds (timeoutMs);

            while (! done())
            {
                if (Clock::now() > end)
                    return false;

                pumpFor (editors, 20);
            }

            return true;
        }

        Vst2Host host;
        EditorWindow window;
        bool open = false;
        Size sizeBeforeOpening;
        std::optional<EditorWindow::Position> position; // where the host puts the window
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
    constexpr std::uint32_t canvasColour = 0x27282c;        // the rows' background
    constexpr int randomizeX = 1046, randomizeY = 138;      // the lane menu's Randomize button
    constexpr int questionX = 700, questionY = 300;         // the replace question's card
    constexpr std::uint32_t questionColour = 0x263238;      // (the chooser before it has this colour too)
    constexpr int questionIconX = 370, questionIconY = 285; // its icon's disc
    constexpr std::uint32_t questionIconColour = 0x16646b;
    constexpr int replaceX = 554, replaceY = 348;                     // its "Replace" button
    constexpr int presetActionsX = 636, presetActionsY = 24;          // the top bar's preset menu button
    constexpr int presetActionsMenuX = 790, presetActionsMenuY = 300; // its menu's card
    constexpr int newPresetX = 668, newPresetY = 59;                  // the menu's "New preset"
    constexpr int nextPresetX = 384, nextPresetY = 24;                // the top bar's ">"
    constexpr int renameX = 680, renameY = 234;                       // the preset menu's "Rename"
    constexpr int renameCardX = 700, renameCardY = 95;                // the rename dialog's card
    constexpr int renameFieldX = 640, renameFieldY = 124;             // its name field, and where it has no text
    constexpr int renameFieldEndX = 800;
    constexpr std::uint32_t renameFieldColour = 0x1a1b1e;
    constexpr int fieldMenuCardBeside = 64, fieldMenuCardBelow = 100; // the field's own menu's card, from the pointer
    constexpr int selectAllBelow = 167;                               // its "Select All", from the pointer

    std::string readFile (const fs::path& path)
    {
        std::ifstream in (path, std::ios::binary);
        return std::string (std::istreambuf_iterator<char> (in), {});
    }
}

namespace
{
    /** What a host does with instance A while instance B has a pop-up open. Each of these reaches
        the plug-in's entry for A alone, and must leave B's pop-ups as they are. */
    struct OtherInstance
    {
        const char* what;
        Opening openedBefore; // how A's editor was opened before B's pop-up (later: it was not)
        bool sizedBefore;     // the host asked A's editor size before (and did not open it)
        void (*act) (std::unique_ptr<EditorInWindow>& a);
        bool showsAWindow = false; // the host shows a new window for A, which takes the keyboard focus
        bool withAQuestion = true; // also tried while B asks a question
    };

    const OtherInstance whatHostsDoWithA[] = {
        { "A's editor is closed", Opening::sizeFirst, false, [] (std::unique_ptr<EditorInWindow>& a) { a->closeEditor(); } },
        { "A's editor is opened, its size asked first", Opening::later, false,
          [] (std::unique_ptr<EditorInWindow>& a) { a->openEditor (Opening::sizeFirst); }, true },
        { "A's editor is opened, its size asked after", Opening::later, false,
          [] (std::unique_ptr<EditorInWindow>& a) { a->openEditor (Opening::openFirst); }, true },
        { "A is deleted, its editor sized but never opened", Opening::later, true, [] (std::unique_ptr<EditorInWindow>& a) { a = nullptr; } },
        // The question ends by the same path as the lane menu: the two cases below are not asked
        // again with a question.
        { "A's open editor is opened again", Opening::sizeFirst, false,
          [] (std::unique_ptr<EditorInWindow>& a) { a->host.dispatch (14, 0, 0, a->window.getParentHandle()); }, false, false },
        { "A is deleted, its editor never asked for", Opening::later, false, [] (std::unique_ptr<EditorInWindow>& a) { a = nullptr; }, false,
          false },
    };

    /** Instance A as the case has it before B's pop-up opens, and B with its editor open. Their
        windows do not overlap: one opened later would otherwise cover the other's pop-ups, where
        the window manager places it. */
    struct TwoInstances
    {
        explicit TwoInstances (const OtherInstance& theCase)
            : c (theCase), a (std::make_unique<EditorInWindow> (c.openedBefore, EditorWindow::Position { 0, 600 }))
        {
            if (c.sizedBefore)
                a->editorSize();
        }

        bool settle() { return b.open && b.settle() && (c.openedBefore == Opening::later || (a->open && a->settle())); }

        const OtherInstance& c;
        std::unique_ptr<EditorInWindow> a;
        EditorInWindow b { Opening::sizeFirst, EditorWindow::Position { 0, 0 } };
    };

    bool laneMenuShows (EditorInWindow& e) { return e.shows (laneMenuCardX, laneMenuCardY, cardColour); }
    bool questionShows (EditorInWindow& e)
    {
        return e.shows (questionX, questionY, questionColour, 0) && e.shows (questionIconX, questionIconY, questionIconColour, 0);
    }
}

// While B has its lane menu open, the host closes, opens or reopens A's editor, or deletes A: B's
// menu stays open and its buttons still work, and it is still B's to dismiss. (A's editor, where
// it goes, goes at once: the host takes its window down straight after, and carries on without a
// window-system error.)
TEST (TwoEditorsInWindows, WhatTheHostDoesWithOneLeavesTheOthersLaneMenuOpenAndWorking)
{
    for (const auto& c : whatHostsDoWithA)
    {
        SCOPED_TRACE (c.what);
        TwoInstances two (c);
        auto& a = two.a;
        auto& b = two.b;
        ASSERT_TRUE (two.settle());

        b.click (velocityMenuButtonX, velocityMenuButtonY);
        ASSERT_TRUE (EditorInWindow::pumpUntil ({ a.get(), &b }, [&] { return laneMenuShows (b); })) << "B's lane menu did not open";

        c.act (a);
        EditorInWindow::pumpFor ({ a.get(), &b }, 500);
        EXPECT_TRUE (laneMenuShows (b)) << "B's lane menu went";

        const auto before = b.host.getChunk();
        b.click (randomizeX, randomizeY);
        EXPECT_TRUE (EditorInWindow::pumpUntil ({ a.get(), &b }, [&] { return b.host.getChunk() != before; }))
            << "B's Randomize button did nothing";

        // Where its Randomize button was, the hold row shows again once the menu is dismissed by
        // a click outside it (the velocity bars under the rest of the card have changed).
        b.click (600, 157);
        EXPECT_TRUE (EditorInWindow::pumpUntil ({ a.get(), &b }, [&] { return b.shows (randomizeX, randomizeY, canvasColour, 2); }))
            << "B's lane menu did not close";
    }
}

// While B has its preset menu open (a menu in a window of its own), the host closes or reopens A's
// editor, or deletes A: B's menu stays open, and its items still work. (A window the host shows
// for A takes the keyboard focus from B, which closes B's menu, as any other program's window
// would: menus go when their program loses the focus.)
TEST (TwoEditorsInWindows, WhatTheHostDoesWithOneLeavesTheOthersMenuOpenAndWorking)
{
    for (const auto& c : whatHostsDoWithA)
    {
        if (c.showsAWindow)
            continue;

        SCOPED_TRACE (c.what);
        TwoInstances two (c);
        auto& a = two.a;
        auto& b = two.b;
        ASSERT_TRUE (two.settle());

        const auto menuShows = [&] { return b.shows (presetActionsMenuX, presetActionsMenuY, cardColour); };
        b.click (presetActionsX, presetActionsY);
        ASSERT_TRUE (EditorInWindow::pumpUntil ({ a.get(), &b }, menuShows)) << "B's menu did not open";

        c.act (a);
        EditorInWindow::pumpFor ({ a.get(), &b }, 500);

        if (! menuShows())
        {
            ADD_FAILURE() << "B's menu went";
            continue;
        }

        // "New preset" puts B's demo pattern away.
        const auto before = b.host.getChunk();
        b.click (newPresetX, newPresetY);
        EXPECT_TRUE (EditorInWindow::pumpUntil ({ a.get(), &b }, [&] { return b.host.getChunk() != before; }))
            << "B's \"New preset\" did nothing";
    }
}

// While the name field of B's rename dialog shows its own menu (the framework's Cut, Copy, Paste...),
// the host closes or reopens A's editor, or deletes A: B's menu stays open and still works on its
// field.
TEST (TwoEditorsInWindows, WhatTheHostDoesWithOneLeavesTheOthersTextFieldMenuOpenAndWorking)
{
    // The user's preset folder holds "Bass/One.davedade" (the scenarios' preset folder).
    const auto presets = fs::path (HostPlatform::getEnvironmentVariable ("HOME")) / "Documents" / "Varnex Vure" / "Varnex Vure Presets";

    for (const auto& c : whatHostsDoWithA)
    {
        if (c.showsAWindow)
            continue;

        SCOPED_TRACE (c.what);
        fs::remove_all (presets);
        fs::create_directories (presets);
        fs::copy (fs::path (VURE_GUI_PRESETS), presets, fs::copy_options::recursive);
        ASSERT_TRUE (fs::exists (presets / "Bass" / "One.davedade"));

        TwoInstances two (c);
        auto& a = two.a;
        auto& b = two.b;
        ASSERT_TRUE (two.settle());

        // B steps to "One", chooses Rename, types a name and right-clicks in the field.
        b.click (nextPresetX, nextPresetY);
        EditorInWindow::pumpFor ({ a.get(), &b }, 400);
        b.click (presetActionsX, presetActionsY);
        ASSERT_TRUE (EditorInWindow::pumpUntil ({ a.get(), &b }, [&] { return b.shows (presetActionsMenuX, presetActionsMenuY, cardColour); }))
            << "B's preset menu did not open";
        EditorInWindow::pumpFor ({ a.get(), &b }, 200);
        b.click (renameX, renameY);
        ASSERT_TRUE (EditorInWindow::pumpUntil ({ a.get(), &b }, [&] {
            return b.shows (renameCardX, renameCardY, cardColour) && b.shows (renameFieldEndX, renameFieldY, renameFieldColour);
        })) << "B's rename dialog did not open";
        b.click (renameFieldX, renameFieldY);
        std::string error;
        ASSERT_TRUE (b.window.typeText ("Two", error)) << error;
        b.click (renameFieldX, renameFieldY, EditorWindow::Button::right);

        // The menu opens at the pointer, to its right or, without room there, to its left.
        int menuX = 0;
        const auto menuShows = [&] { return menuX != 0 && b.shows (menuX, renameFieldY + fieldMenuCardBelow, cardColour); };
        ASSERT_TRUE (EditorInWindow::pumpUntil ({ a.get(), &b }, [&] {
            for (const auto x : { renameFieldX + fieldMenuCardBeside, renameFieldX - fieldMenuCardBeside })
                if (menuX = x; menuShows())
                    return true;

            menuX = 0;
            return false;
        })) << "B's field menu did not open";

        c.act (a);
        EditorInWindow::pumpFor ({ a.get(), &b }, 500);

        if (! menuShows())
        {
            ADD_FAILURE() << "B's field menu went";
            continue;
        }

        // "Select All", then a name typed over it: the preset takes that name.
        b.click (menuX, renameFieldY + selectAllBelow);
        EditorInWindow::pumpFor ({ a.get(), &b }, 200);
        ASSERT_TRUE (b.window.typeText ("Lead", error)) << error;
        ASSERT_TRUE (b.window.pressKey (0, error)) << error; // return
        EXPECT_TRUE (EditorInWindow::pumpUntil ({ a.get(), &b }, [&] { return fs::exists (presets / "Bass" / "Lead.davedade"); }))
            << "B's preset was not renamed by what its field's menu selected";
        EXPECT_FALSE (fs::exists (presets / "Bass" / "One.davedade"));
    }
}

// While B asks whether to replace a preset, the host closes or opens A's editor, or deletes A: B's
// question stays, and is still answered by its own button, which saves.
TEST (TwoEditorsInWindows, WhatTheHostDoesWithOneLeavesTheOthersQuestionToItsOwnButtons)
{
    // The user's preset folder holds "Loose.davedade" (the scenarios' preset folder).
    const auto presets = fs::path (HostPlatform::getEnvironmentVariable ("HOME")) / "Documents" / "Varnex Vure" / "Varnex Vure Presets";
    const auto loose = presets / "Loose.davedade";

    for (const auto& c : whatHostsDoWithA)
    {
        if (! c.withAQuestion)
            continue;

        SCOPED_TRACE (c.what);
        fs::create_directories (presets);
        fs::copy (fs::path (VURE_GUI_PRESETS), presets, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        const auto original = readFile (loose);
        ASSERT_FALSE (original.empty());

        TwoInstances two (c);
        auto& a = two.a;
        auto& b = two.b;
        ASSERT_TRUE (two.settle());

        // B loads the preset, changes a step and saves it as "Loose" again through "Save Preset
        // as...", typing the name into the framework's own chooser (Linux without a desktop's
        // dialog program): the question waits for an answer.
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
        ASSERT_TRUE (EditorInWindow::pumpUntil ({ a.get(), &b }, [&] { return questionShows (b); })) << "B's question did not open";

        c.act (a);
        EditorInWindow::pumpFor ({ a.get(), &b }, 800);

        EXPECT_EQ (readFile (loose), original) << "B's question was answered";

        if (! questionShows (b))
        {
            ADD_FAILURE() << "B's question went, or moved";
            continue;
        }

        // The question's window goes. (Its picture can stay a while over the editor under it, on a
        // busy X server without a compositing manager, where that window repaints the area in
        // its own time.)
        b.click (replaceX, replaceY);
        EXPECT_TRUE (EditorInWindow::pumpUntil ({ a.get(), &b }, [&] { return ! b.window.isWindowShown ("Replace Preset"); }))
            << "B's question is still open";
        EXPECT_TRUE (EditorInWindow::pumpUntil ({ a.get(), &b }, [&] { return readFile (loose) != original; }))
            << "B's \"Replace\" did not save the preset";
    }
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
