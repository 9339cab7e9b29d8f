#pragma once
// KIME: the input-method window (dialog kind 5). While the player composes
// text in an edit box it shows the composition with its cursor character
// in white, the reading above it and the candidate list beside it, each
// over a stretched background picture. It takes no input; the window
// manager forwards the input method's state to it through IIMEDisplay.
//
// SDL reports the composition and its cursor only: the reading and the
// candidates are drawn when something fills them (the input manager's
// candidate record, ShowReading).
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "ui/KDialogBase.h"
#include "ui/KWindowManager.h"

struct SIMECandidateList;

class KIME : public KDialogBase, public IIMEDisplay {
    DECLARE_KRUNTIME_CLASS(KIME)
public:
    static constexpr uint16_t kDialogKind = 5;
    static constexpr int32_t kFontSize = 14;
    static constexpr int32_t kCandidateWidth = 60;

    void class_PropertiesSetup() override;
    void Destroy() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    uint16_t GetDialogKind() override { return kDialogKind; }

    // ---- IIMEDisplay ----
    void SetComposition(const KBasicString& text) override { m_strComposition = text; }
    void SetReading(const KBasicString& text) override { m_strReading = text; }
    // Keeps the list and sets its shown flag.
    void SetCandidateList(SIMECandidateList* list) override;
    void HideCandidateList() override;
    // Moves the window to the point (no screen clamp).
    void SetPosition(const KPoint& point) override { MoveTo(point.x, point.y, 0); }
    void SetCursorPos(int32_t index) override { m_nCursorPos = index; }
    void ClearText() override;

    // The candidates drawn: the record's count, at most one page and at
    // most what the record can hold.
    static int32_t DrawnCandidateCount(const SIMECandidateList& list);

    KBasicString m_strReading;
    KBasicString m_strComposition;
    SIMECandidateList* m_pCandidateList = nullptr;  // the input manager's
    int32_t m_nCursorPos = 0;
    // The background picture (any picture whose top-left corner stretches).
    KBasicString m_strBackPicture{u"NALLIANCE.ALS039"};

private:
    void DrawBack(float x, float y, float width, float height, float scaleX, uint8_t alpha);
};
