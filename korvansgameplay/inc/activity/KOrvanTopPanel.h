#pragma once
// KOrvanTopPanel: the top panel of the main layout (dialog kind 0x0203).
//
// So far the least that received bulletins and activity broadcasts need:
// the number of the bulletin shown, the bulletin line among its children
// (layout class "KOrvanBulletin", found through base/BulletinRecordLine.h)
// that shows each received bulletin, and the shining state of its activity
// button, and its first button, which toggles the bulletin history window.
// Its other buttons and the rest of its contents come with its feature.
//
// Main thread only.
#include <cstddef>
#include <cstdint>

#include "base/OrvansDialogKinds_Activity.h"
#include "ui/KDialogBase.h"

class IBulletinRecordLine;

class KOrvanTopPanel : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanTopPanel)
public:
    static constexpr uint16_t kKind = eDialog_TopPanel;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    // Binds the first button child: it toggles the bulletin history window.
    void InitWindow() override;
    // Shows the bulletin history window, or hides it (and the tip) when shown.
    static void ToggleBulletinHistory();

    // The value of the bulletin shown (the record's u32 at 4).
    void SetCurrBulletinNum(uint32_t value) { m_dwCurrBulletinNum = value; }
    uint32_t GetCurrBulletinNum() const { return m_dwCurrBulletinNum; }
    // Hands a received bulletin record to the bulletin line: 0, or -1 when
    // the panel has no bulletin line (logged) or the line refuses the record.
    int SetCurrBulletinData(const uint8_t* record, size_t size, int32_t repack);
    // The first child that is a bulletin line, or null.
    IBulletinRecordLine* GetBulletinLine();

    void KOrvanTopPanelSetActivityBtnIsShining(int32_t on) { m_bActivityBtnShining = on ? 1 : 0; }
    int32_t IsActivityBtnShining() const { return m_bActivityBtnShining; }

    uint32_t m_dwCurrBulletinNum = 0;
    int32_t m_bActivityBtnShining = 0;
};
