#pragma once
// The unbind window (802): one piece of equipment freed of its binding with
// an unbind scroll. The server opens it when the player uses a scroll (46/23
// result 1, with the scroll); the player drops the equipment in, agrees, the
// work bar runs (its fill ends 2 s early) and the full bar sends 46/24. The
// answers come through the player's 46/23 handler.
//
// Once any answer but 1 or 2 has come the window can always be closed
// (Escape runs its closing steps), so a server that never sends the final
// answer does not leave it locked.
//
// The operations read the backpack and the player, so they are defined
// with the item area (items/KOrvanPaymentUnbindDlg.cpp). Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/KBasicString.h"
#include "items/ItemOperationCycle.h"
#include "ui/KDialogBase.h"

class KButtonBase;
class KItemPicture;
class KOrvanTipReferenceData;
class KRichEditorBase;
class KTimeBar;
struct SITEMATTR;

class KOrvanPaymentUnbindDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanPaymentUnbindDlg)
public:
    static constexpr uint16_t kKind = 802;
    static constexpr int32_t kEquipSubId = 5;
    static constexpr int32_t kEffectX = 149, kEffectY = 147;
    static constexpr float kHoldSeconds = 2.0f;

    KOrvanPaymentUnbindDlg();
    ~KOrvanPaymentUnbindDlg() override;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnShowWindow(int32_t shown) override;
    void OnMoved(int32_t x, int32_t y) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    int AskDragData(int32_t element, SDragData* data) override;
    int AskDragDock(SDragData* data, KPoint* dock) override;
    int OnDrop(SDragData* data) override;
    void OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t cancelled) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void OnCancel() override;

    void OnAgree();
    void ResetTimeBar();
    // The send result (-1 when nothing went out).
    int32_t SendMergeBDL();
    // The message of an answer's (or a refusal's) result code.
    void ShowResponseMessage(uint8_t result);
    void ShowSuccessEffect();
    // The title: the scroll item's name.
    void SetScrollLev(uint8_t level);
    void ClearData();
    void ClearData4Response(int32_t flag);
    void UpdateEquipIcon();
    void UpdateRenderString();
    void UpdateBtnState();
    // The server's scroll (result 1).
    void SetScroll(uint32_t scrollId, uint16_t scrollIndex);
    // The player's 46/23 handler: the whole answer.
    void OnAnswer(uint8_t result, const uint8_t* payload, int32_t size);

    // The texts the three fields show, paragraph by paragraph.
    struct STexts {
        std::vector<KBasicString> lines[3];
        bool abMarker[3] = {};
    };
    // By the scroll's arguments and its instant flag.
    static STexts TextsFor(int32_t argument0, int32_t argument1, bool instant);

    KButtonBase* m_pButton0 = nullptr;
    KButtonBase* m_pAgreeButton = nullptr;
    KButtonBase* m_pButton2 = nullptr;
    KItemPicture* m_pEquipIcon = nullptr;
    KTimeBar* m_pTimeBar = nullptr;
    KRichEditorBase* m_apText[3] = {};
    KWindowBase* m_apMarker[3] = {};

    SItemOpSlot m_oEquip;
    SItemOpSlot m_oScroll;
    uint8_t m_abyResult[16] = {};
    // An answer (0, 3, 4, 5) came: closing is always allowed.
    int32_t m_bReleased = 0;
    STexts m_oTexts;
    CItemOperationCycle m_oCycle;
    std::unique_ptr<KOrvanTipReferenceData> m_pTip;
};
