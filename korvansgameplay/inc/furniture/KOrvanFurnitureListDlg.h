#pragma once
// KOrvanFurnitureListDlg: the picker of the stored piece a manufacture
// recipe takes (dialog 2067). The manufacture window sets the kind list and
// the recipe, then opens it locked. Five pieces a page, paged by a
// horizontal scroll bar; the stored pieces the recipe accepts can be
// chosen, the others are greyed. Agree hands the piece to the manufacture
// window; the window sends nothing itself.
//
// Children by layout position: 0 agree, 1 close, 2-6 the icons (slot s at
// 22 + 41 s, 22), 7 the scroll bar. A selectable icon's item index is its
// slot << 16 | list index; the others have -1.
//
// Main thread only.
#include <cstdint>
#include <memory>

#include "base/OrvansDialogKinds_Guild.h"
#include "ui/KDialogBase.h"

class KButtonBase;
class KHScrollBarBase;
class KItemPicture;
class KOrvanTipReferenceData;
struct SFurnitureManufactData;

class KOrvanFurnitureListDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanFurnitureListDlg)
public:
    static constexpr uint16_t kKind = eDialog_FurnitureListDlg;
    static constexpr int32_t kIcons = 5;
    static constexpr int32_t kKinds = 10;
    static constexpr int32_t kLevelTip = -2;
    // The last page of n pieces (0 for up to five).
    static constexpr int32_t ScrollRange(int32_t n) { return n <= kIcons ? 0 : (n + 4) / 5 - 1; }

    KOrvanFurnitureListDlg();
    ~KOrvanFurnitureListDlg() override;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void Destroy() override { KDialogBase::Destroy(); }
    void Init() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnMouseWheel(int32_t delta) override;
    int OnShowWindow(int32_t shown) override;
    void OnScrollBarNotify(int32_t position) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;

    static KOrvanFurnitureListDlg* Find();

    void UpdateList();
    void RefreshListIcon();
    void RefreshSelectIcon();
    void RefreshBtnState();
    void OnAgree();
    void OnClose();

    KButtonBase* m_pAgree = nullptr;
    KButtonBase* m_pClose = nullptr;
    KItemPicture* m_apIcon[kIcons] = {};
    int32_t m_nKindList = 0;
    int32_t m_nSelectIndex = -1;
    int32_t m_nSelectSlot = -1;
    KHScrollBarBase* m_pScrollBar = nullptr;
    // The page shown: a full int (a byte wrapped past 255 pages).
    int32_t m_nScrollPos = 0;
    // The manufacture window's recipe; not owned, dropped on hide.
    const SFurnitureManufactData* m_pRecipe = nullptr;
    std::unique_ptr<KOrvanTipReferenceData> m_pTip;

private:
    bool Accepts(uint16_t furnitureId) const;
};
