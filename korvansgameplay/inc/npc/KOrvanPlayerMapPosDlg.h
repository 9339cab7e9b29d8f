#pragma once
// KOrvanPlayerMapPosDlg: the small panel with the name of the map the player
// is on and the player's position on it ("y,x" in map coordinates), dialog
// kind 0x0423. Its toggle button folds the panel down to the button alone
// and unfolds it; the button's tip says which way the next click goes
// (14333 unfolded, 14334 folded). The panel only exists while the function
// switch ENABLESHOWPLAYERCOORDINATE is on; otherwise it hides itself when
// the layout sets it up. It starts folded; a folded panel cannot be dragged.
//
// Children, taken by position: 0 the toggle button, 1 and 3 shown and
// hidden with the contents, 2 the position label, 4 the map name label.
// The labels follow the main player every frame the panel is drawn; before
// the player's map record exists they keep their layout texts.
#include <cstdint>

#include "base/OrvansDialogKinds_Npc.h"
#include "core/KBasicString.h"
#include "ui/KDialogBase.h"
#include "ui/KOrvanTipReferenceData.h"

class KLabel;
struct SMapData;

class KOrvanPlayerMapPosDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanPlayerMapPosDlg)
public:
    static constexpr uint16_t kKind = eDialog_PlayerMapPosDlg;
    static constexpr uint32_t kFoldTipText = 14333;    // shown while unfolded
    static constexpr uint32_t kUnfoldTipText = 14334;  // shown while folded
    static constexpr int32_t kChildren = 5;

    ~KOrvanPlayerMapPosDlg() noexcept(false) override;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    // Nothing ticks and no command goes on to the parent.
    void TickWindow(KViewport*, double) override {}
    int OnCommand(uint32_t, intptr_t) override { return 0; }
    // The toggle button's tip (kind 3); -1 for every other window.
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;

    // Folded, only the toggle button's rectangle is the panel's: the rest
    // draws nothing and lets clicks through to what lies below.
    using KDialogBase::MouseCursorInWindow;
    int MouseCursorInWindow(int32_t ox, int32_t oy, int32_t px, int32_t py) override;

    // The toggle button's click: folds or unfolds, and shows the new tip at
    // the click position.
    void OnSizeChange(const KPoint& cursor);
    bool IsUnfolded() const { return m_bUnfolded != 0; }

    // The position text of a ground position on a map of the size: each
    // coordinate truncated, plus half the size (toward zero), "y,x".
    static KBasicString PositionText(float x, float y, int32_t mapSize);

    static KOrvanPlayerMapPosDlg* Find();

    KWindowBase* m_pToggleButton = nullptr;
    KWindowBase* m_pContents1 = nullptr;
    KLabel* m_pPositionLabel = nullptr;
    KWindowBase* m_pContents3 = nullptr;
    KLabel* m_pMapNameLabel = nullptr;
    KOrvanTipReferenceData m_TipData;

private:
    void ShowContents(int32_t flags);
    void FillTip();

    int32_t m_bUnfolded = 0;
};
