#pragma once
// What the player's area (pawn/) asks of the guild windows: the guild NPC
// window's description of the talked-to NPC, the guild member window, and
// the guild setup window's skill page (guild/PlayerGuildWindows.cpp).
// Without a window nothing happens.
//
// Main thread only.
class KPawnBase;
class KPlayerBase;
struct SGuildMemberInfo;

struct SPlayerGuildWindows {
    // The guild NPC window (KOrvanGuildNPCFuncDlg): whether it exists, and
    // its description of an NPC.
    static bool HasNpcWindow();
    static void DescribeNpc(KPawnBase* npc);
    // The guild member window (KOrvanGuildMemberStateDlg) shows a member,
    // then is locked.
    static void ShowMemberState(const SGuildMemberInfo& member);
    // The guild setup window in use clears the player's group skills on its
    // skill page (KGuildSkillPage::ClearSkillInfo_Group).
    static void ClearSkillPageGroup(KPlayerBase* player);
};
