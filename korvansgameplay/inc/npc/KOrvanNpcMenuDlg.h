#pragma once
// KOrvanNpcMenuDlg: the NPC menu window (dialog kind 0x0402), the menu of
// the NPC the player talks to.
//
// So far the least form: it keeps the talking NPC's object id, and the NPC
// requests of the player (the warps through an NPC) ask it for that NPC.
// The menu itself (its entries from the NPC's describe) comes with the NPC
// talk feature.
#include <cstdint>

#include "base/OrvansDialogKinds_Npc.h"
#include "ui/KDialogBase.h"

class KPawnBase;

class KOrvanNpcMenuDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanNpcMenuDlg)
public:
    static constexpr uint16_t kKind = eDialog_NpcMenuDlg;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }

    // The NPC the player talks to (0: none).
    void SetTalkNpcID(uint64_t id) { m_qwTalkNpcID = id; }
    uint64_t GetTalkNpcID() const { return m_qwTalkNpcID; }
    // That NPC's pawn as the open bridge knows it; null without a talking
    // NPC, without a bridge, or when the id names no pawn (any more).
    // Defined beside the pawns (pawn/KPlayerBase_GamePlay_WarpNpc.cpp).
    KPawnBase* GetTalkNpcPawn() const;

    // The menu window of the current layout, or null.
    static KOrvanNpcMenuDlg* Find();

private:
    uint64_t m_qwTalkNpcID = 0;
};
