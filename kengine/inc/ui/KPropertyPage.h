#pragma once
// Property pages: the pages of a tabbed dialog and the manager that shows
// one of them at a time.
// - KPropertyPageBase: a plain window, a child of the dialog; BeginPage
//   shows it (with the key focus), EndPage hides it. Game pages override
//   BeginPage to refresh their contents.
// - KPropertyPageManager: a record embedded in the dialog, ten page slots,
//   the shown slot, and the switch between pages with system sound 58
//   (only when one page follows another). It does not own the pages: they
//   are the dialog's children.
//
// Main thread only.
#include <cstdint>

#include "ui/KWindowBase.h"

class KPropertyPageManager;

class KPropertyPageBase : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KPropertyPageBase)
public:
    static constexpr uint16_t kNoPage = 0xFFFF;

    void class_PropertiesSetup() override;
    // Leaves its manager's slot first.
    void Destroy() override;
    // ShowWindow(18, 0): shown with the key focus.
    virtual void BeginPage();
    // ShowWindow(1, 0): hidden.
    virtual void EndPage();

    uint16_t m_wPageIndex = kNoPage;  // the manager slot that holds the page
    KPropertyPageManager* m_pManager = nullptr;
};

class KPropertyPageManager {
public:
    static constexpr int32_t kMaxPage = 10;
    static constexpr uint16_t kNoPage = 0xFFFF;
    static constexpr uint16_t kAllSlots = 0x3FF;
    static constexpr int32_t kSwitchSound = 58;

    KPropertyPageManager() = default;
    // Clears the slots; deletes nothing.
    ~KPropertyPageManager();
    KPropertyPageManager(const KPropertyPageManager&) = delete;
    KPropertyPageManager& operator=(const KPropertyPageManager&) = delete;

    // The first empty slot takes the page; the slot number (the page count
    // before), or 0xFFFF without change when all ten are used or the page
    // is null.
    uint16_t AddPage(KPropertyPageBase* page);
    int ShowPage(uint16_t index, int32_t begin) { return ChangePage(index, begin); }
    // Ends the shown page (sound 58 when one was shown) and begins the page
    // of the slot (begin 0: only shows it). 0 for a slot without a page; 1
    // at once when it is the shown one.
    int ChangePage(uint16_t index, int32_t begin);
    // Ends the shown page; 0 without pages.
    int HideAllPage();
    KPropertyPageBase* GetCurrentPage() const {
        return m_wCurrentIndex < kMaxPage ? m_apPage[m_wCurrentIndex] : nullptr;
    }
    // Moves the pages to the front of the dialog's children in slot order,
    // so that they are drawn first, below the dialog's other children.
    void RenderButtomProcess(KWindowBase* dialog);
    // Drops a page that goes away (its dialog calls it from its children's
    // destruction, or a test); the slot stays used.
    void ForgetPage(KPropertyPageBase* page);

    KPropertyPageBase* m_apPage[kMaxPage] = {};
    uint16_t m_wCurrentIndex = kNoPage;
    uint16_t m_wPageCount = 0;
    uint16_t m_wUsedMask = 0;
};
