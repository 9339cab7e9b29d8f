#pragma once
// The element potential window (275): the attack (kind 26) or defence
// (kind 27) potential of one of six elements, chosen in its selector (33
// while no kind is set). Rows show 3 per level. Besides the shared
// behaviour (items/KOrvanStirPotentialDlg.h) it refuses at the highest
// level (19101) before the level limit (19006). Defined in
// items/KOrvanElemAtkPotentialDlg.cpp. Main thread only.
#include "items/KOrvanStirPotentialDlg.h"

class KOrvanElemAtkPotentialDlg : public KOrvanPotentialDlgBase {
    DECLARE_KRUNTIME_CLASS(KOrvanElemAtkPotentialDlg)
public:
    static constexpr uint16_t kKind = 275;
    static constexpr int32_t kNoKind = 33;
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
    int32_t GetEleKind() const;
    int32_t GetElePotentialStoneNum() const;
    void RefreshElePotentialStonePic();
    void RenderAlchemyStar(const KPoint& origin);
    void RenderElementPercent(const KPoint& origin);
    // Sends the element request; false when nothing went out.
    bool C2SStirPotential();
    // The chosen element's level of the kind, read from the player.
    int32_t Level() const;
    // "%d" of level x 3, as a row shows it.
    static KBasicString PercentText(int32_t level);
    static void OnConfirmUseItemFunction(void* owner, int32_t answer, uint16_t tag, void* data, int32_t size);

    KWindowBase* m_apRow[6] = {};
    KRadioButtonBox* m_pSelector = nullptr;
    int32_t m_nKind = kNoKind;
    int32_t m_anLevel[14] = {};  // attack 0-6, defence 7-13
    int32_t m_anStarX[10] = {}, m_anStarY[10] = {};
    KBasicString m_astrDrawnRow[6];
};
