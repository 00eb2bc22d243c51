#pragma once

/** Identifiers and numbering shared by the processor, the data model, the engines and the GUI.

    Every name here is persisted in host projects and preset files: never rename or reorder.
*/
namespace SeqIds
{
    // Value-tree types and the properties the core itself creates.
    constexpr const char* mainTree = "maintree";
    constexpr const char* snapMain = "snapmain";
    constexpr const char* scaleTree = "scaletree";
    constexpr const char* seqMain = "seqmain";
    constexpr const char* mainParams = "mainparams";
    constexpr const char* rowOrder = "roworder";
    constexpr const char* parameterStateType = "DADAZEROD";
    constexpr const char* stateTag = "DAVEDADE";
    constexpr const char* presetExtension = ".davedade";
    constexpr const char* presetWildcard = "*.davedade";
    constexpr const char* defaultStateFileName = "Default.varnextemp";
    constexpr const char* pluginVersionText = "1.0.0";

    // Main-tree properties that the core reads.
    constexpr const char* currentPattern = "Y_a";
    constexpr const char* midiPatternSelect = "Y_b";
    constexpr const char* stepLockMode = "A_x";
    constexpr const char* generalLaneLength = "A_y";
    constexpr const char* globalTranspose = "A_i";
    constexpr const char* scaleRoot = "Z_d";
    constexpr const char* transposeOrder = "Z_b";
    constexpr const char* rootShift = "Z_e";
    constexpr const char* scaleLock = "Z_g";

    // Snapshot property suffixes, after the lane letter.
    constexpr const char* snapSize = "_size";
    constexpr const char* snapDirection = "_dir";
    constexpr const char* snapStep = "_stp";
    constexpr const char* snapStepLock = "_stpl";
}

/** The fourteen lanes, "B" to "O", and their two numberings.

    The processor's snapshot, state and default-value code counts them alphabetically (0 = "B" to
    13 = "O"); the engines, the play-step mailbox and the lane panels use the RowId order
    0..13 = "C", "D", "E", "B", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O".
*/
namespace Lanes
{
    constexpr int count = 14;
    constexpr int numPatterns = 12;
    constexpr int numSteps = 16;

    constexpr char letterForIndex (int alphabeticalIndex) noexcept { return (char) ('B' + alphabeticalIndex); }
    constexpr int indexForLetter (char letter) noexcept { return letter - 'B'; }
    constexpr bool isLaneLetter (int c) noexcept { return c >= 'B' && c <= 'O'; }

    /** Lanes whose steps hold integers; the others ("C", "D", "E", "F", "G", "N") hold floats. */
    constexpr bool isIntLane (char letter) noexcept
    {
        return letter == 'B' || letter == 'H' || letter == 'I' || letter == 'J'
               || letter == 'K' || letter == 'L' || letter == 'M' || letter == 'O';
    }

    constexpr char letterForRowId (int rowId) noexcept
    {
        constexpr const char* order = "CDEBFGHIJKLMNO";
        return (rowId >= 0 && rowId < count) ? order[rowId] : '\0';
    }

    constexpr int rowIdForLetter (char letter) noexcept
    {
        switch (letter)
        {
            case 'C': return 0;
            case 'D': return 1;
            case 'E': return 2;
            case 'B': return 3;
            default: return isLaneLetter (letter) ? letter - 'B' : -1; // "F".."O" keep their place
        }
    }

    /** The default step value of each lane, in alphabetical order "B" to "O". */
    constexpr float defaultStepValues[count] = { 0.0f, 0.26f, 0.26f, 1.0f, 0.79f, 0.5f, 2.0f,
                                                 12.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f };

    namespace RowId
    {
        enum : int
        {
            pitchC = 0,
            pitchD,
            pitchProb,
            gate,
            velocity,
            gateLength,
            octave,
            transpose,
            slide,
            cc1,
            cc2,
            cc3,
            trigChance,
            ratchet
        };
    }
}

/** The processor's numbered timers. */
namespace ProcessorTimerId
{
    enum : int
    {
        drainMidiInput = 1,
        postReload = 2,
        postRefresh = 4,
        endStartupPhase = 5,
        undoTransaction = 7,
        postUndoButtons = 8,
        clearUndoHistory = 9,
        tellHostAboutEdits = 10,
        postLaneLengthCheck = 11,
        rereadPitchLanes = 12,

        highestId = 13
    };

    /** How long after a history change the postUndoButtons timer tells the editor. */
    inline constexpr int undoButtonsDelayMs = 500;
}

/** Command messages that the processor posts to its editor. */
namespace EditorCommandId
{
    enum : int
    {
        reloadMainTree = 1000,
        refreshFromState = 1002,
        startUndoRefresh = 1004,
        checkLaneLengths = 1005
    };
}
