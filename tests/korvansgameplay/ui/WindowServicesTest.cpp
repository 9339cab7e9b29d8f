// The window manager's shared services: show sounds, the string-table
// message box, the game-master window dump and the mouse item-select modes.
#include <gtest/gtest.h>

#include "base/ItemSelectHooks.h"
#include "base/NpcMenuHooks.h"
#include "character/KOrvanDressUpDlg.h"
#include "pets/KOrvanChosPetDlg.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "pawn/KPlayerBase.h"

#include <string>
#include <vector>

#include "GameTestFixture.h"
#include "GameTextTablesTestSupport.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "audio/KAudioManager.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "files/KSystemConfig.h"
#include "scene/KViewport.h"
#include "ui/KMessageBox.h"
#include "ui/KRichEditor.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KTextButton.h"
#include "base/StringInfoManager.h"

namespace {

class WindowServicesTest : public GameTestFixture {
protected:
    WindowServicesTest()
        : m_Tree("services"),
          m_Language(KSystemConfig::Instance()->m_nNowLanguage, 0),
          m_Chat(KOrvansWindowManager::s_pChannelSetDlg) {
        Region().Set(0);
        m_Tables.Set(GameTextTables::kBase, "1\tx\t0\t0\n2\tx\t0\t0\n3\tx\t0\t0\n");
        m_Tables.Set(GameTextTables::kHome, "1\t%s has %d %s\n2\t%d%%\n3\tplain %s %d\n");
        m_Tables.Write(m_Tree);
        EXPECT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        UI().Manager()->InitMessageBox(WindowTestLayouts());
        m_pWindows = Singletons().Fresh<KOrvansWindowManager>();
        KOrvansWindowManager::s_pChannelSetDlg = static_cast<KOrvanChannelSetDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanChannelSetDlg", 0, 0, 300, 200, 2, 1, 1));
    }

    ScratchGameTree m_Tree;
    GameTextTables m_Tables;
    ValueScope<int32_t> m_Language;
    ValueScope<KOrvanChannelSetDlg*> m_Chat;
    KOrvansWindowManager* m_pWindows = nullptr;
};

TEST_F(WindowServicesTest, TheNpcMenuSoundsOncePerConversation) {
    std::vector<std::u16string> played;
    KAudioManager::Instance()->Set2DPlayRequestObserver(
        [&played](const KBasicString& package, const KBasicString& object, int32_t) {
            played.push_back(std::u16string(package.View()) + u"|" + std::u16string(object.View()));
        });
    KTestDialog* menu = UI().Dialog(0x402, 0, 0, 10, 10, 2);
    KTestDialog* plain = UI().Dialog(0x110, 0, 0, 10, 10, 2);
    KTestDialog* merge = UI().Dialog(0x301, 0, 0, 10, 10, 2);
    KTestDialog* repair = UI().Dialog(0x302, 0, 0, 10, 10, 2);
    for (KTestDialog* d : {menu, plain, merge, repair}) d->m_strShowSound = u"SND.OPEN";
    plain->m_strShowSound = u"NOPACKAGE";

    m_pWindows->PlayShowDlgSound(menu);
    m_pWindows->PlayShowDlgSound(menu);
    EXPECT_EQ(played, std::vector<std::u16string>{u"SND|OPEN"});
    m_pWindows->SetNpcMenuSoundPlayed(0);  // a new conversation
    m_pWindows->PlayShowDlgSound(menu);
    EXPECT_EQ(played.size(), 2u);

    played.clear();
    m_pWindows->PlayShowDlgSound(plain);   // "NOPACKAGE": an empty object name
    m_pWindows->PlayShowDlgSound(merge);   // no talking NPC: silent
    DebugLevel().Show(true);
    m_pWindows->PlayShowDlgSound(repair);  // repairs sound without an NPC, and say so
    m_pWindows->PlayShowDlgSound(nullptr);
    EXPECT_EQ(played, (std::vector<std::u16string>{u"NOPACKAGE|", u"SND|OPEN"}));
    const auto lines = KOrvansWindowManager::s_pChannelSetDlg->LinesOfChannel(0);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], u"Debug: KOrvansWindowManager::PlayShowDlgSound_Check() pNpc");
    EXPECT_EQ(lines[1], u"Debug: KOrvansWindowManager::PlayShowDlgSound() pDialog");
    KAudioManager::Instance()->Set2DPlayRequestObserver(nullptr);
}

// A service dialog of a talking NPC: silent when the NPC's first menu level
// has two or more entries (the NPC menu has sounded), sounding with fewer;
// an NPC without description data keeps it silent and says so.
TEST_F(WindowServicesTest, AServiceDialogSoundsOnlyWhenTheNpcOpensItDirectly) {
    std::vector<std::u16string> played;
    KAudioManager::Instance()->Set2DPlayRequestObserver(
        [&played](const KBasicString& package, const KBasicString& object, int32_t) {
            played.push_back(std::u16string(package.View()) + u"|" + std::u16string(object.View()));
        });
    UI().Dialog(0x402, 0, 0, 10, 10, 2);
    KTestDialog* merge = UI().Dialog(0x301, 0, 0, 10, 10, 2);
    KTestDialog* storage = UI().Dialog(0x409, 0, 0, 10, 10, 2);
    merge->m_strShowSound = u"SND.MERGE";
    storage->m_strShowSound = u"SND.STORE";
    static int32_t s_nEntries = 0;
    ValueScope<int32_t (*)()> hook(SNpcMenuHooks::s_pfnTalkNpcMenuCount, [] { return s_nEntries; });
    DebugLevel().Show(true);
    const struct {
        int32_t entries;
        bool sounds;
        const char16_t* debug;  // the line shown, or null
    } cases[] = {
        {3, false, nullptr},
        {2, false, nullptr},
        {1, true, nullptr},
        {0, true, nullptr},
        {SNpcMenuHooks::kNoNpcDescribe, false, u"Debug: KOrvansWindowManager::PlayShowDlgSound_Check() GetNPCDescribe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entries);
        s_nEntries = c.entries;
        played.clear();
        const size_t before = KOrvansWindowManager::s_pChannelSetDlg->LinesOfChannel(0).size();
        m_pWindows->PlayShowDlgSound(merge);
        m_pWindows->PlayShowDlgSound(storage);
        EXPECT_EQ(played, c.sounds ? (std::vector<std::u16string>{u"SND|MERGE", u"SND|STORE"})
                                   : std::vector<std::u16string>{});
        const auto lines = KOrvansWindowManager::s_pChannelSetDlg->LinesOfChannel(0);
        EXPECT_EQ(lines.size() - before, c.debug ? 2u : 0u);
        if (c.debug && !lines.empty()) EXPECT_EQ(lines.back(), c.debug);
    }
    KAudioManager::Instance()->Set2DPlayRequestObserver(nullptr);
}

// A mode's cursor holds while it is on: the main player's controller stops
// its own cursor updates and takes them up again when the mode ends. Item
// function 66 starts no mode: the pet choice window takes function type 3.
TEST_F(WindowServicesTest, ItemSelectModesHoldTheControllersCursorAndFunction66ChoosesAPet) {
    KViewport view;
    ValueScope<KViewport*> active(g_pActiveViewport, &view);
    static std::vector<int32_t> s_Skips;
    s_Skips.clear();
    ValueScope<void (*)(int32_t)> skip(SItemSelectHooks::s_pfnSkipCursorUpdate, [](int32_t on) { s_Skips.push_back(on); });
    EXPECT_EQ(m_pWindows->StartMouseSelectItem(56, 0, nullptr), 0);
    EXPECT_EQ(s_Skips, std::vector<int32_t>{1});
    m_pWindows->CancelMouseSelectItemMode(0);
    EXPECT_EQ(s_Skips, (std::vector<int32_t>{1, 0}));

    auto* pets = static_cast<KOrvanChosPetDlg*>(UI().Manager()->CreateKDialog(u"KOrvanChosPetDlg", 0, 0, 300, 300, 2, 1, 0));
    ASSERT_NE(pets, nullptr);
    pets->ShowWindow(eShow_Hide, 0);
    EXPECT_EQ(m_pWindows->StartMouseSelectItem(66, 0, nullptr), 0);
    EXPECT_EQ(pets->m_nFunctionType, int32_t(KOrvanChosPetDlg::EPFT_ItemFunc66));
    EXPECT_FALSE(pets->IsHidden());
    EXPECT_EQ(KOrvansWindowManager::IsMouseSelectItemMode(), 0);
    EXPECT_EQ(s_Skips.size(), 2u) << "no mode, no cursor hold";
}

// A change of the main player's data refreshes the backpack's texts (its
// money) also while the backpack is hidden; another pawn's changes do not.
TEST_F(WindowServicesTest, TheCharacterRefreshGivesTheBackpackItsMoneyShownOrNot) {
    auto* backpack = static_cast<KOrvanBackpackMainDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanBackpackMainDlg", 0, 0, 300, 400, 2, 1, 0));
    ASSERT_NE(backpack, nullptr);
    backpack->ShowWindow(eShow_Hide, 0);
    KPlayerBase main, other;
    MainPlayerScope scope;
    scope.Set(&main);
    main.m_nGold = 4321;
    const KBasicString before = backpack->GetGoldString();
    m_pWindows->UpdateCharStateUI(&other, 0);
    EXPECT_EQ(backpack->GetGoldString(), before);
    m_pWindows->UpdateCharStateUI(&main, 0);
    EXPECT_NE(backpack->GetGoldString(), before);
    EXPECT_NE(std::u16string(backpack->GetGoldString().View()).find(u"321"), std::u16string::npos);
}

// The doll refresh puts the fitting room's tried pieces on its doll again
// and leaves a tried mount where it is: only a change of the player's look
// dismounts the fitting room's doll.
TEST_F(WindowServicesTest, TheDollRefreshKeepsTheFittingRoomsTriedMount) {
    auto* room = static_cast<KOrvanDressUpDlg*>(UI().Manager()->CreateKDialog(u"KOrvanDressUpDlg", 0, 0, 300, 400, 2, 1, 0));
    ASSERT_NE(room, nullptr);
    room->m_adwTried[KOrvanDressUpDlg::eTried_Riding] = 1;
    KPlayerBase main;
    MainPlayerScope scope;
    scope.Set(&main);
    m_pWindows->UpdatePlayerDollUI(&main);
    EXPECT_EQ(room->m_adwTried[KOrvanDressUpDlg::eTried_Riding], 1u);
}

TEST_F(WindowServicesTest, MessageBoxFormatsWithThePresentArgumentsOnly) {
    KMessageBox* box = UI().Manager()->GetMessageBox();
    ASSERT_NE(box, nullptr);
    KOrvansWindowManager::MessageBox(1, u"Ann", 3, u"cats", 24, nullptr, nullptr, 6, 6, 1, 0, 7, 1, nullptr, 0, 0.0f, 0,
                                     1, 1);
    EXPECT_FALSE(box->m_bHidden);
    EXPECT_EQ(box->m_wMsgType, 24);
    ASSERT_NE(box->m_pEditor, nullptr);
    KBasicString shown;
    box->m_pEditor->DebugGetVecSeparateText(shown);
    EXPECT_NE(std::u16string(shown.View()).find(u"Ann has 3 cats"), std::u16string::npos);
    // Only two present (the third is 0): "%s has %d %s" keeps its last %s.
    KOrvansWindowManager::MessageBox(1, u"Ann", 3, 0, 24, nullptr, nullptr, 6, 6, 1, 0, 7, 1, nullptr, 0, 0.0f, 0, 1, 1);
    box->m_pEditor->DebugGetVecSeparateText(shown);
    EXPECT_NE(std::u16string(shown.View()).find(u"Ann has 3 %s"), std::u16string::npos);
    // "%d%%" with nothing present: the conversion stays text.
    KOrvansWindowManager::MessageBox(2, nullptr, nullptr, 0, 2, nullptr, nullptr, 6, 6, 1, 0, 7, 1, nullptr, 0, 0.0f, 0,
                                     1, 1);
    box->m_pEditor->DebugGetVecSeparateText(shown);
    EXPECT_NE(std::u16string(shown.View()).find(u"%d%"), std::u16string::npos);
}

// The dump of the window under the mouse: a caption button, a toolkit rich
// editor and a game rich editor each name their kind and show their texts as
// they are ("%" included); any other window (a label) shows nothing.
TEST_F(WindowServicesTest, TheWindowDumpShowsWindowTextsLiterally) {
    const struct {
        const char16_t* className;
        const char16_t* shown;  // the chat line, or null for none
    } cases[] = {
        {u"KTextButton", u"Debug:(KTextButton)50% %s %n off"},
        {u"KRichEditor", u"Debug:(KRichEditor)50% %s %n off"},
        {u"KOrvanRichEditor", u"Debug:(KOrvanRichEditor)50% %s %n off"},
        {u"KLabel", nullptr},
    };
    uint16_t kind = 0x110;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.className, c.className + std::char_traits<char16_t>::length(c.className)));
        KTestDialog* dialog = UI().Dialog(kind++, 0, 0, 400, 100, 2);
        KWindowBase* child = dialog->AddClientWindow(c.className, 10, 10, 300, 60, 0, 1);
        ASSERT_NE(child, nullptr);
        const KBasicString text(u"50% %s %n off");
        if (auto* button = dynamic_cast<KTextButton*>(child)) button->m_Caption.m_strText = text;
        if (auto* editor = dynamic_cast<KRichEditorBase*>(child)) editor->AddParagraph(text, KColor{255, 255, 255, 255}, 0, 0);
        UI().Cursor(20, 20);
        const size_t before = KOrvansWindowManager::s_pChannelSetDlg->LinesOfChannel(0).size();
        m_pWindows->DebugShowTargetWindowString();
        const auto lines = KOrvansWindowManager::s_pChannelSetDlg->LinesOfChannel(0);
        ASSERT_EQ(lines.size() - before, c.shown ? 1u : 0u);
        if (c.shown) EXPECT_EQ(lines.back(), c.shown);
        dialog->ShowWindow(eShow_Hide, 0);  // the next case's window is the one under the mouse
    }
}

TEST_F(WindowServicesTest, MouseItemSelectModes) {
    KViewport view;
    ValueScope<KViewport*> active(g_pActiveViewport, &view);
    UI().Manager()->m_byUICursor = 1;
    UI().Dialog(0x307, 0, 0, 50, 50, 2, 1);  // the backpack
    UI().Dialog(0x100, 60, 0, 50, 50, 2, 1);
    UI().Dialog(0x11E, 120, 0, 50, 50, 2, 1);

    EXPECT_EQ(m_pWindows->StartMouseSelectItem(57, 0, nullptr), -1);
    EXPECT_EQ(KOrvansWindowManager::IsMouseSelectItemMode(), 0);

    EXPECT_EQ(m_pWindows->StartMouseSelectItem(58, 3, nullptr), 0);  // as 50
    EXPECT_EQ(m_pWindows->m_bManualRepairSelectMode, 1);
    EXPECT_EQ(view.GetCursorType(), 17);
    EXPECT_TRUE(UI().Manager()->IsLockedDialog(0x307));
    EXPECT_TRUE(UI().Manager()->IsLockedDialog(0x100));
    m_pWindows->CancelMouseSelectItemMode(0);
    EXPECT_EQ(KOrvansWindowManager::IsMouseSelectItemMode(), 0);
    EXPECT_EQ(view.GetCursorType(), 1);

    // The extended character window is the one locked when it is the form.
    UI().Manager()->HideAllLockedDialog();
    Switches().Set(FO_ENABLEEXTNEWGAMEUI, 1);
    m_pWindows->StartMouseSelectItem(50, 3, nullptr);
    EXPECT_TRUE(UI().Manager()->IsLockedDialog(0x11E));
    EXPECT_FALSE(UI().Manager()->IsLockedDialog(0x100));
    m_pWindows->CancelMouseSelectItemMode(0);

    struct Case {
        int32_t type;
        uint8_t cursor;
        int32_t KOrvansWindowManager::*flag;
    };
    for (const Case& c : std::vector<Case>{{55, 19, &KOrvansWindowManager::m_bManualRepairHorseSelectMode},
                                           {56, 20, &KOrvansWindowManager::m_bIdentifyUndoSelectMode},
                                           {70, 21, &KOrvansWindowManager::m_bPetHatchToolSelectMode}}) {
        EXPECT_EQ(m_pWindows->StartMouseSelectItem(c.type, 0, nullptr), 0);
        EXPECT_EQ(m_pWindows->*c.flag, 1);
        EXPECT_EQ(view.GetCursorType(), c.cursor);
        m_pWindows->CancelMouseSelectItemMode(0);
        EXPECT_EQ(m_pWindows->*c.flag, 0);
    }

    // Closing the question: only the tags of the confirmations.
    KMessageBox* box = UI().Manager()->GetMessageBox();
    ASSERT_NE(box, nullptr);
    for (int32_t tag : {52, 50}) {
        KBasicString text(u"?");
        UI().Manager()->MessageBox(&text, 24, nullptr, nullptr, 6, 6, 1, 0, 0, 1, nullptr, 0, 0.0f, 0, 1, 1);
        box->m_nMsgBoxTag = tag;
        m_pWindows->StartMouseSelectItem(56, 0, nullptr);
        m_pWindows->CancelMouseSelectItemMode(1);
        EXPECT_EQ(box->m_bHidden != 0, tag == 50) << tag;
    }
}

}  // namespace
