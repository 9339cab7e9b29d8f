// The bulletin history window: one paragraph per kept bulletin, the wheel
// within the scroll range, a click on a sender whispering to it, and the
// close button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTestFixture.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "base/HyperLinkData.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "mail/BulletinManager.h"
#include "npc/KOrvanBulletinHistoryDlg.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"

namespace {

// Builds a raw bulletin: a 348-byte head with the text length in byte 0 and the sender from byte
// 8, then a 12-byte cell per character with its code at offset 2. "line a" has 6 characters, so it
// takes 420 bytes and its first character is at 350. Just low bytes are written, so the text
// length and the character codes must stay below 256.
std::vector<uint8_t> Bulletin(const std::u16string& sender, const std::u16string& text) {
    std::vector<uint8_t> p(348 + 12 * text.size(), 0);
    p[0] = uint8_t(text.size());
    p[2] = 0xFF;
    for (size_t i = 0; i < sender.size(); ++i) p[8 + 2 * i] = uint8_t(sender[i]);
    for (size_t i = 0; i < text.size(); ++i) p[348 + 12 * i + 2] = uint8_t(text[i]);
    return p;
}

class BulletinHistoryWindowTest : public GameTestFixture {
protected:
    BulletinHistoryWindowTest() : m_Chat(KOrvansWindowManager::s_pChannelSetDlg) {}
    ValueScope<KOrvanChannelSetDlg*> m_Chat;
};

TEST_F(BulletinHistoryWindowTest, TheKeptBulletinsShowAndASenderClickWhispers) {
    UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
    KOrvansWindowManager::s_pChannelSetDlg =
        static_cast<KOrvanChannelSetDlg*>(UI().Manager()->CreateKDialog(u"KOrvanChannelSetDlg", 0, 0, 300, 200, 2, 1, 1));
    ASSERT_NE(KOrvansWindowManager::s_pChannelSetDlg, nullptr);
    std::string t = R"(<Layout><Dialog Class="KOrvanBulletinHistoryDlg" Width="400" Height="260">)";
    t += R"(<Child Kind="KWindowBase" X="0" Y="0" Width="400" Height="30"/>)";
    // Ten rows of 16 pixels fill the height of 160, so ten one-line bulletins fit exactly and
    // leave no scroll range.
    t += R"(<Child Kind="KOrvanRichEditor" X="20" Y="40" Width="340" Height="160" HeightOfRow="16" MaxShowRow="10" MaxLine="40"/>)";
    t += R"(<Child Kind="KScrollBar" X="364" Y="40" Width="16" Height="160"/>)";
    t += R"(<Child Kind="KButton" X="160" Y="220" Width="80" Height="24"/>)";
    t += "</Dialog></Layout>";
    const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), t);
    ASSERT_EQ(made.size(), 1u);
    auto* window = dynamic_cast<KOrvanBulletinHistoryDlg*>(made[0]);
    ASSERT_NE(window, nullptr);
    // Hidden before the bulletins are saved, so that the later show is what brings them into the
    // text.
    window->ShowWindow(eShow_Hide, 0);
    CBulletinManager* bulletins = Singletons().Fresh<CBulletinManager>();
    // Twelve are saved, two more than the history keeps.
    for (int i = 0; i < 12; ++i) {
        const std::vector<uint8_t> b = Bulletin(u"Bob", u"line " + std::u16string(1, char16_t(u'a' + i)));
        ASSERT_EQ(bulletins->SaveToHistory(b.data(), b.size()), 0);
    }
    window->ShowWindow(eShow_Show, 0);
    ASSERT_NE(window->m_pText, nullptr);
    EXPECT_EQ(window->m_pText->GetLineCount(), 10) << "ten kept, one line each";
    EXPECT_EQ(window->m_pScrollBar->m_nRange, 0);
    // The wheel counts as handled, with result 1, even when the position cannot move.
    EXPECT_EQ(window->OnMouseWheel(-120), 1);
    EXPECT_EQ(window->m_pScrollBar->GetPosition(), 0) << "nothing to scroll";
    // A sender's link: whisper to it.
    SHyperLinkData link;
    link.m_strText = u"[Bob]";
    // The high word carries the link notification and the low word the control id 1. The link goes
    // by address, so it must live through the call. The brackets are stripped from its text: [Bob]
    // gives Bob, and [] gives an empty name.
    EXPECT_EQ(window->OnCommand(uint32_t(KOrvanBulletinHistoryDlg::kNameLink) << 16 | 1, intptr_t(&link)), 1);
    EXPECT_EQ(KOrvansWindowManager::s_pChannelSetDlg->GetNowChatType(), 0x50);
    EXPECT_EQ(std::u16string(KOrvansWindowManager::s_pChannelSetDlg->GetWhisperTarget().View()), u"Bob");
    EXPECT_EQ(std::u16string(KOrvanBulletinHistoryDlg::NameOfLink(KBasicString(u"[]")).View()), u"");
    window->OnClose();
    EXPECT_TRUE(window->IsHidden());
    EXPECT_EQ(window->m_pText->GetLineCount(), 0) << "hiding empties the text";
}

}  // namespace
