#pragma once
// The character window for tests: the dialog made from layout text with
// its pages (a state page with all its children, the other pages plain or
// of their classes), the close button, the tabs, the help button and the
// side window, over a main player with a controller and a backpack.
//
//     CharStateWindowTest: Player().SetRemainConstPoint(5); Open(); Plus(0);
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameScopes.h"
#include "GameTestFixture.h"
#include "HudTestSupport.h"
#include "WindowTestSupport.h"
#include "character/KOrvanCharStateDlg.h"
#include "character/KRolePage.h"
#include "hud/KStatePage.h"
#include "pawn/KPlayerBase.h"
#include "ui/KButtonBase.h"

// The state page's children, in binding order.
inline std::string StatePageChildren(int children = KStatePage::kChildren) {
    std::string text;
    int n = 0;
    auto add = [&](const std::string& child) {
        if (n++ < children) text += child;
    };
    for (int r = 0; r < KStatePage::kTipRanges; ++r)
        add("<Child Kind=\"KSubAttribString\" X=\"10\" Y=\"" + std::to_string(10 + 4 * r) +
            "\" Width=\"60\" Height=\"14\" ShowIndex=\"" + std::to_string(r) + "\"/>");
    for (int p = 0; p < KStatePage::kPictures; ++p) add(R"(<Child Kind="KItemPicture" Width="20" Height="20"/>)");
    for (int i = 0; i < KStatePage::kAttributes; ++i) {
        add("<Child Kind=\"KButton\" Width=\"12\" Height=\"12\" SubCmd=\"1\" Param=\"" + std::to_string(i) + "\"/>");
        add("<Child Kind=\"KButton\" Width=\"12\" Height=\"12\" SubCmd=\"2\" Param=\"" + std::to_string(i) + "\"/>");
    }
    add(R"(<Child Kind="KButton" Width="40" Height="16" SubCmd="3"/>)");
    for (int g = 0; g < 4; ++g) add(R"(<Child Kind="KSimplePicture" Width="162" Height="6"/>)");
    for (int e = 0; e < 5; ++e) add(R"(<Child Kind="KWindowBase" Width="10" Height="10"/>)");
    return text;
}

// The role page's children: 14 slot pictures (two rows of seven, 40 px
// apart), two turn buttons, 22 stat ranges, two bar buttons, one unused,
// 11 own-tip children.
inline std::string RolePageChildren() {
    std::string text;
    for (int i = 0; i < KRolePage::kSlots; ++i)
        text += "<Child Kind=\"KItemPicture\" X=\"" + std::to_string(10 + 40 * (i % 7)) + "\" Y=\"" +
                std::to_string(40 + 200 * (i / 7)) + "\" Width=\"32\" Height=\"32\" ItemIndex=\"" + std::to_string(i) +
                "\"/>";
    for (int b = 0; b < 2; ++b)
        text += "<Child Kind=\"KButton\" X=\"" + std::to_string(100 + 30 * b) + "\" Y=\"300\" Width=\"20\" Height=\"20\"/>";
    for (int r = 0; r < KRolePage::kStatRanges; ++r)
        text += "<Child Kind=\"KWindowBase\" X=\"" + std::to_string(r < 11 ? 20 : 120) + "\" Y=\"" +
                std::to_string(320 + 6 * (r % 11)) + "\" Width=\"40\" Height=\"6\"/>";
    for (int b = 0; b < 3; ++b) text += R"(<Child Kind="KButton" X="300" Y="10" Width="20" Height="20"/>)";
    for (int t = 0; t < KRolePage::kOwnTips; ++t) text += R"(<Child Kind="KWindowBase" Width="4" Height="4"/>)";
    return text;
}

struct SCharStateLayout {
    bool extended = false;
    int dialogChildren = 99;  // children of the dialog kept
    int stateChildren = KStatePage::kChildren;
    std::string statePageKeys = R"( ModifyColorR="255" ModifyColorG="0" ModifyColorB="0")";
    std::vector<std::string> pageClasses;  // replaces the default page classes
    std::vector<std::string> pageInner;    // the children of page n (other than the state page)
    std::vector<int32_t> layouts;          // the window's layouts (none: layout 0)
};

inline std::string CharStateLayout(const SCharStateLayout& l = {}) {
    const int pages = l.extended ? 7 : 6;
    std::vector<std::string> classes = l.pageClasses;
    if (classes.empty()) {
        classes = {"KRolePage", "KStatePage", "KPropertyPageBase", "KPropertyPageBase",
                   "KPropertyPageBase", "KPropertyPageBase", "KPropertyPageBase"};
    }
    std::string text = std::string("<Layout><Dialog Class=\"") +
                       (l.extended ? "KOrvanCharStateExtendDlg" : "KOrvanCharStateDlg") +
                       "\" Width=\"400\" Height=\"460\">";
    std::vector<std::string> children;
    for (int p = 0; p < pages; ++p) {
        std::string page = "<Child Kind=\"" + classes[p] + "\" Width=\"380\" Height=\"400\"";
        if (classes[p] == "KStatePage") page += l.statePageKeys + ">" + StatePageChildren(l.stateChildren) + "</Child>";
        else if (p < int(l.pageInner.size()) && !l.pageInner[p].empty()) page += ">" + l.pageInner[p] + "</Child>";
        else page += "/>";
        children.push_back(page);
    }
    children.push_back(R"(<Child Kind="KButton" X="370" Y="4" Width="20" Height="20"/>)");
    for (int t = 0; t < pages; ++t)
        children.push_back("<Child Kind=\"KTabButton\" X=\"" + std::to_string(10 + 50 * t) +
                           "\" Y=\"430\" Width=\"48\" Height=\"20\"/>");
    children.push_back(R"(<Child Kind="KButton" X="340" Y="4" Width="20" Height="20"/>)");
    children.push_back(R"(<Child Kind="KWindowBase" X="400" Y="0" Width="100" Height="100"/>)");
    for (int c = 0; c < int(children.size()) && c < l.dialogChildren; ++c) text += children[c];
    return text + "</Dialog></Layout>";
}

class CharStateWindowTest : public GameTestFixture {
protected:
    CharStateWindowTest() {
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        SetNetworkMode(1);
        m_pPlayer = m_Pawns.Player(u"Hero", 20, 1001);
        m_pPlayer->CreateUnfixDBData();
        m_pPlayer->CreateUnfixDBData_NonLogin();
        m_Main.Set(m_pPlayer);
    }
    KPlayerBase& Player() { return *m_pPlayer; }
    KOrvanCharStateDlg* Open(const SCharStateLayout& layout = {}) {
        const std::vector<KDialogBase*> dialogs =
            LoadLayoutText(UI().Manager(), CharStateLayout(layout), "test layout", layout.layouts);
        if (dialogs.size() != 1 || !dialogs[0]->IsKindOf(KRUNTIME_CLASS(KOrvanCharStateDlg))) return nullptr;
        m_pDlg = static_cast<KOrvanCharStateDlg*>(dialogs[0]);
        m_pDlg->ShowWindow(eShow_Show, 0);
        return m_pDlg;
    }
    KStatePage* State() const {
        KPropertyPageBase* page = m_pDlg ? m_pDlg->GetPage(KOrvanCharStateDlg::ePage_State) : nullptr;
        return page && page->IsKindOf(KRUNTIME_CLASS(KStatePage)) ? static_cast<KStatePage*>(page) : nullptr;
    }
    // A left click on display index i's plus or minus, or confirm.
    void Plus(int32_t i) { State()->OnCommand(uint32_t(KStatePage::eSub_Plus) << 16 | eCmd_LClick, i); }
    void Minus(int32_t i) { State()->OnCommand(uint32_t(KStatePage::eSub_Minus) << 16 | eCmd_LClick, i); }
    void Confirm() { State()->OnCommand(uint32_t(KStatePage::eSub_Confirm) << 16 | eCmd_LClick, 0); }
    // The invested values in const-index order (STR, INT, CON, AGI, SPR).
    void Invest(int16_t str, int16_t intel, int16_t con, int16_t agi, int16_t spr, uint16_t remain) {
        SConstPoint p;
        p.STR = str;
        p.INT = intel;
        p.CON = con;
        p.AGI = agi;
        p.SPR = spr;
        m_pPlayer->SetInvestConstPoint(p);
        m_pPlayer->SetRemainConstPoint(remain);
    }

    HudPawns m_Pawns;
    KPlayerBase* m_pPlayer = nullptr;
    MainPlayerScope m_Main;
    KOrvanCharStateDlg* m_pDlg = nullptr;
};
