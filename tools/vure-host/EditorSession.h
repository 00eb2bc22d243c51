#pragma once

#include "EditorWindow.h"
#include "Vst2Host.h"

#include <cstdio>
#include <string>
#include <vector>

/** One step of a scripted editor session, in the order given on the command line. */
struct EditorAction
{
    enum class Kind
    {
        wait,
        screenshot,
        move,
        moveBy,
        press,
        release,
        click,
        quickClick,
        doubleClick,
        drag,
        dragBy,
        scroll,
        modifiers,
        key,
        type
    };

    Kind kind = Kind::wait;
    EditorWindow::Button button = EditorWindow::Button::left;
    double x = 0.0, y = 0.0, toX = 0.0, toY = 0.0; ///< editor pixels, or canvas pixels with --canvas (moveBy, dragBy: toX, toY the distance)
    int amount = 0;                                ///< wait: ms; screenshot: ms after showing (-1 now); scroll: notches; modifiers: flags; key: index in keyNames
    std::string text;                              ///< screenshot: file; type: the text
};

/** What the editor mode of the host tool is asked to do. */
struct EditorOptions
{
    bool open = false;        ///< any editor option turns the mode on
    bool roll = false;        ///< the transport plays while the editor is open
    double canvasWidth = 0.0; ///< > 0: action coordinates are on a canvas this wide, scaled to the editor
    std::string rollMidiFile; ///< where the events sent while the editor was open go
    std::vector<EditorAction> actions;
};

/** The transport of the session, as the host tool's play options set it. */
struct SessionTransport
{
    double sampleRate = 48000.0;
    int blockSize = 512;
    double bpm = 120.0;
    int timeSigNumerator = 4;
    int timeSigDenominator = 4;
};

/** True when the option belongs to the editor mode; takesValue tells whether a value follows it. */
bool isEditorOption (const std::string& option, bool& takesValue);

/** Takes one editor option (and its value). Returns an error message, or an empty string. */
std::string parseEditorOption (const std::string& option, const std::string& value, EditorOptions& options);

/** The editor mode's part of the tool's --help text. */
void printEditorUsage (std::FILE* to);

/** Opens the plug-in's editor in a window of its own, runs the actions while the plug-in is
    processing on an audio thread of its own (the transport stopped, or playing with roll), closes
    the editor and the window, and leaves the host unprepared with its transport and counters back
    at the start, as before the session. False and a message on failure; the editor is closed then
    too. */
bool runEditorSession (Vst2Host& host, const EditorOptions& options, const SessionTransport& transport, std::string& error);
