#pragma once
// KOrvanNPCPayViewDataDlg: the soldiers' pay view (dialog kind 0x0408): for
// each of the 18 exploit ranks a line with its name and pay in gold and,
// under it, one line per reward item (picture, name, count). Opened from
// the soldiers' pay menu; Escape goes back to the NPC function menu.
//
// Children by layout position: 0 the close strip, 1 and 2 kept, 3 the
// description, 4 the scroll bar. Rows are 35 pixels high from the scroll
// bar's top + 20. Main thread only.
#include <cstdint>
#include <vector>

#include "base/OrvansDialogKinds_Npc.h"
#include "core/KBasicString.h"
#include "ui/KDialogBase.h"

class KLabel;
class KPawnBase;
class KRichEditorBase;
class KScrollBarBase;
class SPayInfoSubItemLine;

// The line of one rank.
class SPayInfoSubLine : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(SPayInfoSubLine)
public:
    void class_PropertiesSetup() override;
    void Destroy() override;
    // Draws into the view's cached picture only (nothing in the live pass
    // once cached, as a window's own texts).
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void SetRank(const KBasicString& name);

    KLabel* m_pRankLabel = nullptr;
    int32_t m_nPay = 0;
    std::vector<SPayInfoSubItemLine*> m_vecItems;  // children of the window
};

// The line of one reward item.
class SPayInfoSubItemLine : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(SPayInfoSubItemLine)
public:
    void class_PropertiesSetup() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    // An item id the item table lacks adds nothing (an empty line).
    void AddItem(uint32_t itemId, uint8_t count);
};

class KOrvanNPCPayViewDataDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanNPCPayViewDataDlg)
public:
    static constexpr uint16_t kKind = eDialog_NPCPayViewDataDlg;
    static constexpr int32_t kRanks = 18;
    static constexpr int32_t kRowHeight = 35;
    static constexpr int32_t kRowX = 51;
    static constexpr int32_t kRowWidth = 240;

    ~KOrvanNPCPayViewDataDlg() noexcept(false) override;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void Destroy() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnMouseWheel(int32_t delta) override;
    int OnShowWindow(int32_t shown) override;
    void OnScrollBarNotify(int32_t position) override;
    void OnCancel() override;
    // The back picture goes into the cache at full opacity.
    uint8_t CacheBackPicAlpha() override { return 255; }

    void SetNPCDescription(KPawnBase* npc);
    void UpdateSoldiersPayData();
    void UpdateSoldiersPayItemData(int32_t rankIndex, uint32_t itemId, uint8_t count);
    void SetButtonNum(int32_t count);
    void RefreshButtonLayout(int32_t first);

    static KOrvanNPCPayViewDataDlg* Find();

    std::vector<SPayInfoSubLine*> m_vecRankLine;
    std::vector<KWindowBase*> m_vecRow;
    KWindowBase* m_pChild2 = nullptr;
    KWindowBase* m_pCloseStrip = nullptr;
    KWindowBase* m_pChild1 = nullptr;
    KRichEditorBase* m_pDescription = nullptr;
    KScrollBarBase* m_pScrollBar = nullptr;
};
