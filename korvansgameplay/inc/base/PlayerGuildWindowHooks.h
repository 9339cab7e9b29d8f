#pragma once
// What the player's area (pawn/) asks of the guild windows without
// including them: the guild NPC window's description of the talked-to NPC,
// the guild member window, and the guild setup window's skill page. The
// guild area's source (guild/PlayerGuildWindowHooks_Set.cpp) sets the hooks
// when the program loads; without them there is no window and nothing
// happens.
//
// Main thread only.
#include <cstdint>

class KPawnBase;
class KPlayerBase;
struct SGuildMemberInfo;

struct SPlayerGuildWindowHooks {
    // The guild NPC window (KOrvanGuildNPCFuncDlg): whether it exists, and
    // its description of an NPC.
    static bool HasNpcWindow() { return s_pfnHasNpcWindow && s_pfnHasNpcWindow(); }
    static void DescribeNpc(KPawnBase* npc) {
        if (s_pfnDescribeNpc) s_pfnDescribeNpc(npc);
    }
    // The guild member window (KOrvanGuildMemberStateDlg) shows a member,
    // then is locked.
    static void ShowMemberState(const SGuildMemberInfo& member) {
        if (s_pfnShowMemberState) s_pfnShowMemberState(member);
    }
    // The guild setup window in use clears the player's group skills on its
    // skill page (KGuildSkillPage::ClearSkillInfo_Group).
    static void ClearSkillPageGroup(KPlayerBase* player) {
        if (s_pfnClearSkillPageGroup) s_pfnClearSkillPageGroup(player);
    }

    static inline bool (*s_pfnHasNpcWindow)() = nullptr;
    static inline void (*s_pfnDescribeNpc)(KPawnBase* npc) = nullptr;
    static inline void (*s_pfnShowMemberState)(const SGuildMemberInfo& member) = nullptr;
    static inline void (*s_pfnClearSkillPageGroup)(KPlayerBase* player) = nullptr;
};
