#pragma once
// KScriptBoard, keyword "Board": shows a picture (or a capture of the scene)
// on a board transition that enters, holds and leaves, full screen or in a
// rectangle placed by alignment and margins, on a new board or on one of
// the transition manager's default boards. The script goes on at once.
//
// The line's layout depends on its own values (docs/scripts.md):
//   Board useDefault [reset slot] [board group] showType in last out
// where the board group (present when useDefault is 0 or reset is set) is
//   top front opType materialType [picture] manualRect [hAlign vAlign
//   borderType left right top bottom width height].
#include <cstdint>

#include "script/ScriptCmd.h"

class KScriptBoard : public KScriptCmd {
    DECLARE_KRUNTIME_CLASS(KScriptBoard)
public:
    void class_PropertiesSetup() override;
    int Run(double dt, KPawnBase* owner) override;
    KScriptCmd* Clone() override { return CloneAs(*this); }
    KBasicString GetName() override { return KBasicString(u"Board"); }
    KBasicString ToScript(int32_t useStringIds) override;
    // No count is refused; missing tokens read as 0 or empty.
    int FromScript(int32_t count, const KBasicString* tokens) override;

    // The placed rectangle for a viewport of w x h pixels (x, y, width,
    // height), as Run hands it to the board.
    void ComputeRect(int32_t w, int32_t h, int32_t out[4]) const;

    int32_t m_bTop = 1;
    int32_t m_bFront = 1;
    int32_t m_bUseDefault = 0;
    int32_t m_bResetDefault = 0;
    uint8_t m_byDefaultIndex = 0;
    int32_t m_nShowType = 2;
    float m_fInDuration = 0.0f;
    float m_fLastDuration = 0.0f;
    float m_fOutDuration = 0.0f;
    int32_t m_nOpType = 0;
    int32_t m_nMaterialType = 0;
    KBasicString m_strTexResName;
    int32_t m_bManualRect = 0;
    int32_t m_nHAlign = 0;
    int32_t m_nVAlign = 2;
    int32_t m_nBorderType = 0;
    float m_fBorderLeft = 0.0f;
    float m_fBorderRight = 0.0f;
    float m_fBorderTop = 0.0f;
    float m_fBorderBottom = 0.0f;
    float m_fWidth = 0.0f;
    float m_fHeight = 0.0f;
};
