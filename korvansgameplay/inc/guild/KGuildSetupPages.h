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
#include "ui/KPropertyPage.h"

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

class KGuildSkillPage : public KPropertyPageBase {
    DECLARE_KRUNTIME_CLASS(KGuildSkillPage)
public:
    void class_PropertiesSetup() override;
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

// The calendar page has a home of its own.
#include "guild/KGuildCalendarPage.h"
