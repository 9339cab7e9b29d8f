#pragma once
// KOrvanTeamInfo: the team information window of team search (dialog kind
// 0x061C).
//
// The members and the note of one team found through team search, filled
// by the team information message (66/10): children 0 and 1 close it, 2 is
// the member text area (a line a member: name, career, the leader or
// member word, the level), 3 the note's. The rows stay recorded as handed
// over too. OnCancel hides the window, which also releases its lock; it
// draws through the dialog cache.
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "base/OrvansDialogKinds_Team.h"
#include "core/KBasicString.h"
#include "ui/KDialogBase.h"

class KButton;
class KRichEditorBase;

class KOrvanTeamInfo : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanTeamInfo)
public:
    static constexpr uint16_t kKind = eDialog_TeamInfo;

    struct SMemberRow {
        KBasicString m_strName;
        KBasicString m_strCareer;
        int32_t m_nLevel = 0;
        int32_t m_bLeader = 0;
    };

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void OnCancel() override;
    void OnExit() { ShowWindow(1, 0); }

    void ClearTeamInfo();
    void AddTeamInfo(const KBasicString& name, const KBasicString& career, int32_t level, int32_t leader);
    void AddTeamInfo(const KBasicString& teamText);
    // The member line: "%s  %s %s %d%s" of the name, the career, UI text
    // 21308 (a non-zero selector) or 6189, the level and UI text 21309.
    static KBasicString MemberLine(const KBasicString& name, const KBasicString& career, int32_t level, int32_t leader);

    KButton* m_pCloseButton2 = nullptr;
    KButton* m_pCloseButton = nullptr;
    KRichEditorBase* m_pMemberText = nullptr;
    KRichEditorBase* m_pNoteText = nullptr;

    std::vector<SMemberRow> m_vecMembers;
    KBasicString m_strTeamText;
};
