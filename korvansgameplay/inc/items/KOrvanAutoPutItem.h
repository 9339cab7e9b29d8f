#pragma once
// The auto-put widget of the item dialogs and its pop-up list.
//
// KOrvanAutoPutItem knows an item-mall guide function type (written into
// its guide area by the owning dialog). From the guide record of that type
// it learns which item ids fit, finds those the backpack holds (extra items
// first, then search items, in table order) and puts one into its item
// picture. With the mouse over the guide area, the list
// KOrvanAutoFindItemListDlg (dialog kind 0x32D) shows every fitting item
// and a "clear" picture; the choice goes back into the widget's picture.
// When nothing fits, a click on the guide area opens the item mall on the
// record's goods.
//
// Main thread only.
#include <cstdint>

#include "core/KVector.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KDialogBase.h"

class KCheckBox;
class KItemPicture;
class KScrollBarBase;

// One item the backpack holds that fits: its id (0 = empty entry), its
// total count in the backpack and the backpack global indices that hold it.
struct SAutoFindItem {
    uint32_t unItemID = 0;
    int32_t nCount = 0;
    KVector<int32_t> vecIndex;
};

class KOrvanAutoPutItem : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KOrvanAutoPutItem)
public:
    static constexpr int32_t kMaxFound = 48;
    static constexpr int32_t kClearedIndex = -2;
    static constexpr int32_t kNoGuideType = -1;
    static constexpr uint32_t kCheckTipTitle = 14320, kCheckTipText = 14321;

    KOrvanAutoPutItem();
    ~KOrvanAutoPutItem() noexcept(false) override;
    void class_PropertiesSetup() override;
    void Destroy() override;
    void Init() override;
    void InitWindow() override;
    // "GuideType" (the guide function type, -1 none) and "InactiveMsgID".
    int XMLSetProperties(TiXmlElement* element) override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    void OnLeaveWindow() override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    int MouseCursorInWindow(int32_t ox, int32_t oy, int32_t px, int32_t py) override;
    using KWindowBase::MouseCursorInWindow;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;

    // Rebuilds the found entries from the guide record and the backpack.
    void UpdateAutoFindItemList();
    // Fills the picture with the first entry unless it holds an item or
    // the player cleared it.
    void AutoPutFirstItem();
    void AutoPutSelectItemByItemID(const uint32_t* itemId, int32_t enable);
    // The picture's item id and the low byte of its item index.
    void GetTheSelectItemIDAndIndex(uint32_t& itemId, uint8_t& index) const;
    void EnableCheckBox(int32_t enable);
    void ClearData();
    void ClearTheAutoFindItemList();
    void EraseItemIconPic(KItemPicture* picture);
    // The guide function type of the guide area (kNoGuideType for none).
    int32_t GuideType() const { return m_nGuideType; }
    void SetGuideType(int32_t type) { m_nGuideType = type; }
    // Width of the list for n found entries.
    static int32_t ListWidth(int32_t found);
    // An entry's backpack total as an icon count: the picture's count is
    // 16 bits, so a larger total shows 65535 rather than wrapping.
    static uint16_t IconCount(int32_t total);

    KWindowBase* m_pLabel = nullptr;
    KWindowBase* m_pAnchor = nullptr;
    KItemPicture* m_pItemPic = nullptr;
    KCheckBox* m_pCheckBox = nullptr;
    KWindowBase* m_pGuideArea = nullptr;
    KOrvanTipReferenceData m_TipData;
    KVector<SAutoFindItem*> m_vecFoundItem;  // kMaxFound entries from Init to Destroy, owned
    int32_t m_nFoundCount = 0;
    int32_t m_bActive = 0;
    int32_t m_bRefreshCheck = 0;
    uint32_t m_nInactiveMsgID = 0;
    int32_t m_nGuideType = kNoGuideType;  // carried by the guide area ("GuideType")

private:
    // Fills a picture from a found entry: icon with the count, item id,
    // index = the entry's last backpack index, shown.
    static void PutEntry(KItemPicture* picture, const SAutoFindItem& entry, int32_t count);
    bool PictureHoldsItem() const;
    // Enables the check box as asked and unticks it; a disabled box ignores
    // SetCheck, so it is unticked while enabled, then disabled.
    void EnableCheckBoxUnchecked(int32_t enable);
};

class KOrvanAutoFindItemListDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanAutoFindItemListDlg)
public:
    static const uint16_t kKind;  // eDialog_AutoFindItemListDlg, defined in its source
    static constexpr int32_t kPictures = 24;
    static constexpr int32_t kColumns = 6;
    static constexpr int32_t kCell = 36;

    void class_PropertiesSetup() override;
    void Destroy() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnMouseWheel(int32_t delta) override;
    int OnShowWindow(int32_t shown) override;
    void OnScrollBarNotify(int32_t position, KWindowBase* sender) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    int MouseCursorInWindow(int32_t ox, int32_t oy, int32_t px, int32_t py) override;
    using KWindowBase::MouseCursorInWindow;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    uint16_t GetDialogKind() override { return kKind; }

    void SetAutoFindItemList(const KVector<SAutoFindItem*>* entries, int32_t count, KItemPicture* owner,
                             int32_t* refreshCheck);
    void UpdateAutoFindItemList();
    void ClearItemIconPic();
    void EraseItemIconPic(KItemPicture* picture);
    // The scroll range for n entries: 0 up to 23 (they fit with the clear
    // picture), else (n - 24) div 6 + 1.
    static int32_t ScrollRange(int32_t found);

    KVector<KItemPicture*> m_vecItemPic;  // children, created by InitWindow
    const KVector<SAutoFindItem*>* m_pFoundItem = nullptr;
    KScrollBarBase* m_pScrollBar = nullptr;
    int32_t m_nScrollPos = 0;
    KItemPicture* m_pOwnerPic = nullptr;
    int32_t m_nFoundCount = 0;
    int32_t* m_pbRefreshCheck = nullptr;
    int32_t m_bKeepOpen = 0;
    int32_t m_bOpenLeft = 0;
    KOrvanTipReferenceData m_TipData;

private:
    void CloseList();
};
