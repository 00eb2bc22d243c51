#include "EditorTestSupport.h"

#include "editor/VoMessageWindow.h"
#include "gui/GuiBench.h"

namespace
{
    bool backdropShown (MirkSeqAudioProcessorEditor& editor)
    {
        return editor.getBackdrop().getParentComponent() == &editor;
    }
}

TEST (AboutWindow, FloatsOverTheBlurredBackdropAndClosesOnAClick)
{
    for (const auto scale : { 1.0f, 2.0f })
    {
        OpenEditor open (scale);
        open.settle();
        auto& editor = *open.editor;

        editor.openAboutWindow();
        auto* about = editor.getAboutWindow();
        ASSERT_NE (about, nullptr);

        const auto w = editor.getWidth();
        EXPECT_EQ (about->getBounds(), juce::Rectangle<int> (w / 2 - 188, (int) (scale * 96.0f), 376, 246)) << scale;
        EXPECT_EQ (about->getTransform(), juce::AffineTransform::scale (scale, scale, (float) w / 2.0f, 96.0f * scale));
        EXPECT_TRUE (about->isAlwaysOnTop());

        // The backdrop comes 100 ms later, in front of the panels and behind the window; its picture
        // is the editor as it was, blurred, at the window's pixel size.
        EXPECT_FALSE (backdropShown (editor));
        EXPECT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return backdropShown (editor); }, 300));
        EXPECT_GT (editor.getIndexOfChildComponent (&editor.getBackdrop()), editor.getIndexOfChildComponent (open.editor->getMainPanel()));
        EXPECT_EQ (editor.getBackdrop().getImage().getWidth(), editor.getWidth());
        EXPECT_EQ (editor.getBackdrop().getImage().getHeight(), editor.getHeight());
        EXPECT_EQ (editor.getBackdrop().getBounds(), open.canvas());
        EXPECT_EQ (editor.getBackdrop().getTransform(), juce::AffineTransform::scale (editor.scaleFactor));

        // The window is painted in front of the backdrop.
        const auto painted = GuiBench::paintToImage (editor);
        EXPECT_TRUE (GuiBench::pixelIs (painted, about->getBoundsInParent().getCentreX(),
                                        about->getBoundsInParent().getY() + juce::roundToInt (scale * 20), juce::Colours::black));

        // A click anywhere on the card closes it and takes the backdrop away (here just under the top
        // edge, which stays where it is at every scale).
        GuiBench::SyntheticMouse mouse (editor);
        mouse.click ({ (float) w / 2.0f, 96.0f * scale + 10.0f });
        EXPECT_EQ (editor.getAboutWindow(), nullptr);
        EXPECT_FALSE (backdropShown (editor));
    }
}

TEST (AboutWindow, ClosedBeforeTheBackdropAppearsLeavesNoBackdrop)
{
    OpenEditor open;
    open.settle();
    auto& editor = *open.editor;

    editor.openAboutWindow();
    ASSERT_TRUE (editor.isTimerRunning (EditorTimerId::showBackdrop));
    editor.closeAboutWindow();
    TestEnvironment::pumpMessages (250);

    EXPECT_FALSE (backdropShown (editor));
    EXPECT_FALSE (editor.isTimerRunning (EditorTimerId::showBackdrop));

    // The panels still take clicks: the wordmark area opens the window again.
    GuiBench::SyntheticMouse mouse (editor);
    mouse.click ({ 40.0f, 20.0f });
    EXPECT_NE (editor.getAboutWindow(), nullptr);

    // Closing when nothing is open, or twice, is harmless.
    editor.closeAboutWindow();
    editor.closeAboutWindow();
    editor.removeBlurOverlay();
    EXPECT_FALSE (backdropShown (editor));
}

TEST (AboutWindow, TheWordmarkAreaOpensAndClosesIt)
{
    OpenEditor open;
    open.settle();
    auto& editor = *open.editor;

    struct Case
    {
        juce::Point<float> at;
        bool opens;
    };

    const Case cases[] = { { { 19.0f, 10.0f }, true }, { { 191.0f, 47.0f }, true }, { { 18.0f, 10.0f }, false }, { { 192.0f, 10.0f }, false } };

    for (const auto& c : cases)
    {
        GuiBench::SyntheticMouse mouse (editor);
        mouse.click (c.at);
        EXPECT_EQ (editor.getAboutWindow() != nullptr, c.opens) << c.at.toString();

        if (c.opens)
        {
            // A second click there closes it (the window does not cover the wordmark).
            mouse.click (c.at);
            EXPECT_EQ (editor.getAboutWindow(), nullptr) << c.at.toString();
        }
    }
}

TEST (AboutWindow, LooksAsLaidOut)
{
    GuiBench::ScopedVureLook look;
    VoMessageWindow about;
    about.setSize (376, 246);

    const auto image1 = GuiBench::paintToImage (about, 1.0f);
    const auto image2 = GuiBench::paintToImage (about, 2.0f);

    // Black card with rounded corners, white text in the version box and the notice line.
    EXPECT_TRUE (GuiBench::pixelIs (image1, 188, 100, juce::Colours::black));
    EXPECT_TRUE (GuiBench::pixelIs (image1, 0, 0, juce::Colours::transparentBlack));
    auto white = [] (juce::Colour c) { return c.getBrightness() > 0.8f && c.getAlpha() == 255; };
    EXPECT_GT (GuiBench::countPixels (image1, { 172, 62, 32, 16 }, white), 10);
    EXPECT_GT (GuiBench::countPixels (image1, { 32, 210, 312, 13 }, white), 100);
    EXPECT_EQ (GuiBench::countPixels (image1, { 0, 180, 376, 28 }, white), 0);
    EXPECT_GT (GuiBench::countPixels (image1, { 91, 32, 191, 26 }, [] (juce::Colour c) { return c.getBrightness() > 0.5f; }), 200);

    GuiBench::ContactSheet sheet ("about-window", 1);
    sheet.add ("about window 1x", image1);
    sheet.add ("about window 2x", image2);
    sheet.write();

    EXPECT_TRUE (GuiBench::matchesGolden (image1, "about-window"));
}

TEST (AboutWindow, EachOpeningBlursTheEditorAsItIsThen)
{
    OpenEditor open;
    open.settle();
    auto& editor = *open.editor;

    const auto blurredEditor = [&editor] {
        auto picture = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
        blurImage (picture);
        return picture;
    };

    const auto samePixels = [] (const juce::Image& a, const juce::Image& b) {
        if (a.getBounds() != b.getBounds())
            return false;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;

        return true;
    };

    juce::Image firstBackdrop;

    // Between the two openings a gate step goes on: the second picture must show it.
    for (const auto opening : { 1, 2 })
    {
        if (opening == 2)
        {
            open.processor().mainTree.setProperty ("B_c3", 1, nullptr);
            GuiBench::dispatchPendingMessages();
        }

        const auto expected = blurredEditor();
        editor.openAboutWindow();
        ASSERT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return backdropShown (editor); }, 1000));

        const auto& shown = editor.getBackdrop().getImage();
        EXPECT_TRUE (samePixels (shown, expected)) << "opening " << opening;

        if (opening == 1)
            firstBackdrop = shown.createCopy();
        else
            EXPECT_FALSE (samePixels (shown, firstBackdrop));

        editor.closeAboutWindow();
    }
}

TEST (AboutWindow, NothingUnderTheBackdropIsPaintedAndNothingIsLost)
{
    OpenEditor open;
    open.settle();
    auto& editor = *open.editor;

    GuiBench::FrameRecorder window (editor);
    window.paintPendingFrame();

    // Inside the fourth gate step's circle, beside its number.
    const juce::Point<int> step4 { 357, 74 };
    const auto offColour = GuiBench::pixel (window.picture(), step4.x, step4.y);

    editor.openAboutWindow();
    ASSERT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return backdropShown (editor); }, 1000));
    window.paintPendingFrame();

    // A step goes on under the backdrop: nobody could see it, so nothing is painted...
    open.processor().mainTree.setProperty ("B_c3", 1, nullptr);
    GuiBench::dispatchPendingMessages();
    EXPECT_TRUE (window.pendingArea().isEmpty());

    // ...and once the window closes the step shows.
    editor.closeAboutWindow();
    window.paintPendingFrame();
    EXPECT_NE (GuiBench::pixel (window.picture(), step4.x, step4.y), offColour);
}
