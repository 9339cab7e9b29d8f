#pragma once
// KOrvanGuildMemberStateDlg: the guild member window (dialog kind 0x601),
// shown as the lock dialog by the player menu's member view.
//
// The least form: the member record it shows (UpdateMemberData). Its
// controls come with the guild feature.
//
// Main thread only.
#include <cstdint>

#include "base/OrvansDialogKinds_Guild.h"
#include "guild/KGuildPage.h"
#include "ui/KDialogBase.h"

class KOrvanGuildMemberStateDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanGuildMemberStateDlg)
public:
    static constexpr uint16_t kKind = eDialog_GuildMemberStateDlg;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void UpdateMemberData(const SGuildMemberInfo& member);

    SGuildMemberInfo m_Member;
};
