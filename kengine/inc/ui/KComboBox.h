#pragma once
// KComboBox: the toolkit's drop-down selection box (layout class
// "KComboBox"). A closed box shows the selected entry's text in an edit
// field beside a pull-down button; the open list is no window of its own:
// the box draws it at screen coordinates below (or above) itself, holds the
// mouse capture and the key focus while it is open, and uses its list
// scroll bar for long lists. Selecting an entry sends the parent
// OnCommand(0x10005, indicator << 16 | index). Entries may carry a 13 x 13
// icon (type 1); entries shortened to fit (English regions) show their full
// text as a tip.
//
// Children, taken by position in InitWindow: 0 the edit field (KEdit),
// 1 the pull-down button, 2 the list's scroll bar (KScrollBar, optional).
// The painter holds cut picture 1, the hover bar ("HoverPic"), and 2, the
// list background ("ItemListPic"); entry icons take the indices after them.
//
// Main thread only.
#include <cstdint>

#include "core/KVector.h"
#include "ui/KFormattedTextData.h"
#include "ui/KWindowBase.h"

class KEdit;
class KScrollBar;

// One entry, owned by the combo box.
struct SComboItem {
    int32_t m_nPicIndex = -1;   // the painter's cut picture of its icon; -1 none
    KBasicString m_strText;     // the full text
    int32_t m_bShortened = 0;   // the display text was cut: the entry has a tip
    KBasicString m_strShowText; // as drawn in the list
};

class KComboBox : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KComboBox)
public:
    static constexpr uint32_t kSelChangeCommand = 0x10005;  // "ComboBox" sub-command 1, eCmd_SelChange
    static constexpr int32_t kRowHeight = 16;
    static constexpr int32_t kIconSize = 13;
    static constexpr int32_t kListBarWidth = 16;
    static constexpr int32_t kFontSize = 14;
    static constexpr int32_t kHoverPic = 1;
    static constexpr int32_t kListPic = 2;

    void class_PropertiesSetup() override;
    void Destroy() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int XMLSetProperties(TiXmlElement* element) override;
    int OnLButtonUp(const KPoint& origin, const KPoint& cursor) override;
    int OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) override;
    int OnMouseWheel(int32_t delta) override;
    int OnKey(uint8_t key) override;
    void OnLeaveWindow() override;
    void OnIntoWindow() override;
    // Only the box's own cached flag: nothing goes up to the parent.
    int OnDirtyNotify() override;
    using KWindowBase::OnScrollBarNotify;
    void OnScrollBarNotify(int32_t position) override;
    // which 0: the hovered row's entry, 1: the selected entry.
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t which) override;

    void AddString(const KBasicString& text);
    // An entry with the icon picture set; returns its picture index.
    int AddString(const KBasicString& text, const KBasicString& picture);
    // Ignored for a bad index; notify sends the command.
    void SetCurSel(int32_t index, int32_t notify);
    int32_t GetCurSel() const { return m_nCurSel; }
    int32_t GetCount() const { return m_vecItems.Count(); }
    // No selection; the command with 0xFFFF always goes out.
    void ClearSel();
    // The full text; out is left alone for a bad index.
    void GetString(int32_t index, KBasicString& out) const;
    // Replaces the selected entry's full text; a fatal error without one.
    void SetNowString(const KBasicString& text);
    // Every entry goes, with the selection, the edit text and the scroll range.
    void ClearAllString();
    void SetMaxShowList(int32_t count);
    void SetMaxListStringNum(int32_t count);
    void SetPullDown(int32_t open);
    void OnPullDownButtonCallBack() { SetPullDown(m_bPullDown ? 0 : 1); }
    void AdjustComboBoxWidth();
    // The list row under a screen point, -1 for none.
    int32_t ListItemAt(int32_t x, int32_t y) const;
    // Entries the open list shows.
    int32_t ShownRows() const;

    KWindowBase* m_pPullDownButton = nullptr;
    KScrollBar* m_pScrollBar = nullptr;
    KEdit* m_pEditBox = nullptr;
    KVector<SComboItem*> m_vecItems;  // owned
    int32_t m_nHoverIndex = -1;
    int32_t m_nCurSel = -1;
    int32_t m_nMaxShowList = 10;  // at least 1
    int32_t m_bPullDown = 0;
    int32_t m_bLockPullDown = 0;
    int32_t m_nTopIndex = 0;
    int32_t m_nListX = 0;
    int32_t m_nListY = 0;
    int32_t m_nIndicator = 0;
    int32_t m_nComboType = 0;
    int32_t m_bAutoWidth = 0;
    int32_t m_nMaxWidth = 0;
    KFormattedTextData m_TipData;

private:
    const SComboItem* Item(int32_t index) const {
        return index >= 0 && index < m_vecItems.Count() ? m_vecItems[index] : nullptr;
    }
    static bool HasTip(const SComboItem* item) { return item && !item->m_strShowText.IsEmpty() && item->m_bShortened; }
    void SetUpScrollBar(int32_t count);
    void SendSelChange(int32_t index);
    void ShowEditText(const KBasicString& text);
    void DrawIcon(const SComboItem& item, int32_t x, int32_t y, const KColor& color, int32_t alphaWrite);
};
