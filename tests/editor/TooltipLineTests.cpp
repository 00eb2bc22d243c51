#include "EditorTestSupport.h"

#include "gui/GuiBench.h"

namespace
{
    /** The line's text as it would be with the pointer over a given component. */
    struct PointedTooltip : public TooltipComponent
    {
        juce::Component* findComponentUnderMouse() override { return pointedAt; }
        juce::Component* pointedAt = nullptr;
    };

    struct TippedComponent : public juce::Component,
                             public juce::SettableTooltipClient
    {
    };
}

TEST (TooltipLine, ShowsTheTipOfWhatIsUnderThePointerOnly)
{
    OpenEditor open;
    open.settle();
    auto& panel = open.mainPanel();

    PointedTooltip line;

    line.pointedAt = &panel.glbSizeKnob;
    line.timerCallback();
    EXPECT_EQ (line.getText(), "General lane length");

    line.pointedAt = &panel; // an empty area of the canvas
    line.timerCallback();
    EXPECT_EQ (line.getText(), "");

    line.pointedAt = nullptr;
    line.timerCallback();
    EXPECT_EQ (line.getText(), "");

    // A child without a tip shows nothing, even when its parent has one.
    TippedComponent parent;
    juce::Component child;
    parent.addAndMakeVisible (child);
    parent.setTooltip ("parent's tip");
    line.pointedAt = &child;
    line.timerCallback();
    EXPECT_EQ (line.getText(), "");

    line.pointedAt = &panel.shiftButtons[1];
    line.timerCallback();
    EXPECT_EQ (line.getText(), "Shift the all active lanes values to the right.");
}

TEST (TooltipLine, NothingWhileAModalComponentBlocks)
{
    TippedComponent blocked, modal;
    blocked.setTooltip ("blocked");
    blocked.addToDesktop (0);
    blocked.setVisible (true);

    TooltipComponent line;
    EXPECT_EQ (line.getTipFor (&blocked), "blocked");

    modal.enterModalState (false);
    EXPECT_EQ (line.getTipFor (&blocked), "");
    EXPECT_EQ (line.getTipFor (&modal), "");
    modal.exitModalState (0);
    juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
    TestEnvironment::pumpMessages (5);
    EXPECT_EQ (line.getTipFor (&blocked), "blocked");
}

TEST (TooltipLine, LineAndSwitchLayout)
{
    juce::ValueTree tree ("maintree");
    TooltipPanel line (tree);
    line.setSize (1205, 32);

    EXPECT_EQ (line.tooltipText.getBounds(), juce::Rectangle<int> (16, 8, 1000, 16));
    EXPECT_EQ (line.bottomPanelSwitch.getBounds(), juce::Rectangle<int> (1060, 4, 128, 24));
    EXPECT_EQ (line.tooltipText.getName(), "tooltip");
    EXPECT_EQ (line.bottomPanelSwitch.getName(), "Preset");
    EXPECT_TRUE (line.tooltipText.isTimerRunning());
    EXPECT_EQ (line.tooltipText.getTimerInterval(), 123);

    // A tree without the switch's property gets it as 0: the bottom panel shows.
    EXPECT_TRUE (tree.hasProperty ("A_z"));
    EXPECT_EQ ((int) tree.getProperty ("A_z"), 0);

    // Outside a main panel a click only changes "A_z".
    line.bottomPanelSwitch.triggerClick();
    TestEnvironment::pumpMessages (5);
    EXPECT_EQ ((int) tree.getProperty ("A_z"), 1);
}
