#pragma once
// Drag and drop: the drag record SDragData and the drag window KDragDrop,
// the shared dialog (kind 4) the window manager makes once (InitDragDrop)
// and every drag goes through (KWindowManager::Drag).
//
// The protocol between the source window, the drag window and the window
// under the cursor (KWindowBase's six operations, passed to the parent by
// default so that a dialog answers for its slots):
//   Drag        source->AskDragData(element, record)   may the element go?
//   each move   source->OnDragMove(image point)
//               under->AskDragDock(record, dock point)  may it land here?
//               target->OnDock(record, 1 / 0)           accepting / no more
//   release     target->OnDrop(record)                  its result ...
//               source->OnDropped(record, point, result, 0)
//   capture lost (the source hidden, another window took the mouse)
//               source->OnDropped(record, point, 0, 1)
//
// The source and the target are weak: a source destroyed during a drag ends
// the drag with no call on it; a destroyed target is forgotten
// (KWindowManager::ForgetWindow tells the drag window).
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "ui/KDialogBase.h"

// What is dragged: filled by the source in AskDragData, read by targets.
// The toolkit keeps it only for one drag.
struct SDragData {
    uint8_t m_byShortcut = 0;     // set by the shortcut bar on its records
    uint16_t m_wDragType = 0;     // the game's kind of thing (0 a backpack item, 1 an item out of a put-an-item-in slot, ...)
    uint16_t m_wSourceKind = 0;   // where it comes from (1 the backpack, 7 the storage, ...)
    uint32_t m_dwItemId = 0;      // the dragged item's id, for item drags
    void* m_pItem = nullptr;      // the source's dragged object
    uint16_t m_wSlotIndex = 0;    // the source's slot or global index
    KWindowBase* m_pSourceWindow = nullptr;  // the window that filled the record
    KBasicString m_strPicName;    // picture-set name of the dragged icon

    void Clear() { *this = SDragData(); }
};

class KDragDrop : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KDragDrop)
public:
    static constexpr uint16_t kDialogKind = 4;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kDialogKind; }
    // Never takes the key focus.
    void InitWindow() override;
    // Draws the source as a drag image (mode 2) at the dock point while
    // docked, else at the cursor plus the offset.
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    // The drop; always 1.
    int OnLButtonUp(const KPoint& origin, const KPoint& cursor) override;
    // Moves the image and follows the window under the cursor; always 1.
    int OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) override;
    // Losing the capture without a release cancels the drag.
    int OnLoseCapture() override;

    // Starts a drag of the source (offsets added to the cursor give the
    // image's place). A null source is a fatal error; 0 when the source
    // refuses the element (element < 0 asks nothing), else 1 and the drag
    // window holds the capture.
    int Drag(KWindowBase* source, int32_t offsetX, int32_t offsetY, int32_t element);
    int32_t IsDragging() const { return m_pDragWnd ? 1 : 0; }
    // A window goes away: a source ends the drag without a call on it, a
    // target is forgotten.
    void ForgetWindow(KWindowBase* window);

    KWindowBase* m_pDragWnd = nullptr;  // the source; null when no drag runs (weak)
    SDragData m_DragData;
    KWindowBase* m_pTarget = nullptr;   // the window under the cursor last asked (weak)
    int32_t m_nOffsetX = 0;
    int32_t m_nOffsetY = 0;
    KPoint m_ptDock{0, 0};
    int32_t m_bDocked = 0;
    int32_t m_bDropped = 0;  // set while a release is handled

private:
    KPoint CursorPoint() const;
    // Ends the drag on the source with a drop result and the cancelled flag.
    void FinishDrag(const KPoint& cursor, int32_t result, int32_t cancelled);
};
