/*
 * Generates ten classes that differ only in name and kind value, so behaviour common to the pages
 * comes from the shared base.
 */
#pragma once
// The ten storage page windows: one class per page, each answering its
// dialog kind (items/KOrvanStorageSubDlgBase.h does the work).
#include <cstdint>

#include "items/KOrvanStorageSubDlgBase.h"

// kKind gives the kind without an instance, GetDialogKind through a base pointer.
// class_PropertiesSetup is only declared here, so every added page needs its own definition.
#define KORVAN_STORAGE_PAGE_CLASS(Name, Kind)               \
    class Name : public KOrvanStorageSubDlgBase {           \
        DECLARE_KRUNTIME_CLASS(Name)                        \
    public:                                                 \
        static constexpr uint16_t kKind = Kind;             \
        void class_PropertiesSetup() override;              \
        uint16_t GetDialogKind() override { return kKind; } \
    };

// Kinds are not contiguous: adding 5 to page 1's 0x40A gives 0x40F, yet page 6 is 0x424.
KORVAN_STORAGE_PAGE_CLASS(KOrvanStorageSubDlg1, 0x40A)
KORVAN_STORAGE_PAGE_CLASS(KOrvanStorageSubDlg2, 0x40B)
KORVAN_STORAGE_PAGE_CLASS(KOrvanStorageSubDlg3, 0x40C)
KORVAN_STORAGE_PAGE_CLASS(KOrvanStorageSubDlg4, 0x40D)
KORVAN_STORAGE_PAGE_CLASS(KOrvanStorageSubDlg5, 0x40E)
KORVAN_STORAGE_PAGE_CLASS(KOrvanStorageSubDlg6, 0x424)
KORVAN_STORAGE_PAGE_CLASS(KOrvanStorageSubDlg7, 0x425)
KORVAN_STORAGE_PAGE_CLASS(KOrvanStorageSubDlg8, 0x426)
KORVAN_STORAGE_PAGE_CLASS(KOrvanStorageSubDlg9, 0x427)
KORVAN_STORAGE_PAGE_CLASS(KOrvanStorageSubDlg10, 0x428)

#undef KORVAN_STORAGE_PAGE_CLASS
