#pragma once
// KOrvanFurnitureStorageMainDlg: the guild house's furniture storage
// (dialog 2065, NPC function 50). The pieces of one kind list as a grid of
// 50 icons (5 rows of 10) scrolled by rows; slots at and past the storage's
// capacity are locked; placed pieces are greyed and their tip first asks the
// server for the piece's data (26/99), shown when it arrives with the mouse
// still there. A stored piece is sold with the sell button (26/74 through
// the guild manager); hiding the window tells the server (26/62, 109).
//
// Children by layout position: 0 a button whose disabled state blocks
// OnCancel, 1 sell, 2-11 the kind tabs 0-9 (command 46), 12-61 the icons,
// 62 the row scroll bar. An icon's item index is its slot << 16 | (list
// index + 10); locked slots have -1.
//
// Main thread only.
#include <cstdint>
#include <memory>

#include "core/KBasicString.h"
#include "base/OrvansDialogKinds_Guild_FurnitureStorageMain.h"
#include "ui/KDialogBase.h"

class KButtonBase;
class KItemPicture;
class KOrvanTipReferenceData;
class KScrollBarBase;
class KTextButton;

class KOrvanFurnitureStorageMainDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanFurnitureStorageMainDlg)
public:
    static constexpr uint16_t kKind = eDialog_FurnitureStorageMainDlg;
    static constexpr int32_t kIcons = 50;
    static constexpr int32_t kColumns = 10;
    static constexpr int32_t kKinds = 10;
    static constexpr int32_t kIndexBase = 10;
    static constexpr uint16_t kTabCommand = 46;
    static constexpr uint8_t kClosedCode = 109;
    static constexpr int32_t IconX(int32_t slot) { return 136 + 39 * (slot % kColumns); }
    static constexpr int32_t IconY(int32_t slot) { return 60 + 39 * (slot / kColumns); }
    // The scroll range of a capacity: the rows past the five shown.
    static constexpr int32_t ScrollRange(int32_t capacity) { return capacity > kIcons ? (capacity - kIcons) / 10 : 0; }

    KOrvanFurnitureStorageMainDlg();
    ~KOrvanFurnitureStorageMainDlg() override;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void Destroy() override { KDialogBase::Destroy(); }
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnMouseWheel(int32_t delta) override;
    int OnShowWindow(int32_t shown) override;
    void OnScrollBarNotify(int32_t position) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void OnCancel() override;
    void GetDrawnTexts(KVector<KBasicString>& out) override;

    static KOrvanFurnitureStorageMainDlg* Find();

    void UpdateStorage();
    // The data of a piece arrived: the waiting icon's tip shows when the
    // mouse is still over it.
    void ShowFullFurnitureTip();
    void RefreshStorageIcon();
    void RefreshSelectIcon();
    void RefreshBtnState();
    void UpdateRenderString();
    void OnBtn_SellFurniture();

    KButtonBase* m_pCancelGuard = nullptr;
    KButtonBase* m_pSell = nullptr;
    KTextButton* m_apTab[kKinds] = {};
    KItemPicture* m_apIcon[kIcons] = {};
    KScrollBarBase* m_pScrollBar = nullptr;
    int32_t m_nType = 0;
    int32_t m_nSelectIndex = -1;
    int32_t m_nSelectSlot = -1;
    // The first shown row: a full int, since the capacity is 16-bit.
    int32_t m_nScrollPos = 0;
    std::unique_ptr<KOrvanTipReferenceData> m_pTip;
    KBasicString m_strCount;
    KBasicString m_strInfo;
    int32_t m_bDetailArrived = 0;
    KItemPicture* m_pWaitingIcon = nullptr;
    // Set while shown: the closing message goes out once per opening.
    int32_t m_bOpen = 0;

private:
    void ClearSelection() {
        m_nSelectIndex = -1;
        m_nSelectSlot = -1;
    }
};
