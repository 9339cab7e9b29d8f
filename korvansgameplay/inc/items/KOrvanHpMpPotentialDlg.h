#pragma once
// The HP/MP potential window (278): kind 0 HP, 1 MP (2 until an opener
// sets one). Besides the shared behaviour (items/KOrvanStirPotentialDlg.h)
// it shows the level label and description of its kind, sends only when the
// used item and the stone are of the kind's item function (74 HP, 75 MP),
// and plays the level-change effect when a redraw finds a new level.
// Defined in items/KOrvanHpMpPotentialDlg.cpp. Main thread only.
#include "items/KOrvanStirPotentialDlg.h"

class KOrvanHpMpPotentialDlg : public KOrvanPotentialDlgBase {
    DECLARE_KRUNTIME_CLASS(KOrvanHpMpPotentialDlg)
public:
    static constexpr uint16_t kKind = 278;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    int OnShowWindow(int32_t shown) override;
    void OnOK() override;
    void OnUpdate() override;
    void UpdateButtonState() override;
    void RenderCached(const KPoint& origin) override;
    int OnCommand(uint32_t command, intptr_t param) override;

    void SetPotentialMode(int32_t kind) { m_nKind = kind; }
    int32_t GetPotentialStoneNum() const;
    void RefreshPotentialStonePic();
    void UpdatePotentialStoneNum();
    void RenderPotentialStar(const KPoint& origin);
    void RenderPotentialBaseConst();
    // The HP (kind 0) or MP (kind 1) send; false when nothing went out.
    bool Send();
    // The player's level of the window's kind (0 for another kind).
    int32_t Level() const;
    static void OnConfirmUseItemFunction(void* owner, int32_t answer, uint16_t tag, void* data, int32_t size);

    KRichEditorBase* m_pDescription = nullptr;
    KLabel* m_pLevelLabel = nullptr;
    int32_t m_nKind = 2;
    uint8_t m_byShownHP = 0, m_byShownMP = 0;
    // Level-change effects played (rises, falls).
    int32_t m_nRises = 0, m_nFalls = 0;
};
