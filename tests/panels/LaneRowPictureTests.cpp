#include "LaneRowsBench.h"

#include "panels/LaneCtrlPanel.h"

#include <gtest/gtest.h>

using namespace LaneRowsTest;

namespace
{
    const juce::Colour rowBackground { 0xff27282c };
    const juce::Colour black { 0xff000000 };

    struct LaneRowPictures : public ::testing::Test
    {
        LaneRowPictures()
        {
            letProcessorStart (p);

            LaneRowsTest::fillWithAPattern (p);

            p.mainTree.setProperty ("C_a", 11, nullptr);
            deliver();
        }

        HostHarness host;
        MirkSeqAudioProcessor& p = host.processor();
        GuiBench::ScopedVureLook look;
        LaneRowsBench bench { p };
    };
}

TEST_F (LaneRowPictures, BackgroundCornersFollowTheRowsShape)
{
    struct Case
    {
        LaneBasePanel& row;
        bool leftTop, leftBottom, rightTop, rightBottom; // rounded corners
    };

    const Case cases[] = { { bench.gate, true, false, true, false },  // shape 1
                           { bench.hold, false, true, false, true },  // shape 2
                           { bench.pitch, true, true, true, true } }; // shape 3

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.row.laneLetter);
        const auto image = GuiBench::paintToImage (c.row, 1.0f, black);
        const auto h = c.row.getHeight();

        auto corner = [&] (int x, int y, bool rounded) {
            if (rounded)
                EXPECT_FALSE (GuiBench::pixelIs (image, x, y, rowBackground, 2)) << x << ", " << y;
            else
                EXPECT_TRUE (GuiBench::pixelIs (image, x, y, rowBackground)) << x << ", " << y;
        };

        corner (8, 0, c.leftTop);
        corner (8, h - 1, c.leftBottom);
        corner (1196, 0, c.rightTop);
        corner (1196, h - 1, c.rightBottom);

        // Side panels are filled, the margins and the gap before the right panel are not.
        EXPECT_TRUE (GuiBench::pixelIs (image, 100, h / 2 + 20, rowBackground));
        EXPECT_TRUE (GuiBench::pixelIs (image, 4, h / 2, black));
        EXPECT_TRUE (GuiBench::pixelIs (image, 1080, 2, black));
    }
}

TEST_F (LaneRowPictures, ContactSheetOfTheRowsMenusAndPopUp)
{
    // Everything posted so far is delivered first; from here on no message or timer runs, so the
    // pictures do not depend on timing.
    deliver();

    // Each row shows its flag at its last step, fully faded in.
    for (auto* row : bench.rows())
    {
        row->handleCommandMessage (1000 + (int) row->rightPanel.stepSizeSlider.getValue());
        GuiBench::tickUntilStopped (row->stepSizeFlag);
    }

    // Every row has just moved on from step 1, whose highlight is fading, as when the host starts.
    bench.gate.stepPanel.setCurrentStep (0);
    bench.hold.stepPanel.setCurrentStep (0);
    bench.pitch.stepPanel.setCurrentStep (0);
    bench.velocity.stepPanel.setCurrentStep (0);
    bench.cc.stepPanel.setCurrentStep (0);
    bench.gate.stepPanel.setCurrentStep (5);
    bench.hold.stepPanel.setCurrentStep (-1);
    bench.pitch.stepPanel.setCurrentStep (5);
    bench.velocity.stepPanel.setCurrentStep (-1);
    bench.cc.stepPanel.setCurrentStep (-1);
    p.mainTree.setProperty ("A_x", 1, nullptr);
    bench.velocity.showStepLocks (true);

    // Golden pictures of each row at scale 1, as the bench shows them.
    for (auto* row : bench.rows())
        EXPECT_TRUE (GuiBench::matchesGolden (GuiBench::paintToImage (*row, 1.0f, juce::Colour (0xff0d0d0d)),
                                              "lane-row-" + row->laneLetter));

    GuiBench::ContactSheet sheet ("lane-rows", 1);

    for (auto* row : bench.rows())
        sheet.add (row->leftPanel.nameLabel.getText() + " row, scale 1", *row, 1.0f);

    sheet.add ("all five rows as placed, scale 1", GuiBench::paintToImage (bench, 1.0f));
    sheet.add ("gate row, scale 2", bench.gate, 2.0f);
    sheet.add ("CC row, scale 2", bench.cc, 2.0f);
    sheet.write();

    // The lane menus of the three shapes and the direction pop-up: the panel colour 40434A (inside
    // the 8 px margin), the density value in the lane's colour, and the "RANGE" section's title (in
    // white) only on the velocity and CC lanes.
    const juce::Colour panel { 0xff40434a };
    GuiBench::ContactSheet menus ("lane-menus", 4);

    for (auto* row : { (LaneBasePanel*) &bench.gate, (LaneBasePanel*) &bench.pitch, (LaneBasePanel*) &bench.velocity,
                       (LaneBasePanel*) &bench.cc })
    {
        SCOPED_TRACE (row->laneLetter);
        row->rightPanel.menuButton.setToggleState (true, juce::sendNotificationSync);
        auto* menu = row->rightPanel.getOpenLaneMenu();
        ASSERT_NE (menu, nullptr);
        menu->setTransform ({});

        const auto picture = GuiBench::paintToImage (*menu, 1.0f);
        const auto laneHue = LaneColourRule (*row->theme, row->rowId).getHue();
        const auto hasRange = row == &bench.velocity || row == &bench.cc;
        auto inLaneColour = [laneHue] (juce::Colour c) {
            return c.getSaturation() > 0.25f && c.getBrightness() > 0.5f && std::abs (c.getHue() - laneHue) < 0.02f;
        };
        auto whiteText = [] (juce::Colour c) { return c.getSaturation() < 0.1f && c.getBrightness() > 0.45f; };

        EXPECT_TRUE (GuiBench::pixelIs (picture, 4, picture.getHeight() / 2, panel));
        EXPECT_GT (GuiBench::countPixels (picture, { 131, 108, 52, 28 }, inLaneColour), 20) << "density value";
        EXPECT_EQ (GuiBench::countPixels (picture, { 8, 228, 80, 16 }, whiteText) > 20, hasRange) << "RANGE title";

        menus.add (row->laneLetter + " lane menu, scale 1", picture);
        menus.add (row->laneLetter + " lane menu, scale 2", *menu, 2.0f);
        row->rightPanel.getOpenLaneMenuBox()->dismiss();
        ASSERT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return row->rightPanel.getOpenLaneMenu() == nullptr; }));
    }

    // The pop-up's buttons on the panel colour; the pitch lane's mode (forward, the first) under
    // white at alpha 0x26.
    auto& popUp = bench.pitch.leftPanel.dirSelWindow;
    bench.pitch.leftPanel.openDirSelWindow();
    const auto popUpPicture = GuiBench::paintToImage (popUp, 1.0f);

    for (int mode = 0; mode < 6; ++mode)
    {
        const auto button = popUp.modeButtons[(size_t) mode].getBounds();
        EXPECT_TRUE (GuiBench::pixelIs (popUpPicture, button.getCentreX(), button.getY() + 2,
                                        mode == 0 ? panel.overlaidWith (juce::Colour (0x26ffffff)) : panel, 1))
            << "mode " << mode;
    }

    menus.add ("direction pop-up, pitch lane, scale 1", popUpPicture);
    menus.add ("direction pop-up, pitch lane, scale 2", popUp, 2.0f);
    menus.write();
}
