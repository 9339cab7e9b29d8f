// The social-network link cancel box: confirm sends the cancel once and
// closes; Escape and the close button close without sending.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTestFixture.h"
#include "RecordingSoundInterface.h"
#include "WindowTestSupport.h"
#include "mail/KOrvanFacebookCancelDlg.h"
#include "ui/KButtonBase.h"
#include "ui/KOrvansWindowManager.h"

namespace {

class FacebookCancelTest : public GameTestFixture {
protected:
    // Loads the box from a layout of its confirm button, two plain windows
    // and its close button.
    void Load(KOrvanFacebookCancelDlg*& box) {
        UI().Layouts({{8, 24, 24, 16, 8, 0, 40, 8, 8, 0}});
        std::string t = R"(<Layout><Dialog Class="KOrvanFacebookCancelDlg" Width="300" Height="140">)";
        t += R"(<Child Kind="KButton" X="40" Y="100" Width="80" Height="24"/>)";
        t += R"(<Child Kind="KWindowBase" X="0" Y="0" Width="8" Height="8"/>)";
        t += R"(<Child Kind="KWindowBase" X="0" Y="0" Width="8" Height="8"/>)";
        t += R"(<Child Kind="KButton" X="180" Y="100" Width="80" Height="24"/>)";
        t += "</Dialog></Layout>";
        const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), t);
        ASSERT_EQ(made.size(), 1u);
        box = dynamic_cast<KOrvanFacebookCancelDlg*>(made[0]);
        ASSERT_NE(box, nullptr);
    }
};

TEST_F(FacebookCancelTest, ConfirmSendsOnceEscapeOnlyCloses) {
    KOrvanFacebookCancelDlg* box = nullptr;
    ASSERT_NO_FATAL_FAILURE(Load(box));
    ASSERT_NE(box->m_pConfirm, nullptr);
    ASSERT_NE(box->m_pClose, nullptr);
    Bridge();
    Sent().Clear();
    box->ShowWindow(eShow_Show, 0);
    EXPECT_EQ(box->OnKey(2), 0);
    EXPECT_TRUE(box->IsVisible());
    EXPECT_EQ(box->OnKey(KOrvanFacebookCancelDlg::kEscapeKey), 1);
    EXPECT_TRUE(box->IsHidden());
    box->ShowWindow(eShow_Show, 0);
    box->OnClose();
    EXPECT_TRUE(box->IsHidden());
    EXPECT_TRUE(Sent().Sent().empty());
    box->ShowWindow(eShow_Show, 0);
    box->OnCancelFacebook();
    EXPECT_TRUE(box->IsHidden());
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 0x51, 1, {0, 0, 0, 0}}}));
}

// The buttons carry the box's actions: a click on the confirm button sends
// the cancel and closes, a click on the close button only closes.
TEST_F(FacebookCancelTest, TheButtonsClicksConfirmAndClose) {
    KOrvanFacebookCancelDlg* box = nullptr;
    ASSERT_NO_FATAL_FAILURE(Load(box));
    ASSERT_TRUE(box->m_pConfirm && box->m_pConfirm->m_pfnClickHandler);
    ASSERT_TRUE(box->m_pClose && box->m_pClose->m_pfnClickHandler);
    Bridge();
    Sent().Clear();
    box->ShowWindow(eShow_Show, 0);
    box->m_pClose->m_pfnClickHandler(KPoint{0, 0}, KPoint{0, 0}, 0);
    EXPECT_TRUE(box->IsHidden());
    EXPECT_TRUE(Sent().Sent().empty());
    box->ShowWindow(eShow_Show, 0);
    box->m_pConfirm->m_pfnClickHandler(KPoint{0, 0}, KPoint{0, 0}, 0);
    EXPECT_TRUE(box->IsHidden());
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 0x51, 1, {0, 0, 0, 0}}}));
}

// Showing the box plays its show sound once; hiding it plays nothing, and
// cancelling the dialog (OnCancel) closes it without sending the cancel.
TEST_F(FacebookCancelTest, ShowingPlaysTheShowSoundAndCancellingOnlyCloses) {
    Singletons().Fresh<KOrvansWindowManager>();
    KOrvanFacebookCancelDlg* box = nullptr;
    ASSERT_NO_FATAL_FAILURE(Load(box));
    Bridge();
    Sent().Clear();
    box->ShowWindow(eShow_Hide, 0);
    box->m_strShowSound = u"SND.LINKCANCEL";
    SoundRequestRecorder sounds;
    box->ShowWindow(eShow_Show, 0);
    EXPECT_EQ(sounds.Requests(), (std::vector<std::string>{"SND.LINKCANCEL"}));
    box->OnCancel();
    EXPECT_TRUE(box->IsHidden());
    EXPECT_EQ(sounds.Requests().size(), 1u);
    EXPECT_TRUE(Sent().Sent().empty());
}

}  // namespace
