/*  vure-host: plays an installed Varnex Vure through its VST2 entry and prints the MIDI it produces.

    Output: one line per event, "sample byte byte ...", the sample counted from the start of play
    and the bytes in upper-case hex. Nothing else goes to standard output, and for a given plug-in
    state and transport the lines are always the same.

    With the editor options it first opens the plug-in's editor in a window of its own and acts on
    it as a user would (EditorSession.h).
*/

#include "CommandLineNumbers.h"
#include "EditorSession.h"
#include "PluginLibrary.h"
#include "Vst2Host.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace
{
    // The run's settings; each field keeps the default shown unless its option is given.
    struct Options
    {
        std::string pluginPath;
        std::string stateFile;
        std::string saveStateFile;
        // Names or index strings with their normalised values, kept in command-line order.
        std::vector<std::pair<std::string, float>> parameters;
        double bars = 4.0;
        double bpm = 120.0;
        int timeSigNumerator = 4;
        int timeSigDenominator = 4;
        double sampleRate = 48000.0;
        int blockSize = 512;
        bool listParameters = false;
        // Distinguishes an explicit --bars from the default, so a run with the editor plays only
        // when asked.
        bool barsGiven = false;
        EditorOptions editor;
    };

    void printUsage (std::FILE* to)
    {
        std::fprintf (to,
                      "usage: vure-host [options]\n"
                      "Plays the plug-in through its VST2 entry and prints each MIDI event it sends as\n"
                      "\"sample bytes...\" (hex), the sample counted from the start of play.\n"
                      "\n"
                      "  --plugin PATH       the plug-in library (default: %s)\n"
                      "  --state FILE        load this state first: a host chunk (\"VC2!...\") or a preset file's XML\n"
                      "  --param NAME=VALUE  set a parameter, by name or host index, to a normalised value 0..1\n"
                      "                      (repeatable, applied in order after the state)\n"
                      "  --bars N            bars to play (default 4; with the editor, none unless given)\n"
                      "  --bpm X             tempo in beats per minute (default 120)\n"
                      "  --timesig N/D       time signature (default 4/4)\n"
                      "  --rate HZ           sample rate (default 48000)\n"
                      "  --block N           block size in samples (default 512)\n"
                      "  --save-state FILE   write the plug-in's state chunk to FILE at the end\n"
                      "  --list-parameters   print \"index name = text\" for every parameter instead of playing\n"
                      "  --help              this text\n",
                      HostPlatform::getDefaultPluginPath().c_str());
        // The editor's own options are listed after the host's.
        printEditorUsage (to);
    }

    using CommandLine::parseInteger;
    using CommandLine::parseNumber;

    /** Returns an error message, or an empty string when the options are good. */
    std::string parseOptions (int argc, char** argv, Options& options)
    {
        // The default is set before the loop so that a later --plugin replaces it.
        options.pluginPath = HostPlatform::getDefaultPluginPath();

        for (int i = 1; i < argc; ++i)
        {
            const std::string option = argv[i];

            // Usage is printed and the process exits with 0 at once; options after it are not
            // checked.
            if (option == "--help" || option == "-h")
            {
                printUsage (stdout);
                std::exit (0);
            }

            if (option == "--list-parameters")
            {
                options.listParameters = true;
                continue;
            }

            // Editor options are parsed by their own code. takesValue says whether the next
            // argument is consumed, and options without a value get an empty string.
            if (bool takesValue = false; isEditorOption (option, takesValue))
            {
                if (takesValue && i + 1 >= argc)
                    return option + " needs a value";

                const auto problem = parseEditorOption (option, takesValue ? argv[++i] : "", options.editor);

                if (! problem.empty())
                    return problem;

                continue;
            }

            static const char* const optionsWithValue[] = { "--plugin", "--state", "--save-state", "--param", "--bars",
                                                            "--bpm", "--timesig", "--rate", "--block" };

            // Every remaining option takes a value, so a name outside this list is refused here.
            if (std::find (std::begin (optionsWithValue), std::end (optionsWithValue), option) == std::end (optionsWithValue))
                return "unknown option " + option;

            if (i + 1 >= argc)
                return option + " needs a value";

            // The next argument is taken even if it starts with "--": "--state --bars" reads a
            // file named "--bars".
            const std::string value = argv[++i];

            if (option == "--plugin")
            {
                options.pluginPath = value;
            }
            else if (option == "--state")
            {
                options.stateFile = value;
            }
            else if (option == "--save-state")
            {
                options.saveStateFile = value;
            }
            else if (option == "--param")
            {
                // rfind lets the name itself hold '=': "a=b=0.5" gives the name "a=b" and 0.5. An
                // empty name (equals at 0) is refused.
                const auto equals = value.rfind ('=');
                double number = 0.0;

                if (equals == std::string::npos || equals == 0 || ! parseNumber (value.substr (equals + 1), number)
                    || number < 0.0 || number > 1.0)
                    return "--param wants NAME=VALUE with a value from 0 to 1, not \"" + value + "\"";

                options.parameters.emplace_back (value.substr (0, equals), (float) number);
            }
            else if (option == "--bars")
            {
                // Any bar count above 0 and up to 10000 is accepted, fractions included.
                if (! parseNumber (value, options.bars) || options.bars <= 0.0 || options.bars > 10000.0)
                    return "--bars wants a number of bars above 0";

                options.barsGiven = true;
            }
            else if (option == "--bpm")
            {
                if (! parseNumber (value, options.bpm) || options.bpm < 1.0 || options.bpm > 999.0)
                    return "--bpm wants a tempo from 1 to 999";
            }
            else if (option == "--timesig")
            {
                const auto slash = value.find ('/');

                // "7/8" splits at the slash into 7 and 8; both parts must be whole numbers from 1
                // to 64.
                if (slash == std::string::npos
                    || ! parseInteger (value.substr (0, slash), options.timeSigNumerator)
                    || ! parseInteger (value.substr (slash + 1), options.timeSigDenominator)
                    || options.timeSigNumerator < 1 || options.timeSigNumerator > 64
                    || options.timeSigDenominator < 1 || options.timeSigDenominator > 64)
                    return "--timesig wants N/D, such as 4/4 or 7/8";
            }
            else if (option == "--rate")
            {
                if (! parseNumber (value, options.sampleRate) || options.sampleRate < 1000.0 || options.sampleRate > 768000.0)
                    return "--rate wants a sample rate from 1000 to 768000";
            }
            else if (option == "--block")
            {
                if (! parseInteger (value, options.blockSize) || options.blockSize < 1 || options.blockSize > 65536)
                    return "--block wants a block size from 1 to 65536";
            }
        }

        return {};
    }

    int findParameterByNameOrIndex (Vst2Host& host, const std::string& key)
    {
        int index = -1;

        // A key that parses as an integer is used only as an index, even if some parameter bears
        // that name; an index out of range gives -1.
        if (parseInteger (key, index))
            return index >= 0 && index < host.getNumParameters() ? index : -1;

        return host.findParameter (key);
    }

    int run (const Options& options)
    {
        std::string error;
        std::vector<std::uint8_t> state;

        // The state file is read before the plug-in is loaded, so a missing or empty file fails
        // without loading anything.
        if (! options.stateFile.empty() && ! readStateChunk (options.stateFile, state, error))
        {
            std::fprintf (stderr, "vure-host: %s\n", error.c_str());
            return 1;
        }

        PluginLibrary library;
        const auto entry = Vst2Host::loadEntryPoint (library, options.pluginPath, error);

        if (entry == nullptr)
        {
            std::fprintf (stderr, "vure-host: %s\n", error.c_str());
            return 1;
        }

        int result = 0;

        {
            // The host lives in its own scope, declared after the library, so it closes the
            // plug-in before the library goes out of scope.
            Vst2Host host;

            // On this early return and on the later ones, the host's destructor still closes the
            // instance.
            if (! host.open (entry, error))
            {
                std::fprintf (stderr, "vure-host: %s\n", error.c_str());
                return 1;
            }

            // The state is applied before the parameters, so each --param overrides the value the
            // state set.
            if (! state.empty())
                host.setChunk (state);

            for (const auto& [key, value] : options.parameters)
            {
                const auto index = findParameterByNameOrIndex (host, key);

                if (index < 0)
                {
                    std::fprintf (stderr, "vure-host: the plug-in has no parameter \"%s\"\n", key.c_str());
                    return 1;
                }

                host.setParameter (index, value);
            }

            if (options.editor.open)
            {
                const SessionTransport transport { options.sampleRate, options.blockSize, options.bpm,
                                                   options.timeSigNumerator, options.timeSigDenominator };
                // Host calls are printed to standard error even when the session fails, before its
                // error message.
                const auto ok = runEditorSession (host, options.editor, transport, error);

                // What the plug-in asked of the host or told it, from the load on: the scenarios
                // look for the requests and notifications an edit or a resize makes.
                for (const auto& call : host.getHostCalls())
                    std::fprintf (stderr, "vure-host: host call %d %d %lld at %.0f ms\n", call.opcode, call.index,
                                  (long long) call.value, call.milliseconds);

                if (! ok)
                {
                    std::fprintf (stderr, "vure-host: %s\n", error.c_str());
                    return 1;
                }
            }

            // Listing replaces playing; the state can still be saved below.
            if (options.listParameters)
            {
                for (int i = 0; i < host.getNumParameters(); ++i)
                    std::printf ("%d %s = %s\n", i, host.getParameterName (i).c_str(), host.getParameterDisplay (i).c_str());
            }
            else if (! options.editor.open || options.barsGiven)
            {
                // Playing happens without the editor, or with it only when --bars was given; the
                // transport takes the command-line tempo and time signature.
                host.transport.playing = true;
                host.transport.tempo = options.bpm;
                host.transport.timeSigNumerator = options.timeSigNumerator;
                host.transport.timeSigDenominator = options.timeSigDenominator;

                // Straight from the load to the first block, as an offline render does: the state
                // plays from there, whatever the plug-in's message thread has still to do.
                host.prepare (options.sampleRate, options.blockSize);

                const auto quartersPerBar = options.timeSigNumerator * 4.0 / options.timeSigDenominator;
                // 4 bars of 4/4 at 120 bpm and 48000 Hz give 4 × 4 × 60 / 120 × 48000 = 384000
                // samples; in 7/8 a bar counts 3.5 quarters.
                const auto totalSamples = (std::int64_t) std::llround (options.bars * quartersPerBar * 60.0 / options.bpm * options.sampleRate);

                // The last block holds only what is left: 1000 samples with blocks of 512 give
                // 512, then 488.
                for (std::int64_t done = 0; done < totalSamples; done += options.blockSize)
                    host.processBlock ((int) std::min<std::int64_t> (options.blockSize, totalSamples - done));

                // Events are printed only after all blocks, in the order they arrived.
                for (const auto& event : host.received)
                    std::printf ("%s\n", formatEventLine (event).c_str());

                // Events sent outside processing make the exit status 1, but the lines above are
                // still printed.
                if (host.eventsOutsideProcessing > 0)
                {
                    std::fprintf (stderr, "vure-host: the plug-in sent %d events outside processing\n",
                                  host.eventsOutsideProcessing.load());
                    result = 1;
                }
            }

            if (! options.saveStateFile.empty())
            {
                // The chunk is taken after playing or listing, so it holds whatever the run
                // changed; an empty answer writes an empty file.
                const auto chunk = host.getChunk();
                std::ofstream out (std::filesystem::u8path (options.saveStateFile), std::ios::binary | std::ios::trunc);
                out.write (reinterpret_cast<const char*> (chunk.data()), (std::streamsize) chunk.size());

                if (! out.flush())
                {
                    std::fprintf (stderr, "vure-host: cannot write %s\n", options.saveStateFile.c_str());
                    result = 1;
                }
            }

            // The instance is closed explicitly here, before the scope ends.
            host.close();
        }

        std::fflush (stdout);
        return result;
    }
}

int main (int argc, char** argv)
{
    // Line ends are set before anything reaches standard output.
    HostPlatform::useUnixLineEndsOnStandardOutput();

    Options options;
    const auto problem = parseOptions (argc, argv, options);

    if (! problem.empty())
    {
        std::fprintf (stderr, "vure-host: %s\n\n", problem.c_str());
        printUsage (stderr);
        // A usage problem exits with 2, which sets it apart from the 1 that run returns on
        // failure.
        return 2;
    }

    return run (options);
}
