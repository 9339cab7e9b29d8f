#pragma once
// The guild setup window's information, calendar, skill and level-up pages
// as far as the window needs them today: each is a property page the
// layouts name, with the operations the window and the guild manager call.
// Their own behaviour (the level panel, the offering forms, the calendar
// grid, the skill list) arrives with the work on each page; until then the
// operations record what they were given, so that the routing to them can
// be seen and tested, and change nothing else.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KVector.h"
#include "guild/KGuildSkillPanels.h"
#include "ui/KPropertyPage.h"

class KButtonBase;
class KComboBox;
class KGuildSkillDescription;
class KListCtrl;
class KPlayerBase;
class KSkillInfo;
class KWindowBase;

// What a page received through the setup window's routing: the purpose-
// named operation last called and how often each was called.
struct SGuildPageCalls {
    KBasicString strLast;
    int32_t nCalls = 0;
    int32_t nLastResult = 0;  // the answer record's result word (0 without one)
    int32_t nLastNumber = 0;  // its number word
    void Note(const char16_t* operation, const void* data, int32_t size);
};

class KGuildInfoPage : public KPropertyPageBase {
    DECLARE_KRUNTIME_CLASS(KGuildInfoPage)
public:
    void class_PropertiesSetup() override;
    void UpdateSetupData() { m_Calls.Note(u"UpdateSetupData", nullptr, 0); }
    // The level panel's reload of the level table rows.
    void LoadGuildLevData() { m_Calls.Note(u"LoadGuildLevData", nullptr, 0); }
    // The president page's panel that shows the level descriptions.
    void SetOpenFunctionData(KWindowBase* panel) { m_pOpenFunctionPanel = panel; }
    void OnMoneyOffer(const void* data, int32_t size) { m_Calls.Note(u"OnMoneyOffer", data, size); }
    void OnItemOffer(const void* data, int32_t size) { m_Calls.Note(u"OnItemOffer", data, size); }
    void OnBonusOffer(const void* data, int32_t size) { m_Calls.Note(u"OnBonusOffer", data, size); }
    void UpdateEditAdviseMsg(const void* data, int32_t size) { m_Calls.Note(u"UpdateEditAdviseMsg", data, size); }
    void UpdateEditMemberComment(const void* data, int32_t size) {
        m_Calls.Note(u"UpdateEditMemberComment", data, size);
    }
    void UpdateGuildEditBoard(const void* data, int32_t size) { m_Calls.Note(u"UpdateGuildEditBoard", data, size); }

    KWindowBase* m_pOpenFunctionPanel = nullptr;
    SGuildPageCalls m_Calls;
};

class KGuildInfoPage_CN : public KGuildInfoPage {
    DECLARE_KRUNTIME_CLASS(KGuildInfoPage_CN)
public:
    void class_PropertiesSetup() override;
};

class KGuildCalendarPage : public KPropertyPageBase {
    DECLARE_KRUNTIME_CLASS(KGuildCalendarPage)
public:
    void class_PropertiesSetup() override;
    void UpdateEditGuildActivityName(const void* data, int32_t size) {
        m_Calls.Note(u"UpdateEditGuildActivityName", data, size);
    }
    void UpdateEditGuildActivityPlace(const void* data, int32_t size) {
        m_Calls.Note(u"UpdateEditGuildActivityPlace", data, size);
    }
    void UpdateEditGuildActivityComment(const void* data, int32_t size) {
        m_Calls.Note(u"UpdateEditGuildActivityComment", data, size);
    }
    SGuildPageCalls m_Calls;
};

// The guild skill page: two sections (0 the guild's skills, 1 the members'
// own), each a type filter, a skill list, the selected skill's icon, a
// learn button, the description panel and twenty learned-skill icons
// (layout children 25 a section, section 0 first). Its lists come from the
// guild skill table; the learn button opens the learn confirmation (1562),
// whose OK sends the learn request (83/0). The guild skill messages refresh
// it through ClearSkillInfo_Group. Bodies in KGuildSkillPage.cpp.
struct SGuildSkillListEntry {
    int32_t nKind = 0;
    int32_t nType = 0;
    int32_t nSkillID = 0;
    KBasicString strName;
    int32_t nMaxLevel = 0;
    SGuildSkillRequireLine aCurLine[2];
    SGuildSkillRequireItem aCurItem[5];
    SGuildSkillRequireLine aNextLine[2];
    SGuildSkillRequireItem aNextItem[5];
};

class KGuildSkillPage : public KPropertyPageBase {
    DECLARE_KRUNTIME_CLASS(KGuildSkillPage)
public:
    static constexpr int32_t kSections = 2;
    static constexpr int32_t kChildrenPerSection = 25;
    static constexpr int32_t kSlots = 20;
    static constexpr int32_t kRowHeight = 23;

    void class_PropertiesSetup() override;
    void InitWindow() override;
    void Destroy() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    void BeginPage() override { KPropertyPageBase::BeginPage(); }
    virtual void OnClose();

    void UpdateCombo();
    void InitCombo();
    void SetAllListSkill();
    void ClearAllData();
    void UpdateSkillList();
    void UpdateBtnState();
    void RefreshUI() { UpdateBtnState(); }
    void UpdateSkillInfo();
    void ClearSkillInfo_Group(KPlayerBase* player);
    void ListCtrl_CanSelClickCallback(KListCtrl* list, int32_t row);
    void OnLearn(int32_t section);
    void OnLearnGroupSkill() { OnLearn(0); }
    void OnLearnPersonSkill() { OnLearn(1); }
    // The learn request of the section's selection (83/0, 12 bytes): 0 sent, -1 not.
    int OnConfirmLearn(int32_t section);
    static void OnConfirmLearnGroupSkill(KWindowBase* page);
    static void OnConfirmLearnPersonSkill(KWindowBase* page);
    // The entry of the section with the skill id (an empty one without).
    SGuildSkillListEntry FindEntry(int32_t section, int32_t skillId) const;

    // The detail texts (kept public: the tables of the tests read them).
    // The type text of a row's kind and type: group rows "3167 + type name",
    // personal rows their limit text (empty for limit type 1).
    static KBasicString TypeText(int32_t kind, int32_t type);
    // The name of the highest rank of a list (rank 0 for an empty list).
    static KBasicString RankText(const KVector<int32_t>& ranks);
    static int32_t HighestRank(const KVector<int32_t>& ranks);
    // "1127" then hours, minutes, seconds that are not 0; "1131" below one
    // second. The whole seconds are split from a 32-bit count.
    static KBasicString CoolDownText(float seconds);
    static KBasicString CastTimeText(float seconds);

    KComboBox* m_apCombo[kSections] = {};
    KListCtrl* m_apList[kSections] = {};
    KWindowBase* m_apIcon[kSections] = {};
    KButtonBase* m_apLearnBtn[kSections] = {};
    KGuildSkillDescription* m_apDescription[kSections] = {};
    KSkillInfo* m_aapSlot[kSections][kSlots] = {};
    int32_t m_anFilter[kSections] = {};
    int32_t m_anSkillID[kSections] = {};
    int32_t m_anRow[kSections] = {};
    int32_t m_abUpdate[kSections] = {};
    KVector<int32_t> m_avecRowSkill[kSections];
    KVector<SGuildSkillListEntry> m_avecEntry[kSections];

private:
    void ShowSlot(KSkillInfo* slot, int32_t skillId, int32_t level);
};

class KGuildLevUpPage_CN : public KPropertyPageBase {
    DECLARE_KRUNTIME_CLASS(KGuildLevUpPage_CN)
public:
    void class_PropertiesSetup() override;
    void UpdateSetupData() { m_Calls.Note(u"UpdateSetupData", nullptr, 0); }
    void LoadGuildLevData() { m_Calls.Note(u"LoadGuildLevData", nullptr, 0); }
    void OnMoneyOffer(const void* data, int32_t size) { m_Calls.Note(u"OnMoneyOffer", data, size); }
    void OnItemOffer(const void* data, int32_t size) { m_Calls.Note(u"OnItemOffer", data, size); }
    void OnBonusOffer(const void* data, int32_t size) { m_Calls.Note(u"OnBonusOffer", data, size); }
    SGuildPageCalls m_Calls;
};
