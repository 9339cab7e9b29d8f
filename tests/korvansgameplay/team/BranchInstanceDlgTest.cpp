// The branch-instance window from the sample's layout: the offer (34/45)
// fills it through the player's handler with the best branch chosen, the
// state colours, and the answers of warp and cancel byte for byte.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "../chat/ChatTestSupport.h"
#include "KLogCapture.h"
#include "TestPaths.h"
#include "WindowTestSupport.h"
#include "ValueScope.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameMessage.h"
#include "engine/KEngine.h"
#include "engine/KGamePlayEngine.h"
#include "input/InputManager.h"
#include "team/KOrvanBranchInstanceDlg.h"
#include "ui/KLabel.h"
#include "ui/KListCtrl.h"
#include "world/WarpRecordManager.h"

namespace {

std::string SampleLayout(const std::string& window) {
    std::ifstream in(KorvansSourceDir() / "data" / "RiriData" / "ClientSide2" / "WindowState.xml", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string head = "<Window Kind=\"" + window + "\"";
    const size_t start = all.find(head);
    if (start == std::string::npos) return std::string();
    const size_t end = all.find("</Window>", start);
    std::string text = all.substr(start, end - start);
    text.replace(0, head.size(), "<Dialog Class=\"" + window + "\"");
    return "<Layout>" + text + "</Dialog></Layout>";
}

// 34/45: carrier point 0x0123, the branch code, the map, then the
// branches (state, number, values 10 + i and 100 + i).
std::vector<uint8_t> Offer(uint8_t code, uint32_t map, const std::vector<uint8_t>& states) {
    std::vector<uint8_t> b = {0x23, 0x01, uint8_t(states.size()), code, uint8_t(map), uint8_t(map >> 8), uint8_t(map >> 16),
                              uint8_t(map >> 24)};
    for (size_t i = 0; i < states.size(); ++i)
        b.insert(b.end(), {states[i], uint8_t(i + 1), 0, 0, uint8_t(10 + i), 0, 0, 0, uint8_t(100 + i), 0, 0, 0});
    return b;
}

class BranchInstanceDlgTest : public ChatWorldFixture {
protected:
    BranchInstanceDlgTest() {
        m_Player.m_bMainPlayer = 1;
        m_pWarps = Singletons().Fresh<CWarpRecordManager>();
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        const std::vector<KDialogBase*> made =
            LoadLayoutText(UI().Manager(), SampleLayout("KOrvanBranchInstanceDlg"), "WindowState.xml");
        m_pWindow = made.size() == 1 ? dynamic_cast<KOrvanBranchInstanceDlg*>(made[0]) : nullptr;
        EXPECT_NE(m_pWindow, nullptr);
        SetUIStrings({{8042, u"Branch "}, {8043, u"Crowded"}, {8044, u"Busy"}, {8045, u"Free"}});
        Sent().Clear();
    }
    int SendOffer(uint8_t code, const std::vector<uint8_t>& states) {
        const std::vector<uint8_t> bytes = Offer(code, kMapId, states);
        CMessageReader reader(bytes.data(), bytes.size());
        return m_Player.S2CBranchWarp(reader);
    }
    std::u16string Text(int32_t row, int32_t column) {
        KBasicString text;
        Cell(row, column)->GetString(text);
        return std::u16string(text.View());
    }
    KListItemContent* Cell(int32_t row, int32_t column) {
        return m_pWindow->m_pBranchList->GetListItem(row)->GetContent(column);
    }

    CWarpRecordManager* m_pWarps = nullptr;
    KOrvanBranchInstanceDlg* m_pWindow = nullptr;
};

TEST_F(BranchInstanceDlgTest, TheBestBranchIsChosenFirst) {
    struct Case {
        std::vector<uint8_t> states;
        int32_t best;
    };
    const Case cases[] = {{{0, 1, 0, 2, 2}, 3}, {{0, 1, 1}, 1}, {{0, 0}, 0}, {{5, 0}, 1}, {{5, 7}, -1}, {{}, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(KOrvanBranchInstanceDlg::BestBranch(c.states.data(), int32_t(c.states.size())), c.best);
}

// Code 45 with the interface option CHOOSESCENEBRANCH 0 and ENABLEBRANCHBTN
// on asks for the first branch at once (34/45, auto 1); code 44, or either
// setting the other way, offers the window.
TEST_F(BranchInstanceDlgTest, ACode45OfferWithoutTheChoiceAsksForTheFirstBranchAtOnce) {
    KGamePlayEngine game;
    ValueScope<KEngine*> engine(g_pKEngine, &game);
    const std::vector<uint8_t> asked = {0, 0, 0, 0, 0, 0, 0, 0, 0x23, 0x01, 0, 1, 10, 0, 0, 0, 100, 0, 0, 0};
    const struct {
        const char* why;
        uint8_t code;
        int32_t option;
        int32_t branchSwitch;
        bool asksAtOnce;
    } cases[] = {{"code 45, no choice", 45, 0, 1, true},
                 {"code 44 always offers", 44, 0, 1, false},
                 {"the choice is on", 45, 1, 1, false},
                 {"the branch button is off", 45, 0, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Switches().Set(FO_ENABLEBRANCHBTN, c.branchSwitch);
        game.m_aInterfaceOptions[SGamePlaySettings::eIO_ChooseSceneBranch] = c.option;
        m_pWindow->ShowWindow(eShow_Hide, 0);
        Sent().Clear();
        ASSERT_EQ(SendOffer(c.code, {2, 1}), 0);
        if (c.asksAtOnce) {
            EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 34, 45, asked}}));
            EXPECT_TRUE(m_pWindow->IsHidden());
        } else {
            EXPECT_TRUE(Sent().Sent().empty());
            EXPECT_FALSE(m_pWindow->IsHidden());
        }
        if (UI().Manager()->GetCurrentLayout()) UI().Manager()->GetCurrentLayout()->UnLockDialog(m_pWindow, 1);
    }
    CInputManager::Instance()->LockSwitch(0);
}

TEST_F(BranchInstanceDlgTest, AnOfferFillsTheWindowAndWarpSendsTheChosenBranch) {
    ASSERT_EQ(SendOffer(44, {0, 1, 0, 2, 2}), 0);
    ASSERT_NE(m_pWindow->m_pBranchList, nullptr);
    ASSERT_EQ(m_pWindow->m_pBranchList->GetItemCount(), 5);
    EXPECT_EQ(m_pWindow->m_nSelectBranch, 3) << "the fourth row";
    EXPECT_EQ(m_pWindow->m_pBranchList->GetSelectItemIndex(), 3);
    EXPECT_EQ(Text(3, 0), u"Branch 4");
    EXPECT_EQ(Text(0, 1), u"Crowded");
    EXPECT_EQ(Text(3, 1), u"Free");
    // The state column's cells are string contents, coloured by the state.
    const std::pair<int32_t, KColor> colours[] = {
        {0, KColor{255, 255, 12, 12}}, {1, KColor{255, 255, 238, 92}}, {3, KColor{255, 0, 213, 10}}};
    for (const auto& [row, colour] : colours) {
        const auto* state = dynamic_cast<KListItemString*>(Cell(row, 1));
        ASSERT_NE(state, nullptr) << "row " << row;
        EXPECT_EQ(state->m_Color, colour) << "row " << row;
    }
    EXPECT_EQ(m_pWindow->m_pMapName->m_pText ? m_pWindow->m_pMapName->m_pText->m_strText.View() : u"", u"Harbour");

    // The second row clicked: the list's row callback is the window's named
    // one, which selects the row and makes it the chosen branch; warp sends
    // its values with choice 1 under the offer's code, and the window goes.
    using FRowFn = void (*)(KListCtrl*, int32_t);
    const FRowFn* bound = m_pWindow->m_pBranchList->m_pfnItemClick.target<FRowFn>();
    ASSERT_NE(bound, nullptr);
    EXPECT_EQ(*bound, &KOrvanBranchInstanceDlg::ListCtrl_ItemClickCallback);
    m_pWindow->m_pBranchList->OnItemClick(1);
    EXPECT_EQ(m_pWindow->m_pBranchList->GetSelectItemIndex(), 1);
    EXPECT_EQ(m_pWindow->m_nSelectBranch, 1);
    m_pWindow->OnButtonWarp();
    const std::vector<uint8_t> warp = {0, 0, 0, 0, 0, 0, 0, 0, 0x23, 0x01, 0, 1, 11, 0, 0, 0, 101, 0, 0, 0};
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 34, 44, warp}}));
    EXPECT_TRUE(m_pWindow->IsHidden());
}

TEST_F(BranchInstanceDlgTest, CancelSendsChoiceTwoAndAnEmptyOfferWarpsNowhere) {
    // An offer too short to name its first branch is dropped with its line.
    {
        KLogCapture log;
        EXPECT_EQ(SendOffer(44, {}), -1);
        EXPECT_TRUE(log.Contains(u"KPlayerBase::S2CBranchWarp")) << log.Dump();
    }
    // An offer whose branch list is empty leaves warp without effect.
    ASSERT_EQ(SendOffer(44, {1}), 0);
    m_pWarps->m_vecBranchInstance.Resize(0);
    m_pWindow->UpdateData();
    EXPECT_EQ(m_pWindow->m_pBranchList->GetItemCount(), 0);
    m_pWindow->m_nSelectBranch = -1;
    m_pWindow->OnButtonWarp();
    EXPECT_TRUE(Sent().Sent().empty());
    m_pWindow->OnCancel();
    const std::vector<uint8_t> cancel = {0, 0, 0, 0, 0, 0, 0, 0, 0x23, 0x01, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 34, 44, cancel}}));
    EXPECT_TRUE(m_pWindow->IsHidden());
}

}  // namespace
