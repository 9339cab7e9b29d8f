#pragma once
// A skill tree window for tests: careers 1 (root) and 2 (its child, the
// main player's), talents made in code, a tree of the columns and rows
// asked for, and the window made from layout text with its 23 children
// (or fewer). The main player has the learned list and points the test
// gives it.
//
//     SkillTreeWindowTest: Talent(...), Square(...), Link(...), then Open().
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameScopes.h"
#include "GameTestFixture.h"
#include "WindowTestSupport.h"
#include "character/CareerManager.h"
#include "pawn/KPlayerBase.h"
#include "skills/KOrvanSkillTreeDlg.h"
#include "skills/KSkillInfo.h"
#include "skills/KSkillTreePage.h"
#include "skills/SkillManager.h"
#include "skills/TalentManager.h"
#include "ui/KButtonBase.h"
#include "pawn/Skill.h"

// The layout of the window with its first 'children' children (23: all).
inline std::string SkillTreeLayout(int children = KOrvanSkillTreeDlg::kChildren) {
    static const char* const kKinds[KOrvanSkillTreeDlg::kChildren] = {
        "KSimplePicture", "KSimplePicture", "KSimplePicture", "KButton",        "KButton",
        "KButton",        "KSkillLvSelector", "KTabButton",   "KTabButton",     "KTabButton",
        "KSkillTreePage", "KExtraSkillPage", "KHusbandWifeSkillPage", "KSimplePicture", "KWindowBase",
        "KWindowBase",    "KWindowBase",    "KWindowBase",    "KSimplePicture", "KLabel",
        "KLabel",         "KLabel",         "KButton"};
    std::string text = R"(<Layout><Dialog Class="KOrvanSkillTreeDlg" Width="300" Height="400">)";
    for (int i = 0; i < children && i < KOrvanSkillTreeDlg::kChildren; ++i) {
        std::string extra;
        if (i == 3) extra = R"( Param="3")";
        if (i == 4) extra = R"( Param="1")";
        if (i == 5) extra = R"( Param="2")";
        text += std::string("<Child Kind=\"") + kKinds[i] + "\" X=\"10\" Y=\"10\" Width=\"40\" Height=\"20\"" + extra;
        if (i == 6) {
            text += ">";
            for (int h = 0; h < 5; ++h) text += R"(<Child Kind="KWindowBase" Width="32" Height="32"/>)";
            text += "</Child>";
        } else {
            text += "/>";
        }
    }
    return text + "</Dialog></Layout>";
}

class SkillTreeWindowTest : public GameTestFixture {
protected:
    static constexpr uint16_t kCareer = 2;

    SkillTreeWindowTest() {
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        m_pCareers = Singletons().Fresh<CCareerManager>();
        for (int id = 0; id <= 3; ++id) m_pCareers->m_vecCareer.PushBack(nullptr);
        for (int id : {1, 2}) {
            auto* c = new SCAREERATTR;
            c->wCareerID = uint16_t(id);
            c->wParentCareerID = uint16_t(id == 2 ? 1 : 0);
            c->bFromTable = 1;
            c->strName = id == 2 ? KBasicString(u"Swordsman") : KBasicString(u"Novice");
            m_pCareers->m_vecCareer[id] = c;
        }
        m_pCareers->LinkCareerTree();
        m_pTalents = Singletons().Fresh<CTalentManager>();
        m_pSkills = Singletons().Fresh<CSkillManager>();
        m_pSkills->m_vecLinkPicLit.PushBack(new KBasicString(u"NSKILL.SKILL"));
        m_pSkills->m_vecLinkPicUnlit.PushBack(new KBasicString(u""));
        for (int i = 1; i < CSkillManager::kLinkPictures; ++i) {
            KBasicString lit, unlit;
            lit.sprintf(u"LIT%d", i);
            unlit.sprintf(u"UNLIT%d", i);
            m_pSkills->m_vecLinkPicLit.PushBack(new KBasicString(lit));
            m_pSkills->m_vecLinkPicUnlit.PushBack(new KBasicString(unlit));
        }
        m_Player.CreateUnfixDBData_NonLogin();
        m_Player.SetCareer(kCareer);
        m_Main.Set(&m_Player);
    }

    // A talent of max level 'top' with its rows for levels 1 to top (keys
    // base << 4 | level - 1), learnable by career 2 to 'careerTop' levels
    // (0: every level), needing up to three keys (-1: none).
    STalentData* Talent(uint16_t base, uint8_t top, std::vector<int32_t> needs = {}, uint16_t skill = 0,
                        uint8_t careerTop = 0) {
        STalentData* first = nullptr;
        for (uint8_t level = 1; level <= top; ++level) {
            auto* t = new STalentData;
            t->wTalentID = uint16_t((base << 4) | (level - 1));
            t->strName.sprintf(u"Talent%d", int32_t(base));
            t->strIconName = KBasicString(u"ICON.T");
            t->byCol3 = top;
            t->nCol5 = needs.size() > 0 ? needs[0] : -1;
            t->nCol6 = needs.size() > 1 ? needs[1] : -1;
            t->nCol7 = needs.size() > 2 ? needs[2] : -1;
            t->wCol11 = skill;
            if (careerTop == 0 || level <= careerTop) t->vecCareer.PushBack(kCareer);
            m_pTalents->m_mapTalent.InsertUniqueResize(uint32_t(t->wTalentID), t);
            if (level == 1) first = t;
        }
        return first;
    }
    // The tree of career 2 (made on first use).
    SSkillTreeData& Tree(uint8_t columns = 10, uint8_t rows = 12) {
        if (!m_pTree) {
            m_pTree = new SSkillTreeData;
            m_pTree->pCareer = m_pCareers->m_vecCareer[kCareer];
            m_pSkills->m_vecSkillTree.PushBack(m_pTree);
        }
        m_pTree->byHeader1 = columns;
        m_pTree->byHeader2 = rows;
        return *m_pTree;
    }
    // A square: a talent's (link 0) or a link picture's.
    int32_t Square(uint8_t col, uint8_t row, uint8_t link, STalentData* talent = nullptr) {
        Tree(m_pTree ? m_pTree->byHeader1 : 10, m_pTree ? m_pTree->byHeader2 : 12)
            .vecCell.PushBack(SSkillTreeCell{col, row, link, talent});
        return m_pTree->vecCell.Count() - 1;
    }
    void Link(int32_t target, std::vector<int32_t> squares) {
        auto* node = new SSkillTreeNode;
        node->nCellIndex = target;
        for (int32_t s : squares) node->vecLinkCell.PushBack(s);
        Tree().vecNode.PushBack(node);
    }
    void Learned(uint16_t points, std::vector<uint16_t> keys) {
        SLearnSkillInfo& info = m_Player.GetLearnSkillInfo();
        info.wValue = points;
        info.vecTalent.Resize(0);
        for (uint16_t k : keys) info.vecTalent.PushBack(k);
    }
    ~SkillTreeWindowTest() noexcept override {}
    KOrvanSkillTreeDlg* Open(int children = KOrvanSkillTreeDlg::kChildren) {
        const std::vector<KDialogBase*> dialogs = LoadLayoutText(UI().Manager(), SkillTreeLayout(children));
        if (dialogs.size() != 1 || !dialogs[0]->IsKindOf(KRUNTIME_CLASS(KOrvanSkillTreeDlg))) return nullptr;
        m_pDlg = static_cast<KOrvanSkillTreeDlg*>(dialogs[0]);
        m_pDlg->RefreshInfo();
        return m_pDlg;
    }
    KSkillInfo* Cell(uint16_t base) const { return m_pDlg ? m_pDlg->FindSkillInfo(uint16_t(base << 4)) : nullptr; }
    // A left click on a cell's plus (1) or minus (0).
    static void Click(KSkillInfo* cell, int32_t button) { cell->OnCommand(eCmd_LClick, button); }

    CCareerManager* m_pCareers = nullptr;
    CTalentManager* m_pTalents = nullptr;
    CSkillManager* m_pSkills = nullptr;
    SSkillTreeData* m_pTree = nullptr;  // owned by the skill manager
    KPlayerBase m_Player;
    MainPlayerScope m_Main;
    KOrvanSkillTreeDlg* m_pDlg = nullptr;
};
