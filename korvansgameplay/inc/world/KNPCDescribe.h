#pragma once
// KNPCDescribe: the menu description of one function NPC, a sectioned text
// file "..\RiriData\Common1\NPCDescribe\<NPC id>.Des" (or "DefaultNPC.Des").
// Each function keyword is a section; "ENABLE" exactly "TRUE" makes its menu
// item exist, "LINKEDPARENT" names the item it sits under.
#include <cstdint>

#include "core/KBasicString.h"
#include "files/KConfigTokenBase.h"

class KNPCDescribe : public KConfigTokenBase {
public:
    static constexpr const char16_t* kFolder = u"..\\RiriData\\Common1\\NPCDescribe\\";

    // Reads the NPC id's file: 0, or -1 when it does not open.
    int Init(int32_t npcId);
    // Reads folder + name + ".Des": 0 or -1.
    int LoadNPCDescribe(const KBasicString& name);
    // Codes 0-79 whose section is enabled; counted once.
    int32_t QueryNpcMenuCount_L1();
    // The lowest enabled code 0-79, or 112.
    int32_t GetNpcMenuSingleItem_L1();
    // The enabled code whose keyword equals the text exactly, or 112.
    int32_t String2MenuItem(const KBasicString& keyword);
    // 1 when the code's item exists under the parent code (-1: first level).
    int32_t CheckNpcMenuItemExist(int32_t code, int32_t parentCode);

    int32_t m_nMenuCount_L1 = -1;
    KBasicString m_strFilePath;

private:
    bool IsEnabled(int32_t code);
};
