#pragma once
// KDeityKeySubLine: the list row that shows one deity key in the compose,
// feed and repair windows: its line picture (greyed with "A" appended for a
// key that cannot be used now), its name, and whether it can be clicked and
// is the chosen one. A click on a line that can be clicked raises command
// 36 on its parent with the line's key id.
//
// Main thread only.
#include <cstdint>

#include "core/KColor.h"
#include "ui/KWindowBase.h"

struct SDeityKeyAttr;

class KDeityKeySubLine : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KDeityKeySubLine)
public:
    static constexpr uint32_t kLineClicked = 36;
    static constexpr KColor kGreyedText{255, 130, 130, 140};

    void class_PropertiesSetup() override;
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;

    // Keeps the record (when not null) and takes its line picture while the
    // own-picture flag is set; the line is then hidden.
    void Init(SDeityKeyAttr* attr);
    void ShowSubLine(int32_t shown);
    // Usable (held, not damaged, usable not 0): the line picture and white
    // text; otherwise the greyed picture and text and no chosen mark.
    void OnSetupDeityKey(int32_t usable);
    void SetSelected(int32_t flag);
    void SetChosen(int32_t flag);
    // The key id of the record (0 before Init).
    int32_t GetKeyID() const;

    int32_t m_bChosen = 0;
    int32_t m_bSelectable = 1;
    int32_t m_bOwnPicture = 1;
    SDeityKeyAttr* m_pKeyAttr = nullptr;
    KColor m_TextColour{255, 0, 0, 0};
};
