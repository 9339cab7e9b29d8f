/*
 * Gives each of the twelve backpack pages its own dialog kind, so that a page window can be looked
 * up by kind, while the drawing, drag and item handling stays in the shared base. A class fixes
 * only the kind; the page it shows is the base's m_wSubID, which starts at 0 and is set from the
 * layout's "SubID" or through SetSubID. The two have to agree, and nothing in these classes checks
 * that they do.
 */
#pragma once
// The twelve backpack page windows: one class per page, each answering the
// dialog kind 0x308 + page (items/KOrvanBackpackSubDlgBase.h does the work).
#include <cstdint>

#include "base/OrvansDialogKinds_Items_Backpack.h"
#include "items/KOrvanBackpackSubDlgBase.h"

// Class numbers count from 1 and pages from 0: this is page 0, kind 0x308 + 0 = 0x308.
class KOrvanBackpackSubDlg1 : public KOrvanBackpackSubDlgBase {
    DECLARE_KRUNTIME_CLASS(KOrvanBackpackSubDlg1)
public:
    // Static, so code can name the kind without having a window at hand.
    static constexpr uint16_t kKind = eDialog_BackpackSubDlg1;
    void class_PropertiesSetup() override;
    // Returns the same constant through the virtual call, so a caller holding only a base pointer
    // still gets the kind of the actual page class.
    uint16_t GetDialogKind() override { return kKind; }
};

class KOrvanBackpackSubDlg2 : public KOrvanBackpackSubDlgBase {
    DECLARE_KRUNTIME_CLASS(KOrvanBackpackSubDlg2)
public:
    static constexpr uint16_t kKind = eDialog_BackpackSubDlg2;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
};

class KOrvanBackpackSubDlg3 : public KOrvanBackpackSubDlgBase {
    DECLARE_KRUNTIME_CLASS(KOrvanBackpackSubDlg3)
public:
    static constexpr uint16_t kKind = eDialog_BackpackSubDlg3;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
};

class KOrvanBackpackSubDlg4 : public KOrvanBackpackSubDlgBase {
    DECLARE_KRUNTIME_CLASS(KOrvanBackpackSubDlg4)
public:
    static constexpr uint16_t kKind = eDialog_BackpackSubDlg4;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
};

class KOrvanBackpackSubDlg5 : public KOrvanBackpackSubDlgBase {
    DECLARE_KRUNTIME_CLASS(KOrvanBackpackSubDlg5)
public:
    static constexpr uint16_t kKind = eDialog_BackpackSubDlg5;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
};

class KOrvanBackpackSubDlg6 : public KOrvanBackpackSubDlgBase {
    DECLARE_KRUNTIME_CLASS(KOrvanBackpackSubDlg6)
public:
    static constexpr uint16_t kKind = eDialog_BackpackSubDlg6;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
};

class KOrvanBackpackSubDlg7 : public KOrvanBackpackSubDlgBase {
    DECLARE_KRUNTIME_CLASS(KOrvanBackpackSubDlg7)
public:
    static constexpr uint16_t kKind = eDialog_BackpackSubDlg7;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
};

// Page 7, kind 0x308 + 7 = 0x30F: the last page that can be torn out of the backpack window.
class KOrvanBackpackSubDlg8 : public KOrvanBackpackSubDlgBase {
    DECLARE_KRUNTIME_CLASS(KOrvanBackpackSubDlg8)
public:
    static constexpr uint16_t kKind = eDialog_BackpackSubDlg8;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
};

// Page 8, kind 0x310: the first page that never separates, so its items are on screen only while
// it is the backpack window's current page.
class KOrvanBackpackSubDlg9 : public KOrvanBackpackSubDlgBase {
    DECLARE_KRUNTIME_CLASS(KOrvanBackpackSubDlg9)
public:
    static constexpr uint16_t kKind = eDialog_BackpackSubDlg9;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
};

// Page 9, kind 0x311. Its number is 9 + 1 = 10, the first with two digits, so PageCaption puts
// three spaces before it instead of four.
class KOrvanBackpackSubDlg10 : public KOrvanBackpackSubDlgBase {
    DECLARE_KRUNTIME_CLASS(KOrvanBackpackSubDlg10)
public:
    static constexpr uint16_t kKind = eDialog_BackpackSubDlg10;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
};

class KOrvanBackpackSubDlg11 : public KOrvanBackpackSubDlgBase {
    DECLARE_KRUNTIME_CLASS(KOrvanBackpackSubDlg11)
public:
    static constexpr uint16_t kKind = eDialog_BackpackSubDlg11;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
};

// Page 11, kind 0x308 + 11 = 0x313: the highest "SubID" the base accepts, as kPageCount is 12.
class KOrvanBackpackSubDlg12 : public KOrvanBackpackSubDlgBase {
    DECLARE_KRUNTIME_CLASS(KOrvanBackpackSubDlg12)
public:
    static constexpr uint16_t kKind = eDialog_BackpackSubDlg12;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
};
