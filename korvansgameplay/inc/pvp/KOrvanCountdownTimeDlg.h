#pragma once
// KOrvanCountdownTimeDlg: the count-down before a contest fight (dialog
// kind 0x061F): a lead text and the time left as minutes, seconds and
// hundredths, white above 180 seconds, yellow above 60, red below; it hides
// itself at zero. The colour band last applied is shared by the whole
// program, as every count-down window shows the same moment.
//
// Main thread only.
#include <cstdint>

#include "base/OrvansDialogKinds_Pvp.h"
#include "core/KBasicString.h"
#include "core/KColor.h"
#include "ui/KDialogBase.h"

class KLabel;

class KOrvanCountdownTimeDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanCountdownTimeDlg)
public:
    static constexpr uint16_t kKind = eDialog_CountdownTimeDlg;

    static KOrvanCountdownTimeDlg* Find();

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void TickWindow(KViewport* viewport, double elapsed) override;

    // The lead text: with an activity, the message's text as a format of the
    // activity's title; with activity 0, the message's text itself. An
    // unknown activity keeps the lead text.
    void SetMsgID(uint32_t messageID, int32_t activityID);
    // The band of a time left: 1 white (above 180 s), 2 yellow (above 60 s),
    // 3 red.
    static int32_t BandOf(double timeLeft);
    static KColor BandColor(int32_t band);
    // "%s %02d:%02d.%02d" of the lead text and the time left.
    static KBasicString TimeText(const KBasicString& lead, double timeLeft);

    KLabel* m_pLabel = nullptr;
    int32_t m_nTextSize = 0;
    KBasicString m_strLead;
    KColor m_LabelColor{255, 255, 255, 255};
    double m_dTimeLeft = 0.0;
    int32_t m_nActivityID = 0;

    // The band last applied, shared by every count-down (0: none yet).
    static int32_t s_nAppliedBand;
};
