#pragma once
// KOrvanBuyRightNowConfirmDlg (814): the region mall's confirmation of a
// goods line's buy right now: buy for oneself (Yes), buy as a gift (Gift,
// disabled for goods that cannot be given) or leave (the exit button,
// Escape). The goods line that opened it sends the request with the chosen
// gift flag; the dialog then closes. Without the mall window or without a
// line, Yes and Gift only close it.
//
// Children: 0 exit button, 1 Yes, 2 Gift, 3 the text (a rich editor).
//
// KOrvanGiftPackDlg (0x50B): what a gift pack holds (59/27: key, slot, the
// content's item and count), shown before the player opens it; its open
// button sends 59/25 with the key and slot. Hiding it forgets the pack.
// Children: 0 a frame, 1 a frame, 2 the open button.
//
// Main thread only.
#include <cstdint>

#include "base/OrvansDialogKinds_Items.h"
#include "core/KBasicString.h"
#include "items/ItemMessages.h"
#include "ui/KDialogBase.h"
#include "ui/KFormattedTextData.h"

class KButtonBase;
class KRichEditorBase;
class KIBStuffListLine_CN;
class KItemPicture;

class KOrvanBuyRightNowConfirmDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanBuyRightNowConfirmDlg)
public:
    static constexpr uint16_t kKind = eDialog_BuyRightNowConfirmDlg;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    void OnCancel() override;
    void GetDrawnTexts(KVector<KBasicString>& out) override;

    // The goods line's set-up: the text, the line, the gift button's state;
    // shown as the lock dialog.
    void Ask(KIBStuffListLine_CN* line, const KBasicString& text, bool canGift);
    void OnYes();
    void OnGiveGift();
    void OnExit();
    // The line goes away: it is no longer asked.
    void Forget(KIBStuffListLine_CN* line);

    static KOrvanBuyRightNowConfirmDlg* Find();

    KButtonBase* m_pExitButton = nullptr;
    KButtonBase* m_pYesButton = nullptr;
    KButtonBase* m_pGiftButton = nullptr;
    KIBStuffListLine_CN* m_pRequestLine = nullptr;
    KRichEditorBase* m_pText = nullptr;
    int32_t m_bGiveGift = 0;
    KBasicString m_strText;

private:
    void Confirm(int32_t gift);
    void Close();
};

class KOrvanGiftPackDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanGiftPackDlg)
public:
    static constexpr uint16_t kKind = eDialog_GiftPackDlg;
    static constexpr int32_t kEntries = 3;
    // The debug line of an entry's tip: a format of the item id, the entry
    // and the entry count.
    static constexpr uint32_t kGiftDebugString = 7034;

    struct SGiftItem {
        uint32_t unItemID = 0;
        int32_t nCount = 0;
        int32_t nSlot = 0;
        uint32_t dwKeyLow = 0;
        uint32_t dwKeyHigh = 0;
        KItemPicture* pPicture = nullptr;
    };

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void Destroy() override;
    void InitWindow() override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t, intptr_t) override { return 1; }
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void OnCancel() override;

    // 59/27 (byte 22 is 0): entry 0 takes the pack, the pictures follow.
    void UpdateData(const SGiftPackRecord& pack);
    void UpdateData();
    void OnOpenGiftPack();

    static KOrvanGiftPackDlg* Find();

    KWindowBase* m_pFrame0 = nullptr;
    KButtonBase* m_pOpenButton = nullptr;
    KWindowBase* m_pFrame1 = nullptr;
    SGiftItem m_vecGiftItem[kEntries];
    int32_t m_nEntries = 0;
    KFormattedTextData m_TipData;

private:
    void CloseNpcView();
};
