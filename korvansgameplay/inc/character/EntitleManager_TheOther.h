#pragma once
// CEntitleManger_TheOther: the manager of one of the eight other-title tables
// (file indexes 1 to 8); the title manager makes eight of them.
#include <cstdint>

#include "character/EntitleData.h"

class CEntitleManger_TheOther : public CEntitleMangerBase {
public:
    ~CEntitleManger_TheOther() override;
    void Destroy() override;
    // Builds the 18 type lists and loads the file of the index: 0 or -1.
    int InitByFileNameIndex(int32_t fileIndex);
    // The type's list; null while ENABLENEWENTITLE is off, for 65535 and for
    // a type not below 18.
    KVector<SEntitleData*>* GetEntitleTypeData(int32_t type);
    // Column 14 of a row: appends its state ids to the record; 0, or -1 for
    // an unknown state id (logged with this table's line).
    int ParseAddValueToken(const KBasicString& text, SEntitleData& record);
    // The plain and region file names of an index 1 to 8 (null otherwise).
    static const char16_t* PlainPath(int32_t fileIndex);
    static const char16_t* RegionFormat(int32_t fileIndex);
};
