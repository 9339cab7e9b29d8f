#pragma once
// KOrvanGuildNPCFuncDlg: the guild NPC window (dialog kind 0x603), shown
// beside the NPC talk when the player chooses a guild NPC's guild function
// (NPC function 8). It shows the NPC's description and one text button per
// guild function the player may use: without a guild the guild list; a
// member the leaving; the leader the new leader, the dismissal, the level
// up (unless the guild record's status byte forbids it) and, at guild
// level 4 with MAXGUILDLEV 4 or more, the territory's level up.
//
// Closing (Escape) ends NPC function 8. Main thread only.
#include <cstdint>
#include <vector>

#include "core/KBasicString.h"
#include "base/OrvansDialogKinds_Guild_GuildNPCFunc.h"
#include "ui/KDialogBase.h"

class KPawnBase;
class KRichEditorBase;
class KTextButton;

class KOrvanGuildNPCFuncDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanGuildNPCFuncDlg)
public:
    static constexpr uint16_t kKind = eDialog_GuildNPCFuncDlg;
    static constexpr int32_t kButtons = 13;
    static constexpr int32_t kGuildFunction = 8;
    static constexpr int32_t kNameLimit = 16;  // the new leader's name
    // The functions' command ids.
    enum EFunc : int32_t {
        eFunc_AssignNewLeader = 1,
        eFunc_DismissGuild = 2,
        eFunc_LeaveGuild = 3,
        eFunc_GuildLevelUp = 4,
        eFunc_GuildList = 5,
        eFunc_TerritoryLevelUp = 6,
    };
    struct SFuncEntry {
        int32_t nCommand = 0;
        KBasicString strCaption;
    };

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void Destroy() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    void OnCancel() override;

    static KOrvanGuildNPCFuncDlg* Find();
    // Rebuilds the function list for a rank (the main player's on show; 5
    // and 0 after a change of leader).
    void SetFuncByRank(int32_t rank);
    void RefreshTxtBtnState();
    void ClearData();
    void SetNPCDescription(KPawnBase* npc);
    // The command ids offered, in button order.
    std::vector<int32_t> Offered() const;
    static void AssignNewLeaderCallBack(void* owner, const void* data, int32_t size);

    void AssignNewLeader();
    void DismissGuild();
    void LeaveGuild();
    void GuildLevelUp();
    void GuildListReq();
    void GuildTerriorLevUp();

    KWindowBase* m_pFirstChild = nullptr;
    KWindowBase* m_pSecondChild = nullptr;
    KRichEditorBase* m_pDescription = nullptr;
    KTextButton* m_apButtons[kButtons] = {};
    std::vector<SFuncEntry> m_vecFunc;
};
