#include "StoredMainTree.h"
#include "ScaleData.h"
#include "SeqIds.h"
#include "SnapshotTree.h"
#include "ValueConversion.h"

#include <array>
#include <cmath>

namespace StoredMainTree
{
    namespace
    {
        /** States written before this version kept the live lanes of the current pattern only in
            the main tree. */
        constexpr float firstVersionWithLiveLanesInSnapshots = 0.85f;

        bool isFinite (double value) noexcept
        {
            return std::isfinite (value);
        }

        /** The property names of a lane in the main tree ("C_a", "C_b", "C_c0".., "C_d0"..) and in
            a snapshot ("C_size", "C_dir", "C_stp1".., "C_stpl1".."), made once: loads and saves
            copy every lane. */
        struct LaneIds
        {
            juce::Identifier size, direction, steps[Lanes::numSteps], locks[Lanes::numSteps];
            juce::Identifier snapSize, snapDirection, snapSteps[Lanes::numSteps], snapLocks[Lanes::numSteps];
        };

        const LaneIds& laneIds (int laneIndex)
        {
            static const auto table = [] {
                std::array<LaneIds, Lanes::count> t;

                for (int lane = 0; lane < Lanes::count; ++lane)
                {
                    const auto letter = juce::String::charToString ((juce::juce_wchar) Lanes::letterForIndex (lane));
                    auto& ids = t[(size_t) lane];
                    ids.size = letter + "_a";
                    ids.direction = letter + "_b";
                    ids.snapSize = letter + SeqIds::snapSize;
                    ids.snapDirection = letter + SeqIds::snapDirection;

                    for (int n = 0; n < Lanes::numSteps; ++n)
                    {
                        ids.steps[n] = letter + "_c" + juce::String (n);
                        ids.locks[n] = letter + "_d" + juce::String (n);
                        ids.snapSteps[n] = letter + SeqIds::snapStep + juce::String (n + 1);
                        ids.snapLocks[n] = letter + SeqIds::snapStepLock + juce::String (n + 1);
                    }
                }

                return t;
            }();

            return table[(size_t) laneIndex];
        }

        /** Main-tree values that reach the model's global fields, with the ranges the engines rely on.
            A stored tree may hold anything; out-of-range or unreadable values are brought into range
            before the tree goes live. */
        struct GlobalRange
        {
            const char* id;
            double lowest, highest;
            bool integral;
        };

        constexpr GlobalRange globalRanges[] = {
            { "A_b", 0.0, 13.0, true },
            { "A_d", 0.0, 1.0, false },
            { "A_f", -1.0, 1.0, false },
            { "A_g", 0.0, 2.0, true },
            { "A_h", 0.0, 4.0, true },
            { "A_i", 0.0, 24.0, true },
        };

        void bringStoredValuesIntoRange (juce::ValueTree& stored)
        {
            for (const auto& range : globalRanges)
            {
                const juce::Identifier id (range.id);

                if (! stored.hasProperty (id))
                    continue;

                const auto value = ValueConversion::readDouble (stored.getProperty (id));

                if (isFinite (value) && value >= range.lowest && value <= range.highest)
                    continue;

                const auto limited = isFinite (value) ? juce::jlimit (range.lowest, range.highest, value) : range.lowest;

                if (range.integral)
                    stored.setProperty (id, ValueConversion::truncToInt (limited), nullptr);
                else
                    stored.setProperty (id, limited, nullptr);
            }

            // The pattern index is read two ways (as a float for the model, by its leading digits for
            // the lanes shown); a value on which they disagree or that names no pattern would leave the
            // engine and the editor on different patterns.
            const juce::Identifier patternId (SeqIds::currentPattern);

            if (stored.hasProperty (patternId))
            {
                const auto value = stored.getProperty (patternId);
                const auto asFloat = ValueConversion::truncToInt (ValueConversion::readDouble (value));
                const auto asDigits = ValueConversion::leadingInteger (value);

                if (asFloat != asDigits || ! juce::isPositiveAndBelow (asFloat, Lanes::numPatterns))
                    stored.setProperty (patternId, juce::jlimit (0, Lanes::numPatterns - 1, asFloat), nullptr);
            }
        }

        /** What the loader does to a stored main tree before it goes live. */
        void prepareStoredMainTree (juce::ValueTree& stored)
        {
            bringStoredValuesIntoRange (stored);

            if (! stored.hasProperty (SeqIds::generalLaneLength))
                stored.setProperty (SeqIds::generalLaneLength, 15, nullptr);
        }

        /** What a main tree without a root ("Z_d") or a scale order ("Z_b") plays: C, with the
            scale before the transposition (combo ids 1). */
        struct ScaleSettingDefault
        {
            const char* id;
            int value;
        };

        constexpr ScaleSettingDefault rootDefault { SeqIds::scaleRoot, 1 }, transposeOrderDefault { SeqIds::transposeOrder, 1 };

        /** What the loader adds to the main tree once it holds the stored one. */
        void completeLoadedMainTree (juce::ValueTree& tree)
        {
            if (! tree.hasProperty (SeqIds::currentPattern))
                tree.setProperty (SeqIds::currentPattern, 0, nullptr);

            // The tree holds them as they play: the boxes bound to them then show what plays (a
            // box bound to a missing property shows nothing and writes 0), and a save writes it.
            for (const auto& setting : { rootDefault, transposeOrderDefault })
                if (! tree.hasProperty (setting.id))
                    tree.setProperty (setting.id, setting.value, nullptr);

            if (! tree.hasProperty (SeqIds::globalTranspose))
                tree.setProperty (SeqIds::globalTranspose, 12, nullptr);

            if (! tree.getChildWithName (SeqIds::snapMain).isValid())
            {
                juce::ValueTree snapMain (SeqIds::snapMain);

                for (int p = 0; p < Lanes::numPatterns; ++p)
                    snapMain.appendChild (juce::ValueTree (SnapshotTree::nameOf (p)), nullptr);

                tree.appendChild (snapMain, nullptr);
            }
        }

        /** The main tree's lanes of the pattern it shows, as snapshot properties. */
        void storeShownLanesOf (const juce::ValueTree& tree, juce::ValueTree& snapshot)
        {
            const auto copy = [&] (const juce::Identifier& from, const juce::Identifier& to) {
                if (const auto* value = tree.getPropertyPointer (from))
                    snapshot.setProperty (to, *value, nullptr);
            };

            for (int lane = 0; lane < Lanes::count; ++lane)
            {
                const auto& ids = laneIds (lane);
                copy (ids.size, ids.snapSize);
                copy (ids.direction, ids.snapDirection);

                for (int n = 0; n < Lanes::numSteps; ++n)
                {
                    copy (ids.steps[n], ids.snapSteps[n]);
                    copy (ids.locks[n], ids.snapLocks[n]);
                }
            }
        }

        /** Where "snap" + (pattern + 1) belongs among the snapshots there are: before the first of a
            later pattern. */
        int snapshotPosition (const juce::ValueTree& snapMain, int pattern)
        {
            for (int i = 0; i < snapMain.getNumChildren(); ++i)
            {
                const auto name = snapMain.getChild (i).getType().toString();

                if (name.startsWith ("snap") && name.substring (4).containsOnly ("0123456789")
                    && name.substring (4).getIntValue() > pattern + 1)
                    return i;
            }

            return -1;
        }

        /** Gives a stored main tree every snapshot "snap1".."snap12" and shows the current pattern's. */
        void completeSnapshots (juce::ValueTree& stored)
        {
            auto snapMain = stored.getChildWithName (SeqIds::snapMain);
            const auto current = juce::jlimit (0, Lanes::numPatterns - 1,
                                               ValueConversion::leadingInteger (stored.getProperty (SeqIds::currentPattern, 0)));

            // A snapshot the stored state lacks is made now: without it, what is edited in its pattern
            // would be stored nowhere and lost at the next switch and from the next save. The pattern shown
            // keeps the lanes the main tree shows; any other starts from the defaults, as it plays.
            for (int p = 0; p < Lanes::numPatterns; ++p)
            {
                const auto name = SnapshotTree::nameOf (p);

                if (snapMain.getChildWithName (name).isValid())
                    continue;

                juce::ValueTree created (name);

                if (p == current)
                    storeShownLanesOf (stored, created);

                snapMain.addChild (created, snapshotPosition (snapMain, p), nullptr);
            }

            // The main tree shows the current pattern as its snapshot holds it.
            const auto snapshot = SnapshotTree::in (stored, current);

            for (int lane = 0; lane < Lanes::count; ++lane)
                copyLaneInto (stored, snapshot, lane);
        }

        /** States written before firstVersionWithLiveLanesInSnapshots kept the live lanes of the
            current pattern only in the main tree: they are rebuilt from the stored snapshot. */
        void migrateLegacyLanes (juce::ValueTree& stored, const juce::XmlElement& storedMainTree)
        {
            const auto old = juce::ValueTree::fromXml (storedMainTree);
            const auto pattern = ValueConversion::leadingInteger (old.getProperty (SeqIds::currentPattern, 0));

            auto snapshot = SnapshotTree::in (old, pattern);

            if (! snapshot.isValid())
                snapshot = SnapshotTree::in (old, 0);

            if (! snapshot.isValid())
                return;

            for (int lane = 0; lane < Lanes::count; ++lane)
            {
                const auto& ids = laneIds (lane);
                const auto laneDefault = (double) Lanes::defaultStepValues[lane];

                stored.setProperty (ids.size, snapshot.getProperty (ids.snapSize, 15), nullptr);
                stored.setProperty (ids.direction, snapshot.getProperty (ids.snapDirection, 0), nullptr);

                for (int k = 0; k < Lanes::numSteps; ++k)
                    stored.setProperty (ids.steps[k], snapshot.getProperty (ids.snapSteps[k], laneDefault), nullptr);
            }
        }
    }

    float versionOf (const juce::XmlElement& state)
    {
        return NumberText::readFloat (state.getStringAttribute ("pluginVersion"));
    }

    LiveScale liveScaleOf (const juce::ValueTree& mainTree)
    {
        LiveScale live;
        live.scaleTree = mainTree.getChildWithName (SeqIds::scaleTree).createCopy();
        live.locked = live.scaleTree.isValid() && ValueConversion::readFloat (live.scaleTree.getProperty (SeqIds::scaleLock, 0)) > 0.5f;
        live.root = mainTree.getProperty (SeqIds::scaleRoot);
        live.transposeOrder = mainTree.getProperty (SeqIds::transposeOrder);
        return live;
    }

    juce::ValueTree load (const juce::XmlElement& storedMainTree, float version, bool withParameters, const LiveScale* liveScale)
    {
        auto stored = juce::ValueTree::fromXml (storedMainTree);
        prepareStoredMainTree (stored);
        completeLoadedMainTree (stored);

        auto newScale = stored.getChildWithName (SeqIds::scaleTree);

        if (liveScale != nullptr && newScale.isValid())
        {
            // The loaded lock takes the live lock's value. A stored value that already reads as it
            // stays as written, so a state read back and saved again keeps its bytes.
            if ((ValueConversion::readFloat (newScale.getProperty (SeqIds::scaleLock, 0)) > 0.5f) != liveScale->locked
                || ! newScale.hasProperty (SeqIds::scaleLock))
                newScale.setProperty (SeqIds::scaleLock, liveScale->locked ? 1 : 0, nullptr);

            if (liveScale->locked)
            {
                for (const auto* flag : ScaleData::pitchClassIds)
                {
                    const juce::Identifier id (flag);

                    if (newScale.hasProperty (id))
                        newScale.setProperty (id, liveScale->scaleTree.getProperty (id, 1), nullptr);
                }
            }
        }

        if (withParameters)
        {
            if (liveScale != nullptr && liveScale->locked)
            {
                // As they live; missing ones as they play.
                for (const auto& [setting, live] : { std::pair { rootDefault, liveScale->root },
                                                     std::pair { transposeOrderDefault, liveScale->transposeOrder } })
                    stored.setProperty (setting.id, live.isVoid() ? juce::var (setting.value) : live, nullptr);
            }

            if (version < firstVersionWithLiveLanesInSnapshots)
                migrateLegacyLanes (stored, storedMainTree);
        }

        completeSnapshots (stored);
        return stored;
    }

    std::unique_ptr<juce::XmlElement> storedForm (const juce::ValueTree& tree)
    {
        // The main tree is written as it will stand once loaded: the loader adds the properties a tree
        // lacks and shows the current pattern's lanes as its snapshot holds them. The live lanes may
        // hold the same numbers in another form (15.0 where the snapshot holds 15, a double where it
        // holds the float), and without this a state saved, loaded and saved again would not keep its
        // bytes. Nothing of the state's meaning changes.
        if (! tree.isValid())
            return {};

        auto stored = tree.createCopy();
        prepareStoredMainTree (stored);
        completeLoadedMainTree (stored);

        const auto snapshot = SnapshotTree::in (stored, ValueConversion::leadingInteger (stored.getProperty (SeqIds::currentPattern, 0)));

        if (snapshot.isValid())
            for (int lane = 0; lane < Lanes::count; ++lane)
                copyLaneInto (stored, snapshot, lane);

        return stored.createXml();
    }

    void copyLaneInto (juce::ValueTree target, const juce::ValueTree& snapshot, int laneIndex)
    {
        if (laneIndex < 0 || laneIndex >= Lanes::count)
            return;

        const auto& ids = laneIds (laneIndex);
        const juce::var stepDefault ((double) Lanes::defaultStepValues[laneIndex]), zero (0.0);

        target.setProperty (ids.size, snapshot.getProperty (ids.snapSize, 15.0), nullptr);
        target.setProperty (ids.direction, snapshot.getProperty (ids.snapDirection, zero), nullptr);

        for (int n = 0; n < Lanes::numSteps; ++n)
        {
            target.setProperty (ids.steps[n], snapshot.getProperty (ids.snapSteps[n], stepDefault), nullptr);
            target.setProperty (ids.locks[n], snapshot.getProperty (ids.snapLocks[n], zero), nullptr);
        }
    }
}
