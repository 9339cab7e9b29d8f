#pragma once
// KGuildPage: the guild page of the social window (KOrvanSocialDlg): the
// main player's guild members as the guild messages list them.
//
// The least form: the member records and their lookup by object id, which
// the player menu's guild commands use, and the requests of the names the
// social window's inputs hand it (a new guild's, an invitee's). The page's
// drawing, sorting and the guild messages that fill it come with the guild
// feature.
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "core/KBasicString.h"
#include "guild/GuildManager.h"
#include "ui/KPropertyPage.h"


class KGuildPage : public KPropertyPageBase {
    DECLARE_KRUNTIME_CLASS(KGuildPage)
public:
    void class_PropertiesSetup() override;
    // The member with that object id, or null.
    const SGuildMemberInfo* GetMemberInfoByUID(uint64_t memberId) const;
    // The selected member (-1 none) and the buttons that follow it; the
    // social window clears it when the player leaves the guild.
    void RefreshButtonState() {}
    // The names the social window checked: found the guild, invite the
    // player. The request's result (0 sent, -1 refused).
    int UpdateInputGuildName(const KBasicString& name);
    int UpdateBtnAddMember(const KBasicString& name);
    int32_t m_nSelectMember = -1;
    // Takes the guild manager's member slots again (after every member
    // change), in slot order.
    void UpdateMemberData();

    std::vector<SGuildMemberInfo> m_vecMembers;
};

// The guild member page of the member picker (dialog 1288): the guild's
// members to choose a receiver from. The least form: the page the picker
// switches to; its list comes with the guild feature.
class KGuildSelectPage : public KPropertyPageBase {
    DECLARE_KRUNTIME_CLASS(KGuildSelectPage)
public:
    void class_PropertiesSetup() override;
};
