#pragma once
// KOrvanPassportDlg: the passport window (dialog kind 0x010E). A passport
// warps the player to where a passport was last used, to the last death,
// or to one of five saved maps; only the server opens the window (34/5,
// KPlayerBase::S2CWarpPassportInfo fills and shows it).
//
// So far the least form: the three map names, the five saved maps, the
// chosen saved slot and whether each warp button may be pressed (0 enabled,
// 2 disabled, as a button's default state). The layout's children, the
// confirmation boxes and the set request come with the window's feature.
//
// The passport item's backpack slot is one value for all passport code
// (s_nItemSlot, kNoSlot = none at start): 34/5 sets it, hiding the window
// puts it back to none.
#include <cstdint>

#include "core/KBasicString.h"
#include "base/OrvansDialogKinds_Npc.h"
#include "ui/KDialogBase.h"

class KOrvanPassportDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanPassportDlg)
public:
    static constexpr uint16_t kKind = eDialog_PassportDlg;
    static constexpr int32_t kSavedPositions = 5;
    static constexpr int32_t kNoSlot = 0xFF;
    static constexpr int32_t kButtonEnabled = 0;
    static constexpr int32_t kButtonDisabled = 2;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    // Hiding forgets the passport item's slot.
    int OnShowWindow(int32_t shown) override;

    // The last-use and last-death map names; each enables its button.
    void SetLastUsePositionText(const KBasicString& text);
    void SetLastDeathPositionText(const KBasicString& text);
    void SetPositionText(const KBasicString& text) { m_strSelfPositionText = text; }
    // Saved slot index (0-4) to a map id; an index of 5 or more changes
    // nothing. The chosen slot's name and button follow.
    void SetSelfPosition(uint32_t index, int32_t mapId);
    // The chosen saved slot's map name and button: a known map enables the
    // button and shows its name, an empty slot or an unknown map disables
    // it and shows nothing.
    void UpdateSelectSelfPositionMapNameAndButtonState();
    // The saved slot the player chose (the window's combo box), 0-4.
    void SelectSelfPosition(int32_t index);
    int32_t GetSelectedSelfPosition() const { return m_nSelected; }

    // The passport window of the current layout, or null.
    static KOrvanPassportDlg* Find();

    static int32_t s_nItemSlot;

    KBasicString m_strLastUseText;
    KBasicString m_strLastDeathText;
    KBasicString m_strSelfPositionText;
    int32_t m_anSelfPosition[kSavedPositions] = {};
    int32_t m_nLastUseButtonState = kButtonDisabled;
    int32_t m_nLastDeathButtonState = kButtonDisabled;
    int32_t m_nSelfPositionButtonState = kButtonDisabled;

private:
    int32_t m_nSelected = 0;
};
