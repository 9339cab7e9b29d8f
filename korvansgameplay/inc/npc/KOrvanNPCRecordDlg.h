#pragma once
// KOrvanNPCRecordDlg: the NPC record window (dialog kind 0x0401) of the warp
// NPCs. For the revive-point NPC (function 9) it first offers two buttons:
// record this NPC as the revive point, or list the warps (mode 0); the other
// functions (10, 29, 36) list the NPC's warp records at once (mode 1). Used
// from an item-mall item without an NPC (item mode) it lists the records of
// NPC id 0 the player has unlocked.
//
// Children by layout position: 0 the title strip, 1 the record button, 2
// the warp button, 3 kept, 4-7 the record buttons, 8 the scroll bar, 9 the
// portrait, 10 the hint label. Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "base/OrvansDialogKinds_Npc_NPCRecord.h"
#include "ui/KDialogBase.h"

class KLabel;
class KRenderInterface;
class KPawnBase;
class KScrollBarBase;
class KTextButton;
struct SWARPRECORDDATA;

class KOrvanNPCRecordDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanNPCRecordDlg)
public:
    static constexpr uint16_t kKind = eDialog_NPCRecordDlg;
    static constexpr int32_t kRecordButtons = 4;
    static constexpr uint16_t kChooseCommand = 31;
    // The answer-box codes of the record button and of a chosen record.
    static constexpr uint16_t kSetReviveBox = 5;
    static constexpr uint16_t kChooseRecordBox = 13;
    static constexpr char16_t kIdeographicSpace = u'\u3000';

    ~KOrvanNPCRecordDlg() noexcept(false) override;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnMouseWheel(int32_t delta) override;
    int OnShowWindow(int32_t shown) override;
    void OnScrollBarNotify(int32_t position) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    void OnCancel() override;

    void RfereshBtnState(int32_t mode);
    void InitBtnState();
    void SetWarpRecordBtnState();
    void OnButtonWarp();
    void OnButtonRecord();
    int OnChooseWarpRecord(uint32_t recordId);
    void ChooseWarpRecord(uint32_t recordId);
    void UpdateWarpRecordData();
    // Item mode: the unlocked records from the scroll position on.
    int32_t UpdateWarpRecordDataWhenUseIB();
    void UpdateTalkNpcName();

    uint32_t GetChosenRecord() const { return m_dwChosenRecord; }
    void ClearChosenRecord() { m_dwChosenRecord = 0; }
    void SetChosenRecord(uint32_t recordId) { m_dwChosenRecord = recordId; }
    // The NPC function the window serves (9, 10, 29 or 36), set by its opener.
    void SetNpcFunction(int32_t function) { m_nNpcFunction = function; }
    int32_t GetNpcFunction() const { return m_nNpcFunction; }

    // The caption of a record in the NPC list outside English regions and
    // region 2: the name padded to nine places with ideographic spaces, the
    // cost and the suffix.
    static KBasicString PaddedNpcCaption(const KBasicString& name, int32_t cost, const KBasicString& suffix);
    // The name padded to eight places (item mode); fill: the padding text.
    static KBasicString PaddedItemName(const KBasicString& name, const KBasicString& fill);
    // A record that needs a game-function flag opens with group 2, bit
    // (record id / 100 - 1).
    static bool IsRecordOpen(uint32_t recordId, uint32_t needsFlag);

    // The record window of the current layout, or null.
    static KOrvanNPCRecordDlg* Find();

    int32_t m_nNpcFunction = 0;
    KWindowBase* m_pTitleStrip = nullptr;
    KTextButton* m_pRecordBtn = nullptr;
    KTextButton* m_pWarpBtn = nullptr;
    KWindowBase* m_pChild3 = nullptr;
    KTextButton* m_pRecordButton[kRecordButtons] = {};
    KScrollBarBase* m_pScrollBar = nullptr;
    int32_t m_nScrollPos = 0;
    KBasicString m_strTitle;
    KWindowBase* m_pPortrait = nullptr;
    uint32_t m_dwChosenRecord = 0;
    KBasicString m_strCost[kRecordButtons];
    int32_t m_nMode = 0;
    KLabel* m_pHint = nullptr;

private:
    KPawnBase* TalkNpc() const;
    // The records of the talking NPC, or of NPC id 0 in item mode; null
    // when there are none.
    SWARPRECORDDATA* Records() const;
    void SetHint(uint32_t stringId);
    // The portrait child shows the picture 42 x 42; an empty name, "NONE"
    // or "0" leaves it without a picture.
    void SetPortrait(const KBasicString& picture);
    // The talking NPC's portrait picture (its NPC record's), empty without one.
    KBasicString TalkNpcPortrait() const;
    void ScrollRangeOf(int32_t count);
    // The title and, where the list shows costs, the cost column, in the
    // window's own coordinates (drawn into the cached picture).
    void RenderCachedTexts(KRenderInterface& renderer);
};
