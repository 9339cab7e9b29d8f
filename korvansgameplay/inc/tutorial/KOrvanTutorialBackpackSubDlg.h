/*
 * Puts single backpack pages on screen as windows of their own, with the drag, tip, sort and drop
 * handling in one shared base and a thin class for each dialog kind. The base adds no data
 * members, so the items shown are the tutorial player's and not a copy held here. A user's action
 * enters through an override and goes to the window that TutorialMain() finds. That window
 * simulates the change, applies it and then refreshes itself and the page windows, so a refused
 * change leaves the page as it was.
 */
#pragma once
// KOrvanTutorialBackpackSubDlgBase: a backpack page window of the offline
// lessons (the tutorial layout's form of KOrvanBackpackSubDlgBase). It
// reads the tutorial player's backpack and hands every change to the
// tutorial backpack window (dialog 775), which moves, drops and sorts
// locally. KOrvanTutorialBackpackSubDlg1 ... 12 (dialogs 776-787) differ
// only in their dialog kind; the layout gives each its page by "SubID".
//
// Main thread only.
#include <cstdint>

#include "items/KOrvanBackpackSubDlgBase.h"
#include "items/KOrvanBackpackSubDlgs.h"

// A forward declaration is enough for the pointer TutorialMain() returns; a source file that calls
// through that pointer has to include the window's own header.
class KOrvanTutorialBackpackMainDlg;

class KOrvanTutorialBackpackSubDlgBase : public KOrvanBackpackSubDlgBase {
    DECLARE_KRUNTIME_CLASS(KOrvanTutorialBackpackSubDlgBase)
public:
    static constexpr uint32_t kCloseTip = 19201, kSortTip = 14069, kDropTip = 14070;

    // The numbered classes override this with an empty body that does not call it, so a virtual
    // call on one of them never reaches this body.
    void class_PropertiesSetup() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnShowWindow(int32_t shown) override;
    int AskDragData(int32_t element, SDragData* data) override;
    // The rule for a dock is shared with the backpack window (DockOnPage): 1 with the icon's
    // position when the slot under the cursor is in the backpack, else 0.
    int AskDragDock(SDragData* data, KPoint* dock) override;
    // DropOnPage holds the shared handling: a backpack item dropped on an occupied slot swaps the
    // two stacks, and without the backpack window nothing moves.
    int OnDrop(SDragData* data) override;
    // Ends a drag that started here. The result and cancelled arguments matter because DropOutside
    // destroys the item only when no window took it.
    void OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t cancelled) override;
    // Answers follow PackItemTip and QueryCompareTip: 0 with *data set, 1 when there is no tip, as
    // for an empty slot.
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    // Lessons 6 and 7 lock sorting, and the backpack window's operation answers 0 then too, so 0
    // does not prove that the order changed.
    void OnSortItem() override;
    void OnDropItem() override;
    void UpdateBackPackBtn() override;
    void UpdateRenderString() override;
    void RefreshSortBtn() override;

    // The tutorial backpack window, or null.
    static KOrvanTutorialBackpackMainDlg* TutorialMain();
};

class KOrvanTutorialBackpackSubDlg1 : public KOrvanTutorialBackpackSubDlgBase {
    DECLARE_KRUNTIME_CLASS(KOrvanTutorialBackpackSubDlg1)
public:
    // Taken from the game's page class, which is not a base of this one, so both forms keep the
    // same kind if the number changes.
    static constexpr uint16_t kKind = KOrvanBackpackSubDlg1::kKind;
    void class_PropertiesSetup() override {}
    // Needed in each class: kKind is static, so an override in the base could not see the derived
    // value.
    uint16_t GetDialogKind() override { return kKind; }
};

// A further page class needs its own name in three places: the class line, the runtime class macro
// and the game class that kKind is read from.
class KOrvanTutorialBackpackSubDlg2 : public KOrvanTutorialBackpackSubDlgBase {
    DECLARE_KRUNTIME_CLASS(KOrvanTutorialBackpackSubDlg2)
public:
    static constexpr uint16_t kKind = KOrvanBackpackSubDlg2::kKind;
    void class_PropertiesSetup() override {}
    uint16_t GetDialogKind() override { return kKind; }
};

class KOrvanTutorialBackpackSubDlg3 : public KOrvanTutorialBackpackSubDlgBase {
    DECLARE_KRUNTIME_CLASS(KOrvanTutorialBackpackSubDlg3)
public:
    static constexpr uint16_t kKind = KOrvanBackpackSubDlg3::kKind;
    void class_PropertiesSetup() override {}
    uint16_t GetDialogKind() override { return kKind; }
};

class KOrvanTutorialBackpackSubDlg4 : public KOrvanTutorialBackpackSubDlgBase {
    DECLARE_KRUNTIME_CLASS(KOrvanTutorialBackpackSubDlg4)
public:
    static constexpr uint16_t kKind = KOrvanBackpackSubDlg4::kKind;
    void class_PropertiesSetup() override {}
    uint16_t GetDialogKind() override { return kKind; }
};

class KOrvanTutorialBackpackSubDlg5 : public KOrvanTutorialBackpackSubDlgBase {
    DECLARE_KRUNTIME_CLASS(KOrvanTutorialBackpackSubDlg5)
public:
    static constexpr uint16_t kKind = KOrvanBackpackSubDlg5::kKind;
    void class_PropertiesSetup() override {}
    uint16_t GetDialogKind() override { return kKind; }
};

class KOrvanTutorialBackpackSubDlg6 : public KOrvanTutorialBackpackSubDlgBase {
    DECLARE_KRUNTIME_CLASS(KOrvanTutorialBackpackSubDlg6)
public:
    static constexpr uint16_t kKind = KOrvanBackpackSubDlg6::kKind;
    void class_PropertiesSetup() override {}
    uint16_t GetDialogKind() override { return kKind; }
};

class KOrvanTutorialBackpackSubDlg7 : public KOrvanTutorialBackpackSubDlgBase {
    DECLARE_KRUNTIME_CLASS(KOrvanTutorialBackpackSubDlg7)
public:
    static constexpr uint16_t kKind = KOrvanBackpackSubDlg7::kKind;
    void class_PropertiesSetup() override {}
    uint16_t GetDialogKind() override { return kKind; }
};

class KOrvanTutorialBackpackSubDlg8 : public KOrvanTutorialBackpackSubDlgBase {
    DECLARE_KRUNTIME_CLASS(KOrvanTutorialBackpackSubDlg8)
public:
    static constexpr uint16_t kKind = KOrvanBackpackSubDlg8::kKind;
    void class_PropertiesSetup() override {}
    uint16_t GetDialogKind() override { return kKind; }
};

class KOrvanTutorialBackpackSubDlg9 : public KOrvanTutorialBackpackSubDlgBase {
    DECLARE_KRUNTIME_CLASS(KOrvanTutorialBackpackSubDlg9)
public:
    static constexpr uint16_t kKind = KOrvanBackpackSubDlg9::kKind;
    void class_PropertiesSetup() override {}
    uint16_t GetDialogKind() override { return kKind; }
};

class KOrvanTutorialBackpackSubDlg10 : public KOrvanTutorialBackpackSubDlgBase {
    DECLARE_KRUNTIME_CLASS(KOrvanTutorialBackpackSubDlg10)
public:
    static constexpr uint16_t kKind = KOrvanBackpackSubDlg10::kKind;
    void class_PropertiesSetup() override {}
    uint16_t GetDialogKind() override { return kKind; }
};

class KOrvanTutorialBackpackSubDlg11 : public KOrvanTutorialBackpackSubDlgBase {
    DECLARE_KRUNTIME_CLASS(KOrvanTutorialBackpackSubDlg11)
public:
    static constexpr uint16_t kKind = KOrvanBackpackSubDlg11::kKind;
    void class_PropertiesSetup() override {}
    uint16_t GetDialogKind() override { return kKind; }
};

class KOrvanTutorialBackpackSubDlg12 : public KOrvanTutorialBackpackSubDlgBase {
    DECLARE_KRUNTIME_CLASS(KOrvanTutorialBackpackSubDlg12)
public:
    // The last of the range: the kinds run as 775 plus the page class's number, here 775 + 12 =
    // 787.
    static constexpr uint16_t kKind = KOrvanBackpackSubDlg12::kKind;
    void class_PropertiesSetup() override {}
    uint16_t GetDialogKind() override { return kKind; }
};
