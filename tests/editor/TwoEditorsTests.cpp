#include "EditorTestSupport.h"

#include "editor/MenuPanel.h"
#include "harness/HostNotices.h"
#include "panels/LaneBasePanel.h"

namespace
{
    /** The menu windows the framework shows now, in the whole process. */
    int shownMenuWindows()
    {
        int shown = 0;
        auto& desktop = juce::Desktop::getInstance();

        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* c = desktop.getComponent (i); c != nullptr && c->getName() == "menu" && c->isVisible())
                ++shown;

        return shown;
    }

    RightCtrlPanel& velocityRowMenus (OpenEditor& open) { return open.mainPanel().getLaneRows()[3]->rightPanel; }
}

// Two instances in one host, each with its editor: the host closes A's editor while B has its lane
// menu and a question open, and A its preset action menu and a question. A's pop-ups go with it,
// at once; B's stay open and keep working.
TEST (TwoEditors, ClosingOneEndsOnlyItsOwnPopUps)
{
    ScopedFakeDisplay display;
    auto a = std::make_unique<OpenEditor>();
    OpenEditor b;
    a->settle();
    b.settle();

    velocityRowMenus (b).menuButton.triggerClick();
    ASSERT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return velocityRowMenus (b).getOpenLaneMenuBox() != nullptr; }, 1000));
    juce::Component::SafePointer<juce::CallOutBox> bLaneMenu (velocityRowMenus (b).getOpenLaneMenuBox());
    ASSERT_NE (bLaneMenu, nullptr);
    std::vector<bool> bAnswers;
    juce::Component::SafePointer<juce::AlertWindow> bQuestion (askReplaceQuestion (*b.editor, bAnswers));
    ASSERT_NE (bQuestion, nullptr);

    const auto menusOfB = shownMenuWindows();
    a->editor->openGlobalMenu (&a->mainPanel().menuPanel.presetButtons[MenuPanel::menuButton]);
    ASSERT_GT (shownMenuWindows(), menusOfB);
    std::vector<bool> aAnswers;
    juce::Component::SafePointer<juce::AlertWindow> aQuestion (askReplaceQuestion (*a->editor, aAnswers));
    ASSERT_NE (aQuestion, nullptr);

    a = nullptr;

    EXPECT_EQ (shownMenuWindows(), menusOfB) << "A's menu is still on screen";
    EXPECT_EQ (aQuestion, nullptr);
    ASSERT_NE (bLaneMenu, nullptr);
    EXPECT_TRUE (bLaneMenu->isCurrentlyModal (false));
    ASSERT_NE (bQuestion, nullptr);
    EXPECT_TRUE (bQuestion->isCurrentlyModal (false));

    // The framework's deferred work runs: nothing of B's is answered or dismissed by it.
    TestEnvironment::pumpMessages (100);
    EXPECT_TRUE (aAnswers.empty());
    EXPECT_TRUE (bAnswers.empty());
    EXPECT_NE (bLaneMenu, nullptr);
    ASSERT_NE (bQuestion, nullptr);

    // B's question is still answered by its own button.
    buttonOf (*bQuestion, "Replace")->triggerClick();
    ASSERT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return ! bAnswers.empty(); }, 1000));
    EXPECT_EQ (bAnswers, std::vector<bool> { true });
    EXPECT_NE (bLaneMenu, nullptr);
}

// A second editor opens while the first asks a question: the question stays where and as it is
// (opening an editor tells no other window of the process that its look changed, which would lay
// the question out afresh, its buttons elsewhere under its user's pointer).
TEST (TwoEditors, OpeningOneLeavesTheOthersQuestionAsItIs)
{
    ScopedFakeDisplay display;
    OpenEditor b;
    b.settle();

    std::vector<bool> bAnswers;
    juce::Component::SafePointer<juce::AlertWindow> bQuestion (askReplaceQuestion (*b.editor, bAnswers));
    ASSERT_NE (bQuestion, nullptr);
    const auto questionBounds = bQuestion->getBounds();
    const auto replaceBounds = buttonOf (*bQuestion, "Replace")->getBounds();

    OpenEditor a;
    a.settle();

    ASSERT_NE (bQuestion, nullptr);
    EXPECT_TRUE (bQuestion->isCurrentlyModal (false));
    EXPECT_EQ (bQuestion->getBounds(), questionBounds);
    EXPECT_EQ (buttonOf (*bQuestion, "Replace")->getBounds(), replaceBounds);
    EXPECT_TRUE (bAnswers.empty());
}
