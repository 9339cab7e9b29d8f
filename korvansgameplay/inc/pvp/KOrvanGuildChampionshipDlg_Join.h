#pragma once
// KOrvanGuildChampionshipDlg_Join: the sign-up of a guild's line-up for a
// contest activity (dialog kind 0x0610). The guild-contest manager opens it
// with the members the server listed (69/3, then notice 5 of 69/4); the
// player moves members from the candidate list (12 a page) into the
// line-up and out again within the activity's member limits, and OK hands
// the line-up to the manager, which sends the sign-up (69/0). The main
// player is always the first line-up member.
//
// Member limits: with the activity's extra condition and ENABLEFOOTHOLDWAR
// on, the line-up lies between the condition's least and most members
// (the most held to the 20 ids the sign-up carries); otherwise it must
// hold the manager's member limit (5) exactly.
//
// Main thread only.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "base/OrvansDialogKinds_Pvp.h"
#include "core/KBasicString.h"
#include "ui/KDialogBase.h"

class KButtonBase;
class KLabel;
class KListCtrl;
class KRichEditorBase;
class KScrollBarBase;
struct SActivityData;
struct SActivityExCondition;
struct SActivityTime;
struct SGuildContestJoinInfo;

struct SChampionshipMember {
    int32_t m_bInLineUp = 0;
    int32_t m_nLevel = 0;
    int32_t m_nCareer = 0;
    uint64_t m_qwMemberID = 0;
    KBasicString m_strName;
};

class KOrvanGuildChampionshipDlg_Join : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanGuildChampionshipDlg_Join)
public:
    static constexpr uint16_t kKind = eDialog_GuildChampionshipDlg_Join;
    static constexpr int32_t kPerPage = 12;
    static constexpr int32_t kRowHeight = 22;

    static KOrvanGuildChampionshipDlg_Join* Find();

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnShowWindow(int32_t shown) override;
    using KWindowBase::OnScrollBarNotify;
    void OnScrollBarNotify(int32_t position) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void OnOK() override;
    void OnCancel() override;
    void Destroy() override;

    void ClearAllTmpMemberData();
    void SetActivityID(int32_t activityID);
    // 0 added, -1 refused.
    int AddOneMemberInfo(uint64_t memberID, const KBasicString& name, int32_t level, int32_t career);
    // 0 moved, 100 already in the line-up, 1 the line-up is full, -1 a bad row.
    int AddOneMemberToJoin(int32_t page, int32_t row);
    // 0 removed, -1 refused.
    int DeleteOneJoinMember(int32_t row);
    // 0, or 101 for an empty line-up.
    int GetAllJoinInMember(SGuildContestJoinInfo& info);
    int AddRequireItem(int32_t itemID, int32_t count);

    void SetActivityTitle(uint32_t stringID);
    void SetRuleNote(uint32_t stringID);
    void SetActivityTime(const SActivityTime& time);
    void SetRequireDonate(int32_t amount);
    void SetReqItem();
    void DrawPageIndex();
    void DrawButtonState();
    void DrawCanSelList();
    void DrawBeSelList();
    void SetListItemData(KListCtrl* list, const KBasicString& name, int32_t level, int32_t career, bool greyed);
    void DelBeSelListItemData(KListCtrl* list);

    void OnBtnCallJoin();
    void OnBtnCallDelete();
    void OnBtnCallPrivious();
    void OnBtnCallNext();
    void ListCtrl_CanSelClickCallback(int32_t row);
    void ListCtrl_BeSelClickCallback(int32_t row);

    // ---- the rules, for the drawing and the tests ----
    int32_t PageCount() const { return (int32_t(m_vecCandidate.size()) + kPerPage - 1) / kPerPage; }
    int32_t LineUpSize() const { return int32_t(m_vecLineUp.size()); }
    // Whether the condition's limits apply (extra condition and the switch).
    bool UsesConditionLimits() const;
    int32_t MaxMembers() const;
    int32_t MinMembers() const;
    bool CanJoinMore() const { return LineUpSize() < MaxMembers(); }
    bool CanSignUp() const;
    // The second time line's hour and minute: the start plus the offset
    // (minutes), hours modulo 24.
    static std::pair<int32_t, int32_t> SecondTime(int32_t hour, int32_t minute, int32_t offset);

    const SActivityData* Activity() const;
    const SActivityExCondition* ExCondition() const;

    KLabel* m_pTitleLabel = nullptr;
    KLabel* m_pTimeLabel1 = nullptr;
    KLabel* m_pTimeLabel2 = nullptr;
    KButtonBase* m_pJoinButton = nullptr;
    KButtonBase* m_pDeleteButton = nullptr;
    KListCtrl* m_pCandidateList = nullptr;
    KListCtrl* m_pLineUpList = nullptr;
    KLabel* m_pCountLabel = nullptr;
    KLabel* m_pPageLabel = nullptr;
    KButtonBase* m_pPrevButton = nullptr;
    KButtonBase* m_pNextButton = nullptr;
    KLabel* m_pDonateLabel = nullptr;
    KRichEditorBase* m_pRequireText = nullptr;
    KRichEditorBase* m_pRuleText = nullptr;
    KScrollBarBase* m_pRuleScroll = nullptr;
    KButtonBase* m_pOKButton = nullptr;

    std::vector<std::unique_ptr<SChampionshipMember>> m_vecCandidate;
    std::vector<SChampionshipMember*> m_vecLineUp;
    std::vector<std::pair<int32_t, int32_t>> m_vecRequireItem;
    int32_t m_nRequireDonate = 0;
    int32_t m_nPage = 0;
    int32_t m_nCandidateRow = -1;
    int32_t m_nLineUpRow = -1;
    int32_t m_nActivityID = 0;
    // Whether the activity list knew the activity when it was set.
    int32_t m_bActivityKnown = 0;
};
