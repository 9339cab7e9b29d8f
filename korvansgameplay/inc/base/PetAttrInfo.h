#pragma once
// SPetAttrInfo: the player's record of one pet, as far as the windows read
// it (the potential level, four growth values, the id and the name), and
// the list the windows look a pet up in by its id. The list's owner sets
// SPetAttrLists::s_pCurrent; without one every pet counts as gone.
//
// Main thread only.
#include <cstdint>
#include <optional>
#include <vector>

#include "core/KBasicString.h"

// The records a pet record owns.
struct SPetSkillEntry {  // one learned skill
    uint32_t dwSkillID = 0;
    uint8_t byLevel = 0;
    bool operator==(const SPetSkillEntry&) const = default;
};
struct SPetSkillShortcut {  // one of the pet bot's six skill shortcuts
    uint32_t dwSkillID = 0;
    uint8_t byLevel = 0;
    uint8_t byAuto = 0;
    bool operator==(const SPetSkillShortcut&) const = default;
};
struct SPetSecondTimer {  // an entry counting whole seconds
    uint16_t wSeconds = 0;
    bool operator==(const SPetSecondTimer&) const = default;
};
struct SPetTimedEntry {  // an entry with its remaining seconds (82/22)
    uint32_t dwID = 0;
    float fSeconds = 0.0f;
    bool operator==(const SPetTimedEntry&) const = default;
};
struct SPetSkillCoolDown {  // a cool-down running on a pet skill
    int32_t nCoolDownID = 0;  // the skill record's 16-bit cool-down id
    float fSeconds = 0.0f;
    bool operator==(const SPetSkillCoolDown&) const = default;
};
struct SPetContractStone {
    uint8_t byStoneID = 0;
    std::vector<uint8_t> vecData;
    bool operator==(const SPetContractStone&) const = default;
};
// Soul-pact and fusion data. A copy keeps every value, fuse values A and B
// too (the MP supplement request sends them back).
struct SPetFuseInfo {
    uint8_t byPactState = 0;  // 1: the soul pact is active
    uint16_t wFuseValue = 0;
    std::vector<uint8_t> vecTwelve;  // empty until a fuse record message fills its 12 bytes
    std::vector<SPetContractStone> vecStone;
    uint32_t dwFuseA = 0;
    uint32_t dwFuseB = 0;
    void Clear() {
        vecStone.clear();
        vecTwelve.clear();
    }
    bool operator==(const SPetFuseInfo&) const = default;
};

struct SPetAttrInfo {
    static constexpr int32_t kNameUnits = 16;
    static constexpr int32_t kMaxSkills = 10;
    uint64_t qwPetID = 0;
    uint8_t byPotentialLev = 0;  // the step value, 0 to 10
    float afGrowth[4] = {};
    char16_t szName[kNameUnits + 1] = {};
    // What a pet pawn's own record holds for its plate (36/6): the kind
    // (also its NPC id), level, name length (0-16) and quality factor.
    uint16_t wKindID = 0;
    uint8_t byLevel = 1;
    uint8_t byNameLen = 0;
    float fQuality = 0.0f;
    // The pet's current HP and MP (the pet bot's conditions read them).
    int32_t nCurHP = 0;
    int32_t nCurMP = 0;
    // The attribute values and feed levels in record order (physical
    // attack, physical defence, physical accuracy, physical avoidance, magic
    // attack, magic defence, magic accuracy, magic avoidance, max HP, max
    // MP; the feed levels the first eight) and the growth factors in growth
    // order (physical attack, physical defence, physical avoidance, physical
    // accuracy, magic attack, magic defence, magic avoidance, magic
    // accuracy, HP, MP).
    float afAttrValue[10] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    float afGrowthFactor[10] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    uint16_t awFeedLev[8] = {};

    // The rest of the record the server sends (the pet block): the kind's
    // default name, grade, name-changed flag, hunger, familiarity, skill
    // slots, experience, state (0 out, 1 resting, 2 dead, 3 out in the
    // second out-state), the twelve further values sent with the feed
    // levels, attribute floats 11-20, the play and cuddle minutes and the
    // add-time value.
    KBasicString strDefaultName;
    uint8_t byGrade = 0;
    uint8_t byNameChanged = 0;
    uint16_t wHunger = 5000;
    uint16_t wFamiliar = 7500;
    int32_t nSkillSlot = 0;  // a byte on the wire, 32 bits as a single-attribute update sets it
    uint32_t dwExp = 0;
    int32_t nState = 1;
    int16_t asFurther[12] = {};
    float afAttrFurther[10] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    int32_t nLastPlayMinute = 0;
    int32_t nLastCuddleMinute = 0;
    int32_t nAddTime = 0;
    SPetSkillShortcut aShortcut[6] = {};
    // Owned lists: learned skills (at most 10), whole-second timers, timed
    // entries, the two remark timers, the fuse record (absent without one)
    // and the cool-downs running on the pet's skills.
    std::vector<SPetSkillEntry> vecSkill;
    std::vector<SPetSecondTimer> vecSecondTimer;
    std::vector<SPetTimedEntry> vecTimed;
    double dFamiliarTimer = 0.0;
    double dHungerTimer = 0.0;
    std::optional<SPetFuseInfo> oFuse;
    std::vector<SPetSkillCoolDown> vecCoolDown;

    static bool IsOut(int32_t state) { return state == 0 || state == 3; }
    void ClearSkillList() { vecSkill.clear(); }
    void ClearSecondList() { vecSecondTimer.clear(); }
    void ClearThirdList() { vecTimed.clear(); }
    // The 30 attribute floats in the block's order: 1-10, 11-20, 21-30.
    float& AttrFloat(int32_t index) {
        return index < 10 ? afAttrValue[index] : index < 20 ? afAttrFurther[index - 10] : afGrowthFactor[index - 20];
    }
    // Clears all 17 units and stores 1 to 16 units; any other length
    // leaves the name alone and answers false.
    bool SetName(std::u16string_view name) {
        if (name.empty() || name.size() > size_t(kNameUnits)) return false;
        for (char16_t& c : szName) c = 0;
        for (size_t i = 0; i < name.size(); ++i) szName[i] = name[i];
        byNameLen = uint8_t(name.size());
        return true;
    }

    // The name, at most 16 units (a record without a terminator is cut).
    KBasicString Name() const {
        int32_t n = 0;
        while (n < kNameUnits && szName[n]) ++n;
        return KBasicString(std::u16string_view(szName, size_t(n)));
    }
};

// One line of the evolution report: its text and a difference text shown
// after it in green (empty for none).
struct SPetReportLine {
    KBasicString strValue;
    KBasicString strDiff;
};

class IPetAttrList {
public:
    virtual ~IPetAttrList() = default;
    // The record of a pet id, or null when the player has no such pet.
    virtual const SPetAttrInfo* FindPet(uint64_t petId) const = 0;
};

// The player's pets in the server's order: the index is the windows' pet
// index.
struct SPetInfoList {
    std::vector<SPetAttrInfo> vecPet;
    int32_t Count() const { return int32_t(vecPet.size()); }
    SPetAttrInfo* At(int32_t index) {
        return index >= 0 && index < Count() ? &vecPet[size_t(index)] : nullptr;
    }
    // Removes one record; the later ones move down in order.
    void RemoveAt(int32_t index) {
        if (index >= 0 && index < Count()) vecPet.erase(vecPet.begin() + index);
    }
    void Clear() { vecPet.clear(); }
};

struct SPetAttrLists {
    static inline const IPetAttrList* s_pCurrent = nullptr;
    static const SPetAttrInfo* Find(uint64_t petId) { return s_pCurrent ? s_pCurrent->FindPet(petId) : nullptr; }
};
