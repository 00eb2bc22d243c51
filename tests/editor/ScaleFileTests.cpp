/*
 * Tests the scale file format: a written scale element must match a stored fixture byte for byte,
 * reading turns twelve flag attributes into pitch offsets, flag names map to key slots and to
 * offsets, and the shared folder scan lists scale files by their extension. Tests that touch files
 * work inside ScopedUserFolders and build their inputs with writeScaleFile.
 */
#include "ScaleTestSupport.h"

#include "editor/PresetFolderScan.h"

using namespace ScaleTest;

namespace
{
    // Slots 0 to 6 are on and 7 to 11 off; by the slot-to-offset order checked below, that turns
    // on offsets 0 2 4 5 7 9 11.
    const int majorBySlot[12] = { 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0 };
}

TEST (ScaleFiles, AreWrittenInTheExchangedFormatByteForByte)
{
    ScopedUserFolders folders;
    const auto target = folders.documents.getChildFile ("Scales/Bright D.varnexscl");

    // Missing folders are created, and the temporary file the write went through is gone.
    ASSERT_TRUE (ScaleFile::write (*ScaleFile::makeElement ("Bright D", 2, false, majorBySlot), target));

    const auto expected = bytesOf (fixture ("scales/Bright D.varnexscl"));
    // The fixture must be non-empty, so a missing fixture fails here rather than two empty blocks
    // comparing equal.
    ASSERT_GT (expected.getSize(), 0u);
    EXPECT_TRUE (bytesOf (target) == expected) << StateTest::firstDifference (bytesOf (target), expected);
    // One entry left in the Scales folder means only the target remains, with no temporary file
    // beside it.
    EXPECT_EQ (target.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
}

TEST (ScaleFiles, ReadingTakesOnlyTheFlagsByTheFlagRule)
{
    ScopedUserFolders folders;
    const auto file = [&folders] (const char* name) { return folders.documents.getChildFile (name); };

    struct Case
    {
        const char* what;
        juce::File file;
        const char* offsets;
    };

    // A missing flag counts as on, and a present one is on only when its leading integer is 1. In
    // the values case, Z_f1 to Z_f5 are absent, so offsets 1 3 6 8 10 join 0 and 2 from Z_e1 and
    // Z_e2.
    const Case cases[] = {
        { "every flag missing reads as Chromatic", writeScaleFile (file ("none.varnexscl"), { { "sc_presetname", "none" } }),
          "0 1 2 3 4 5 6 7 8 9 10 11" },
        { "only Z_e1 = 1 and Z_f1 = 0: every offset but 1",
          writeScaleFile (file ("two.varnexscl"), { { "Z_e1", "1" }, { "Z_f1", "0" } }), "0 2 3 4 5 6 7 8 9 10 11" },
        { "the element's name is not checked",
          writeScaleFile (file ("tag.varnexscl"), { { "Z_e2", "0" }, { "Z_f3", "0" } }, "Whatever"), "0 1 3 4 5 7 8 9 10 11" },
        { "the leading integer of the text counts: 1.7 and \" 1x\" are on; 2, 0.9, empty and text are off",
          writeScaleFile (file ("values.varnexscl"),
                          { { "Z_e1", "1.7" }, { "Z_e2", " 1x" }, { "Z_e3", "2" }, { "Z_e4", "0.9" }, { "Z_e5", "" }, { "Z_e6", "on" }, { "Z_e7", "-1" } }),
          "0 1 2 3 6 8 10" },
        { "name, root, root shift and pname are never read",
          writeScaleFile (file ("names.varnexscl"),
                          { { "sc_presetname", "Other" }, { "root", "7" }, { "rootshift", "1" }, { "pname", "Other" }, { "Z_f1", "0" }, { "Z_f2", "0" }, { "Z_f3", "0" }, { "Z_f4", "0" }, { "Z_f5", "0" } }),
          "0 2 4 5 7 9 11" },
    };

    for (const auto& c : cases)
    {
        const auto offsets = ScaleFile::readOffsets (c.file);
        ASSERT_TRUE (offsets.has_value()) << c.what;
        EXPECT_EQ (text (*offsets), c.offsets) << c.what;
    }

    // What cannot be read as XML, or is refused by the guarded reader, yields nothing.
    file ("text.varnexscl").replaceWithText ("not xml");
    // An internal DTD declares an external entity; the reader must refuse the whole file rather
    // than resolve the entity into a flag value.
    file ("doctype.varnexscl").replaceWithText ("<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY e SYSTEM \"/etc/passwd\">]><Preset Z_e1=\"&e;\"/>");
    file ("empty.varnexscl").create();

    for (const auto* name : { "text.varnexscl", "doctype.varnexscl", "empty.varnexscl", "missing.varnexscl" })
        EXPECT_FALSE (ScaleFile::readOffsets (file (name)).has_value()) << name;
}

TEST (ScaleFiles, FlagsMapToTheirOffsetsInKeySlotOrder)
{
    const char* bySlot[12] = { "Z_e1", "Z_e2", "Z_e3", "Z_e4", "Z_e5", "Z_e6", "Z_e7", "Z_f1", "Z_f2", "Z_f3", "Z_f4", "Z_f5" };
    // Slot n holds flag bySlot[n] and offset offsetOfSlot[n]: the seven Z_e flags come first, then
    // the five Z_f ones. Both lookups must name the same flag.
    const int offsetOfSlot[12] = { 0, 2, 4, 5, 7, 9, 11, 1, 3, 6, 8, 10 };

    for (int slot = 0; slot < 12; ++slot)
    {
        EXPECT_EQ (ScaleFile::flagIdOfSlot (slot).toString(), bySlot[slot]);
        EXPECT_EQ (ScaleFile::flagIdOfOffset (offsetOfSlot[slot]).toString(), bySlot[slot]);
    }
}

TEST (ScaleFiles, TheFolderScanListsDepthFirstWithTheExtensionInAnyCase)
{
    ScopedUserFolders folders;
    const auto root = folders.defaultScaleFolder();

    // Written in an order no listing would sort into the expected one by chance.
    for (const auto* path : { "b.varnexscl", "sub/a.varnexscl", "Z.VARNEXSCL", "sub/deeper/c.VarnexScl", "A2/x.varnexscl",
                              ".hidden.varnexscl", ".hidden-folder/h.varnexscl", "notes.txt", "sub/readme" })
        writeScaleFile (root.getChildFile (path), {});

    juce::StringArray relative;

    // At each level, files of sub-folders come before the folder's own files, so sub/deeper
    // precedes sub/a. Own files sort regardless of letter case (b before Z). Hidden files, hidden
    // folders and other extensions are left out.
    for (const auto& path : PresetFolderScan (ScaleFile::extension).listFiles (root))
        relative.add (juce::File (path).getRelativePathFrom (root));

    EXPECT_EQ (relative.joinIntoString (" "), "A2/x.varnexscl sub/deeper/c.VarnexScl sub/a.varnexscl b.varnexscl Z.VARNEXSCL");
}
