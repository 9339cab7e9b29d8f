#pragma once
// KOrvanItemListDlg (dialog kind 0x509): the pop-up list of what something
// can give: the prizes of a lucky bar (a right click on the expanded
// machine of the item mall's lucky-bar page) or the contents of a blue box
// (a right click on the picture of a blue-box item in the item mall or in
// this list). Each row shows one or two entries (by region: two in regions
// 0, 1, 4 and 5, one elsewhere), each a 32 x 32 item picture with its
// number and the item's name; ten rows make a page. The list places itself
// beside the window it was opened from, closes in the first frame in which
// that window's dialog is hidden, and sends nothing to the server.
//
// Children: 0 the list (rows of 34), 1 a frame, 2 previous page,
// 3 next page.
//
// An empty fill hides both page buttons (there is nothing to turn to).
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "base/OrvansDialogKinds_Items.h"
#include "core/KBasicString.h"
#include "ui/KDialogBase.h"
#include "ui/KOrvanTipReferenceData.h"

class KButtonBase;
class KIBFruitMachine;
class KListCtrl;
struct SITEMATTR;

class KOrvanItemListDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanItemListDlg)
public:
    static constexpr uint16_t kKind = eDialog_ItemListDlg;
    static constexpr int32_t kRowsPerPage = 10;
    static constexpr int32_t kRowHeight = 34;
    static constexpr int32_t kFrameHeight = 36;
    static constexpr int32_t kNarrowColumn = 160;
    static constexpr int32_t kWideColumn = 350;
    // A name this long or longer goes into two cells, split after kNameHead.
    static constexpr int32_t kLongName = 50;
    static constexpr int32_t kNameHead = 10;
    static constexpr uint8_t kBlueBoxFunction = 32;

    struct SEntry {
        uint32_t unItemID = 0;
        uint32_t unValue = 0;  // the number on the picture (held to 65535 there)
    };

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void Destroy() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnLButtonDown(const KPoint&, const KPoint&) override { return 1; }
    int OnLButtonUp(const KPoint& origin, const KPoint& cursor) override;
    int OnRButtonDown(const KPoint&, const KPoint&) override { return 1; }
    int OnRButtonUp(const KPoint& origin, const KPoint& cursor) override;
    int OnLButtonClick(const KPoint&, const KPoint&) override { return 1; }
    int OnRButtonClick(const KPoint&, const KPoint&) override { return 1; }
    int OnLButtonDBClick(const KPoint&, const KPoint&) override { return 1; }
    int OnRButtonDBClick(const KPoint&, const KPoint&) override { return 1; }
    int OnMouseWheel(int32_t) override { return 1; }
    int OnShowWindow(int32_t shown) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void OnCancel() override;

    // The lucky-bar form: the expanded machine under the cursor (screen
    // point) lists its bar's prizes.
    void ShowCanObtainItemData(KIBFruitMachine* machine, const KPoint& cursor);
    // The picture form: a blue-box picture of the item mall or of this list.
    void ShowCanObtainItemData(KWindowBase* picture, uint32_t itemId);
    // Fill from a lucky bar (bars without a list show nothing) or from an
    // item (only a blue box); both pop the list up.
    void UpdateItemListData(int32_t bar);
    void UpdateItemListData(uint32_t itemId);
    void UpdateBlueBoxItemListData(const SITEMATTR& record);
    void OnUpdate();
    void UpdateItemList();
    void PopupDialog();
    // Where the list goes: 300 pixels right of a machine, at a picture's
    // right edge, else left of it, else against the screen's right edge.
    void PreCaculatePos(KIBFruitMachine* machine);
    void PreCaculatePos(KWindowBase* picture);
    void AdjustHeight();
    void RefreshButtonState();
    void OnBtnPrevPage();
    void OnBtnNextPage();
    void SetNextOwner(KDialogBase* owner);
    int IsFixedChild(KWindowBase* window) const;

    // Entries per row by region number.
    static int32_t ColumnsOf(int32_t region);
    int32_t Columns() const;
    // The x of a list of width w beside a window spanning [left, right) on
    // a screen of width S.
    static int32_t PlaceBeside(int32_t left, int32_t right, int32_t w, int32_t screen);

    static KOrvanItemListDlg* Find();

    KListCtrl* m_pList = nullptr;
    KWindowBase* m_pFrame = nullptr;
    KButtonBase* m_pPrevButton = nullptr;
    KButtonBase* m_pNextButton = nullptr;
    int32_t m_nShowX = 0;
    int32_t m_nShowY = 0;
    KDialogBase* m_pOwnerDlg = nullptr;
    KDialogBase* m_pNextOwnerDlg = nullptr;
    int32_t m_nCurPage = 0;
    int32_t m_nPageCount = 0;
    KOrvanTipReferenceData m_TipData;
    KOrvanTipReferenceData m_EquipTipData;
    std::vector<SEntry> m_vecItems;
};
