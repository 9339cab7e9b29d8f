#pragma once
// KOrvanTeamInfo: the team information window of team search (dialog kind
// 0x061C).
//
// So far the least the team information message (66/10) needs: the member
// rows and the team's text it is handed; its drawing comes with the
// feature. OnCancel hides the window, which also releases its lock.
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "base/OrvansDialogKinds_Team.h"
#include "core/KBasicString.h"
#include "ui/KDialogBase.h"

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
    void OnCancel() override;

    void ClearTeamInfo();
    void AddTeamInfo(const KBasicString& name, const KBasicString& career, int32_t level, int32_t leader);
    void AddTeamInfo(const KBasicString& teamText) { m_strTeamText = teamText; }

    std::vector<SMemberRow> m_vecMembers;
    KBasicString m_strTeamText;
};
