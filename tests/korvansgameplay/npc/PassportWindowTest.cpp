// The passport window as a player meets it: the eleven children of its
// layout, the five combo entries named after the saved-position button,
// the button states as 34/5 and the combo change them, the Yes/No question
// of each button with the main player's confirmation flag, the warp sent
// with the item slot read before the window hides, 34/6's bytes, and the
// answers that come too late (the window closed) sending nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../pawn/WalkFixture.h"
#include "EngineTestRenderer.h"
#include "ValueScope.h"
#include "GameFolderTestSupport.h"
#include "GameTextTablesTestSupport.h"
#include "GameTreeWriter.h"
#include "ItemWorld.h"
#include "ExceptionHistoryCases.h"
#include "KLogCapture.h"
#include "PassportWorld.h"
#include "WindowTestSupport.h"
#include "base/StringInfoManager.h"
#include "character/ItemFunctionManager.h"
#include "files/KSystemConfig.h"
#include "input/InputManager.h"
#include "items/ItemAreaMain.h"
#include "npc/KOrvanPassportDlg.h"
#include "ui/KButtonBase.h"
#include "ui/KComboBox.h"
#include "ui/KLabel.h"
#include "ui/KMessageBox.h"
#include "ui/KRichEditor.h"
#include "world/MapManager.h"

// A child whose hiding fails, for the guards of the window's closing.
class KPassportTestFailingWindow : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KPassportTestFailingWindow)
public:
    void class_PropertiesSetup() override {}
    int OnShowWindow(int32_t shown) override {
        if (!shown) throw u"hide failed";
        return 0;
    }
};
IMPLEMENT_KRUNTIME_CLASS(KPassportTestFailingWindow, KWindowBase, 0)

namespace {

constexpr uint32_t kPassportItem = 3001;
constexpr int32_t kPassportSlot = 0;
constexpr int32_t kYes = 8, kNo = 16;

std::string PassportLayout() {
    std::string t = R"(<Layout><Dialog Class="KOrvanPassportDlg" Width="300" Height="260" )"
                    R"(CutPicSet="NWINDOW.UIBACK" CutPicWidth="64" CutPicHeight="64">)";
    for (int i = 0; i < 3; ++i) t += R"(<Child Kind="KLabel" X="10" Y="10" Width="200" Height="16"/>)";
    t += R"(<Child Kind="KButton" X="10" Y="40" Width="80" Height="22" Title="Last"/>)";
    t += R"(<Child Kind="KLabel" X="100" Y="40" Width="180" Height="16"/>)";
    t += R"(<Child Kind="KButton" X="10" Y="70" Width="80" Height="22" Title="Death"/>)";
    t += R"(<Child Kind="KLabel" X="100" Y="70" Width="180" Height="16"/>)";
    t += R"(<Child Kind="KButton" X="10" Y="100" Width="80" Height="22" Title="Slot"/>)";
    t += R"(<Child Kind="KComboBox" X="100" Y="100" Width="120" Height="18"/>)";
    t += R"(<Child Kind="KButton" X="10" Y="130" Width="80" Height="22" Title="Set"/>)";
    t += R"(<Child Kind="KLabel" X="100" Y="130" Width="180" Height="16"/>)";
    return t + "</Dialog></Layout>";
}

class PassportWindowTest : public WalkFixture {
protected:
    PassportWindowTest() : m_Tree("passportwindow"), m_Language(KSystemConfig::Instance()->m_nNowLanguage, 0) {}

    void SetUp() override {
        WalkFixture::SetUp();
        Region().Set(0);
        m_Tables.Set(GameTextTables::kBase, "1\tx\t0\t0\n8070\tx\t0\t0\n8071\tx\t0\t0\n");
        m_Tables.Set(GameTextTables::kHome, "1\tone\n8070\tSave %s as slot %d?\n8071\tWarp to %s?\n");
        m_Tables.Write(m_Tree);
        KLogCapture log;
        ASSERT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0) << log.Dump();
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        UI().Manager()->InitMessageBox(WindowTestLayouts());
        m_pMaps = Singletons().Fresh<CMapManager>();
        AddMap(10000, u"Green Field");
        AddMap(20000, u"Stone Pass");
        m_pMain->m_pNowMapData = AddMap(30000, u"Reed Shore");
        ASSERT_TRUE(GameTreeWriter::WriteFileBytes(
            m_Tree.Path("RiriData/Common1/ItemFunction.KDat"),
            GameTreeWriter::Utf16TextFromUtf8("# functions\n67\tpassport\t3001\n", true)));
        ASSERT_EQ(Singletons().Fresh<CItemFunctionManager>()->LoadItemFunctionData(), 0);
        CItemAreaMain* pack = m_pMain->GetItemAreaMain();
        pack->SetMaxArea(140);
        pack->PutItem(kPassportSlot, kPassportItem, 2);
        CInputManager::Instance()->LockSwitch(0);
        const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), PassportLayout());
        ASSERT_EQ(made.size(), 1u);
        m_pWindow = dynamic_cast<KOrvanPassportDlg*>(made[0]);
        ASSERT_NE(m_pWindow, nullptr);
        Sent().Clear();
    }
    void TearDown() override {
        CInputManager::Instance()->LockSwitch(0);
        m_pMain->m_pNowMapData = nullptr;
        KOrvanPassportDlg::s_nItemSlot = KOrvanPassportDlg::kNoSlot;
        WalkFixture::TearDown();
    }
    SMapData* AddMap(uint32_t id, const char16_t* name) {
        auto* map = new SMapData;
        map->m_dwMapID = id;
        map->m_strMapName = name;
        map->m_bOnShelf = 1;
        m_pMaps->m_vecMapData.PushBack(map);
        return map;
    }
    // 34/5 from the server: entries of (kind, slot, map id), the item slot.
    int Info(std::vector<std::vector<uint32_t>> entries, uint8_t slot = kPassportSlot) {
        std::vector<uint8_t> bytes = {1, 0, 0, 0, 0, 0, 0, 0x10};
        for (uint8_t b : {uint8_t(entries.size()), uint8_t(1), slot, uint8_t(0)}) bytes.push_back(b);
        for (const auto& e : entries) {
            bytes.push_back(uint8_t(e[0]));
            bytes.push_back(uint8_t(e[1]));
            bytes.push_back(0);
            bytes.push_back(0);
            for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(e[2] >> (8 * i)));
        }
        CMessageWriter message;
        message.WriteBytes(bytes.data(), bytes.size());
        return Dispatch(34, 5, message);
    }
    void Click(KButtonBase* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->m_pfnClickHandler);
        button->m_pfnClickHandler(KPoint{0, 0}, KPoint{0, 0}, 0);
    }
    KMessageBox* Box() { return UI().Manager()->GetMessageBox(); }
    bool BoxOpen() { return Box() && !Box()->m_bHidden && Box()->m_pCallBackOwner == m_pWindow; }
    void Answer(int32_t answer) {
        ASSERT_NE(Box(), nullptr);
        ASSERT_NE(Box()->m_pfnCallBack, nullptr);
        if (answer == kYes) Box()->OnYesCallBack();  // the box's own buttons
        else Box()->OnNoCallBack();
    }
    std::u16string BoxText() {
        KBasicString text;
        if (Box() && Box()->m_pEditor) Box()->m_pEditor->GetTextContent(text);
        return std::u16string(text.View());
    }
    int32_t State(KButtonBase* button) { return button ? button->m_nButtonState : -1; }
    const std::vector<SSentGameMessage>& Out() { return Sent().Sent(); }

    ScratchGameTree m_Tree;
    GameTextTables m_Tables;
    ValueScope<int32_t> m_Language;
    CMapManager* m_pMaps = nullptr;
    KOrvanPassportDlg* m_pWindow = nullptr;
};

TEST_F(PassportWindowTest, TheLayoutGivesElevenChildrenAndStartsLocked) {
    KOrvanPassportDlg* w = m_pWindow;
    ASSERT_NE(w->m_pLastUseButton, nullptr);
    ASSERT_NE(w->m_pLastUseLabel, nullptr);
    ASSERT_NE(w->m_pLastDeathButton, nullptr);
    ASSERT_NE(w->m_pLastDeathLabel, nullptr);
    ASSERT_NE(w->m_pSelfPositionButton, nullptr);
    ASSERT_NE(w->m_pSelfPositionCombo, nullptr);
    ASSERT_NE(w->m_pSetButton, nullptr);
    ASSERT_NE(w->m_pSelfPositionLabel, nullptr);
    KComboBox* combo = w->m_pSelfPositionCombo;
    ASSERT_EQ(combo->GetCount(), 5);
    for (int32_t i = 0; i < 5; ++i) {
        KBasicString entry;
        combo->GetString(i, entry);
        EXPECT_EQ(entry.View(), KBasicString(u"Slot" + std::u16string(1, char16_t(u'1' + i))).View());
    }
    EXPECT_EQ(combo->GetCurSel(), 0);
    // Every warp button disabled at start; the set button enabled.
    const struct {
        KButtonBase* button;
        int32_t state;
    } cases[] = {{w->m_pLastUseButton, 2}, {w->m_pLastDeathButton, 2}, {w->m_pSelfPositionButton, 2}, {w->m_pSetButton, 0}};
    for (const auto& c : cases) EXPECT_EQ(State(c.button), c.state);
}

TEST_F(PassportWindowTest, ServerInformationAndTheComboSetLabelsAndButtons) {
    KOrvanPassportDlg* w = m_pWindow;
    ASSERT_EQ(Info({{0, 0, 20000}, {2, 0, 10000}, {2, 3, 20000}}, 7), 0);
    EXPECT_EQ(KOrvanPassportDlg::s_nItemSlot, 7);
    EXPECT_EQ(State(w->m_pLastUseButton), 0);
    EXPECT_EQ(State(w->m_pLastDeathButton), 2);
    EXPECT_EQ(w->m_pLastUseLabel->GetStaticText(0).View(), u"Stone Pass");
    // The combo's entries: (selection, button state, label).
    const struct {
        int32_t index;
        int32_t state;
        const char16_t* label;
    } cases[] = {{0, 0, u"Green Field"}, {1, 2, u""}, {3, 0, u"Stone Pass"}, {4, 2, u""}};
    for (const auto& c : cases) {
        w->m_pSelfPositionCombo->SetCurSel(c.index, 1);  // as a player's choice: the command reaches the window
        EXPECT_EQ(w->GetSelectedSelfPosition(), c.index);
        EXPECT_EQ(State(w->m_pSelfPositionButton), c.state) << c.index;
        EXPECT_EQ(w->m_strSelfPositionText.View(), c.label) << c.index;
    }
    // A later message without kind 0 keeps the earlier text and button. It
    // may reach the open window laid out as an exclusive one: the message
    // hides it with the other exclusive windows before it locks it in again,
    // and the window keeps the message's slot all the same.
    w->m_nShowAct = eShowAct_Exclusive;
    ASSERT_FALSE(w->IsHidden());
    ASSERT_EQ(Info({{1, 0, 10000}}), 0);
    EXPECT_FALSE(w->IsHidden());
    EXPECT_EQ(KOrvanPassportDlg::s_nItemSlot, kPassportSlot);
    EXPECT_EQ(w->m_pLastUseLabel->GetStaticText(0).View(), u"Stone Pass");
    EXPECT_EQ(State(w->m_pLastUseButton), 0);
    EXPECT_EQ(w->m_pLastDeathLabel->GetStaticText(0).View(), u"Green Field");
    EXPECT_EQ(State(w->m_pLastDeathButton), 0);
    w->SetSelfPosition(5, 20000);  // no such slot
    EXPECT_EQ(w->m_anSelfPosition[4], 0);
    EXPECT_TRUE(Out().empty());
}

TEST_F(PassportWindowTest, YesWarpsWithTheSlotAndNoSendsNothing) {
    KOrvanPassportDlg* w = m_pWindow;
    const struct {
        const char* name;
        KButtonBase* KOrvanPassportDlg::*button;
        int32_t answer;
        const char16_t* question;
        std::vector<SSentGameMessage> sent;
    } cases[] = {
        {"last use, yes", &KOrvanPassportDlg::m_pLastUseButton, kYes, u"Warp to Stone Pass?", {{3, 34, 7, {0, 0, 1, 0}}}},
        {"last death, yes", &KOrvanPassportDlg::m_pLastDeathButton, kYes, u"Warp to Green Field?", {{3, 34, 7, {1, 0, 1, 0}}}},
        {"saved, yes", &KOrvanPassportDlg::m_pSelfPositionButton, kYes, u"Warp to Stone Pass?", {{3, 34, 10, {3, 0, 1, 0}}}},
        {"last use, no", &KOrvanPassportDlg::m_pLastUseButton, kNo, u"Warp to Stone Pass?", {}},
        {"saved, no", &KOrvanPassportDlg::m_pSelfPositionButton, kNo, u"Warp to Stone Pass?", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sent().Clear();
        CInputManager::Instance()->LockSwitch(0);
        ASSERT_EQ(Info({{0, 0, 20000}, {1, 0, 10000}, {2, 3, 20000}}), 0);
        w->SelectSelfPosition(3);
        Click(w->*c.button);
        ASSERT_TRUE(BoxOpen());
        EXPECT_EQ(Box()->m_wMsgType, 24);
        EXPECT_EQ(m_pMain->m_bConfirmBoxOpen, 1);
        EXPECT_NE(BoxText().find(c.question), std::u16string::npos);
        Answer(c.answer);
        EXPECT_EQ(m_pMain->m_bConfirmBoxOpen, 0);
        EXPECT_EQ(Out(), c.sent);
        EXPECT_EQ(w->m_bHidden != 0, c.answer == kYes);  // Yes hides the window and the box
        if (c.answer == kYes) EXPECT_EQ(KOrvanPassportDlg::s_nItemSlot, KOrvanPassportDlg::kNoSlot);
    }
}

TEST_F(PassportWindowTest, TheSetQuestionSendsTheCurrentMapAndTheChosenSlot) {
    KOrvanPassportDlg* w = m_pWindow;
    ASSERT_EQ(Info({}, kPassportSlot), 0);
    w->m_pSelfPositionCombo->SetCurSel(4, 1);
    Click(w->m_pSetButton);
    ASSERT_TRUE(BoxOpen());
    EXPECT_NE(BoxText().find(u"Save Reed Shore as slot 5?"), std::u16string::npos);
    Answer(kYes);
    // 30000 = 0x7530, the passport's slot, index 4, two unset bytes.
    EXPECT_EQ(Out(), (std::vector<SSentGameMessage>{{3, 34, 6, {0x30, 0x75, 0, 0, kPassportSlot, 4, 0, 0}}}));
    EXPECT_FALSE(w->m_bHidden);  // the window stays open
    EXPECT_EQ(m_pMain->m_bConfirmBoxOpen, 0);
}

TEST_F(PassportWindowTest, TheConfirmationFlagAndALateAnswerHoldBack) {
    KOrvanPassportDlg* w = m_pWindow;
    ASSERT_EQ(Info({{0, 0, 20000}, {1, 0, 10000}, {2, 0, 20000}}), 0);
    // Another box of the player is open: none of the four buttons asks.
    for (KButtonBase* button : {w->m_pLastUseButton, w->m_pLastDeathButton, w->m_pSelfPositionButton, w->m_pSetButton}) {
        m_pMain->m_bConfirmBoxOpen = 1;
        Click(button);
        EXPECT_FALSE(BoxOpen());
    }
    m_pMain->m_bConfirmBoxOpen = 0;
    // Asked, then the window closes (Escape) before Yes: nothing is sent.
    for (KButtonBase* button : {w->m_pSetButton, w->m_pLastUseButton}) {
        ASSERT_EQ(Info({{0, 0, 20000}}), 0);
        Click(button);
        ASSERT_TRUE(BoxOpen());
        KLogCapture log;
        w->OnCancel();
        EXPECT_TRUE(w->m_bHidden);
        EXPECT_EQ(KOrvanPassportDlg::s_nItemSlot, KOrvanPassportDlg::kNoSlot);
        Answer(kYes);
        EXPECT_EQ(m_pMain->m_bConfirmBoxOpen, 0);
    }
    EXPECT_TRUE(Out().empty());
    // A passport that is not there: no box at all.
    ASSERT_EQ(Info({{0, 0, 20000}}, 9), 0);
    Click(w->m_pLastUseButton);
    EXPECT_FALSE(BoxOpen());
    EXPECT_EQ(m_pMain->m_bConfirmBoxOpen, 0);
}

TEST_F(PassportWindowTest, TheTestWorldsPlacesOpenTheWindowAndItsWarpsCarryTheUsedSlot) {
    // The passport of the test world, in its slot of the client's backpack
    // and of the world's.
    using testserver::PassportWorld;
    ASSERT_TRUE(GameTreeWriter::WriteFileBytes(
        m_Tree.Path("RiriData/Common1/ItemFunction.KDat"),
        GameTreeWriter::Utf16TextFromUtf8("# functions\n67\tpassport\t2661\n", true)));
    ASSERT_EQ(Singletons().Fresh<CItemFunctionManager>()->LoadItemFunctionData(), 0);
    m_pMain->GetItemAreaMain()->PutItem(PassportWorld::kPassportSlot, PassportWorld::kPassportId, 1);
    testserver::ItemWorld backpack;
    backpack.Put(PassportWorld::kPassportSlot, PassportWorld::kPassportId, 1);
    PassportWorld world{backpack};
    world.SetMainId(kMainId);
    // What the client sent last, as the world receives it.
    auto lastSent = [&] {
        testserver::Message message;
        const SSentGameMessage& m = Out().back();
        message.bytes = {m.route, 0, m.mainType, m.byCmdType};
        message.bytes.insert(message.bytes.end(), m.payload.begin(), m.payload.end());
        return message;
    };
    auto useAndDeliver = [&] {
        testserver::Message use;
        use.bytes = {3, 0, 46, 8, 1, uint8_t(PassportWorld::kPassportSlot), 0, 17, 0, 0, 0, 0};
        for (int i = 0; i < 4; ++i) use.bytes[size_t(8 + i)] = uint8_t(PassportWorld::kPassportId >> (8 * i));
        std::vector<std::vector<uint8_t>> replies;
        ASSERT_TRUE(world.React(use, replies));
        ASSERT_EQ(replies.size(), 1u);
        ASSERT_EQ(replies[0][2], 34);
        ASSERT_EQ(replies[0][3], 5);
        CMessageWriter payload;
        payload.WriteBytes(replies[0].data() + 4, replies[0].size() - 4);
        ASSERT_EQ(Dispatch(34, 5, payload), 0);
    };
    // (button, the warp it sends, its first byte)
    const struct {
        const char* name;
        KButtonBase* KOrvanPassportDlg::*button;
        uint8_t sub;
        uint8_t first;
    } cases[] = {{"last use", &KOrvanPassportDlg::m_pLastUseButton, 7, 0},
                 {"last death", &KOrvanPassportDlg::m_pLastDeathButton, 7, 1},
                 {"saved place", &KOrvanPassportDlg::m_pSelfPositionButton, 10, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        useAndDeliver();
        EXPECT_FALSE(m_pWindow->IsHidden());
        EXPECT_EQ(KOrvanPassportDlg::s_nItemSlot, PassportWorld::kPassportSlot);
        EXPECT_EQ(m_pWindow->m_pLastUseLabel->GetStaticText(0).View(), u"Stone Pass");
        EXPECT_EQ(m_pWindow->m_pLastDeathLabel->GetStaticText(0).View(), u"Green Field");
        Sent().Clear();
        Click(m_pWindow->*c.button);
        ASSERT_TRUE(BoxOpen());
        Answer(kYes);
        EXPECT_TRUE(m_pWindow->IsHidden());
        ASSERT_EQ(Out().size(), 1u);
        const testserver::Message warp = lastSent();
        const std::vector<uint8_t> expected = {3, 0, 34, c.sub, c.first, 0, 1, uint8_t(PassportWorld::kPassportSlot)};
        EXPECT_EQ(warp.bytes, expected);
        // The world refuses the warp (34/0), which frees the input again.
        std::vector<std::vector<uint8_t>> refusal;
        EXPECT_TRUE(world.React(warp, refusal));
        ASSERT_EQ(refusal.size(), 1u);
        EXPECT_EQ(refusal[0][2], 34);
        EXPECT_EQ(refusal[0][3], 0);
        EXPECT_EQ(refusal[0][12], PassportWorld::kClosedCode);
    }
    // The set button saves the current map: the world says it is saved
    // (34/6 result 0).
    useAndDeliver();
    Sent().Clear();
    Click(m_pWindow->m_pSetButton);
    ASSERT_TRUE(BoxOpen());
    Answer(kYes);
    EXPECT_FALSE(m_pWindow->IsHidden());
    ASSERT_EQ(Out().size(), 1u);
    const testserver::Message set = lastSent();
    ASSERT_GE(set.bytes.size(), 10u);
    EXPECT_EQ(set.bytes[3], 6);
    EXPECT_EQ(set.bytes[8], uint8_t(PassportWorld::kPassportSlot));
    std::vector<std::vector<uint8_t>> saved;
    EXPECT_TRUE(world.React(set, saved));
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0][3], 6);
    EXPECT_EQ(saved[0][12], 0);
    // A use of an item the world's backpack does not hold there opens nothing.
    testserver::Message other;
    other.bytes = {3, 0, 46, 8, 1, 3, 0, 17, 0x65, 0x0a, 0, 0};
    std::vector<std::vector<uint8_t>> replies;
    EXPECT_FALSE(world.React(other, replies));
    EXPECT_TRUE(replies.empty());
}

// The window draws its back picture into its cached picture at full
// opacity, also while the interface is translucent.
TEST_F(PassportWindowTest, TheBackPictureGoesIntoTheCacheOpaqueWhateverTheInterfacesAlpha) {
    EngineTestRenderer renderer;
    ValueScope<uint8_t> alpha(UI().Manager()->m_byUIAlpha, uint8_t(128));
    m_pWindow->ShowWindow(eShow_Show, 0);
    m_pWindow->m_bNeedCalculateAlpha = 1;
    ASSERT_EQ(m_pWindow->GetAlphaLevel(0), 128) << "the window itself follows the interface";
    m_pWindow->OnDirtyNotify();
    renderer.ClearCalls();
    m_pWindow->RenderWindow(KPoint{0, 0}, 0);
    const auto back = renderer.Calls("DrawTileName");
    ASSERT_FALSE(back.empty());
    for (const auto& draw : back) EXPECT_EQ(uint32_t(draw.args[9]) >> 24, 255u);
}


// A failing step of the closing names Escape's path in the exception
// history: the cancel, the hide and the window's own hiding.
TEST_F(PassportWindowTest, AFailingCloseNamesEscapesPathInTheExceptionHistory) {
    UI().Manager()->ShowDialog(0x12, KOrvanPassportDlg::kKind, 0);
    ASSERT_FALSE(m_pWindow->IsHidden());
    auto* failing = m_pWindow->AddClientWindow(u"KPassportTestFailingWindow", 0, 0, 4, 4, 0, 1);
    ASSERT_NE(failing, nullptr);
    failing->m_bHidden = 0;
    ExpectOperationRecorded({u"KOrvanPassportDlg::OnCancel", [&] { m_pWindow->OnCancel(); },
                             {u"HideDialog", u"KOrvanPassportDlg::OnShowWindow"}},
                            u"hide failed");
    failing->m_bHidden = 1;
}

}  // namespace
