#pragma once
// CDeityKeyManager: the static data of deity keys: key attributes, the
// elves of element keys, description templates and per-level values from
// which key descriptions are composed (ComposeDeityKeyDes), a key level
// table and the names of seven interface effects.
//
// Tables (ids 0 to 254, rising strictly; an id outside that range fails the
// load with a log line): "..\RiriData\Common1\DeityKeyElfAttr.KDat" (14
// columns), "..\RiriData\Common1\KeyAttr.KDat" (17), and with
// ENABLENEWDEITYKEYTIP "..\RiriData\ClientSide1\DeityKeyDes.KDat" (13) and
// "..\RiriData\ClientSide1\DeityKeyValue.KDat" (35).
//
// Description templates are texts of the data used as formats: they are
// formatted with typed arguments only, so a template that asks for another
// kind of argument than the rule gives prints a marker, never reads memory.
#include <cstdint>
#include <utility>
#include <vector>

#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "core/ManagerBase.h"

struct SDeityKeyData;

struct SDeityKeyAttr {
    int32_t nKeyID = 0;
    KBasicString strName;
    KBasicString strText;
    int32_t nValueA = 0;
    int32_t nFuncFlag = 0;  // 1: a function key whose description is composed
    uint16_t wValueB = 0;
    int32_t nDesKind = 0;   // 1 to 10
    KBasicString astrText1to4[4];
    uint8_t byValueC = 0;
    KBasicString astrText5to7[3];
};

struct SDeityKeyElfAttr {
    int32_t nElfID = 0;
    uint16_t awValue[3] = {};
    KBasicString strText;
    KBasicString strTradeName;
    KBasicString strName;
    KBasicString strThirdText;
    int32_t nCount = 0;
    int32_t nItemID = 0;
    uint8_t byFlag = 0;
    KBasicString astrText[2];
};

struct SDeityKeyDes {
    int32_t nKeyID = 0;
    KBasicString s[11];  // s0 a word; s1 to s10 templates
};

struct SDeityKeyValue {
    int32_t nKeyLev = 0;
    uint16_t c2 = 0, c3 = 0;
    float c4 = 0.0f;
    uint16_t c5 = 0;
    float c6 = 0.0f;
    uint16_t c[35] = {};  // c[7] to c[34]
};

class CDeityKeyManager : public CManagerBase, public KSingleton<CDeityKeyManager> {
    friend class KSingleton<CDeityKeyManager>;

public:
    static constexpr int kSlots = 255;
    static constexpr int kFunctionKeyStartID = 32;

    ~CDeityKeyManager() override;
    int Init() override;
    void Destroy() override;
    void Tick(double, int32_t) override {}

    int GetKeyAttr(int32_t keyId, SDeityKeyAttr*& out);
    // Puts one record in place of the table's row of its id (the tutorial's
    // and the tests' keys); an id outside 0 to 254 is refused (-1).
    int PutKeyAttr(const SDeityKeyAttr& record);
    int PutKeyElfAttr(const SDeityKeyElfAttr& record);
    int GetKeyElfAttr(int32_t elfId, SDeityKeyElfAttr*& out);
    // Ids and levels from 1 (slot 0 is never handed out).
    int GetDeityKeyDes(int32_t keyId, SDeityKeyDes*& out);
    int GetDeityKeyValue(int32_t keyLevel, SDeityKeyValue*& out);
    // Index 0 to 6; a larger one gives index 0's name.
    const KBasicString& GetUIEmitterName(int32_t index) const;
    // Entry level - 1 of the key level table (levels 1 to 120), else -1.
    int32_t GetKeyLevelExp(int32_t level) const;
    // Puts one entry of the key level table (the tutorial's and the tests'
    // keys); a level outside 1 to 120 is refused (-1).
    int PutKeyLevelExp(int32_t level, int32_t experience);
    // Keys one composition may produce, from the main player's key level.
    int GetMaxComposeNum(int32_t keyId);
    // The description line of a key of the given level; nothing is written
    // (out emptied, -1) unless the key is a function key with a description
    // and a value row for its level. Option A the multiplier (3.0 without),
    // option B the count (the kind's default without).
    int ComposeDeityKeyDes(int32_t keyId, int32_t keyLevel, KBasicString& out, const float* multiplier = nullptr,
                           const uint16_t* count = nullptr);
    // The same for a function key composed into an element key: the
    // function key's record and level pick the rule, the element key's id
    // its description (the templates and their word) and the columns of
    // the rules by element (kinds 3 and 10).
    int ComposeDeityKeyDes(int32_t elementKeyId, int32_t functionKeyId, int32_t keyLevel, KBasicString& out,
                           const float* multiplier, const uint16_t* count);
    // The options an element key's composed keys give each other's
    // descriptions: the first composed key of description kind 1 (the
    // multiplier keys) gives the multiplier, its level's c4; the first of
    // kind 2 (the count keys) the count, its level's c3. levelOf gives a
    // composed key's level (0: not held); a kind without such a key, or a
    // level without a value row, leaves its option null.
    struct SComposeOptions {
        float fMultiplier = 0.0f;
        uint16_t wCount = 0;
        bool bMultiplier = false, bCount = false;
        const float* Multiplier() const { return bMultiplier ? &fMultiplier : nullptr; }
        const uint16_t* Count() const { return bCount ? &wCount : nullptr; }
    };
    template <class LevelOf>
    SComposeOptions ComposeOptions(const std::vector<std::pair<int32_t, const SDeityKeyAttr*>>& keys, LevelOf levelOf);

private:
    CDeityKeyManager() = default;
    void Clear();
    int LoadDeityKeyElf();
    int LoadDeityKey();
    int LoadDeityKeyDes();
    int LoadDeityKeyValue();

    KBasicString m_astrEffect[7];
    int32_t m_anKeyLevelExp[120] = {};
    SDeityKeyElfAttr* m_apElf[kSlots] = {};
    SDeityKeyAttr* m_apKey[kSlots] = {};
    SDeityKeyDes* m_apDes[kSlots] = {};
    SDeityKeyValue* m_apValue[kSlots] = {};
};

template <class LevelOf>
CDeityKeyManager::SComposeOptions CDeityKeyManager::ComposeOptions(
    const std::vector<std::pair<int32_t, const SDeityKeyAttr*>>& keys, LevelOf levelOf) {
    SComposeOptions options;
    const SDeityKeyValue* found[2] = {};
    bool looked[2] = {};
    for (const auto& [keyId, attr] : keys) {
        if (looked[0] && looked[1]) break;
        if (!attr || (attr->nDesKind != 1 && attr->nDesKind != 2)) continue;
        const int slot = attr->nDesKind - 1;
        if (looked[slot]) continue;
        looked[slot] = true;
        SDeityKeyValue* value = nullptr;
        if (GetDeityKeyValue(int32_t(levelOf(keyId)), value) == 0) found[slot] = value;
    }
    // Copies, so the options stay valid whatever the tables do later.
    if (found[0]) {
        options.fMultiplier = found[0]->c4;
        options.bMultiplier = true;
    }
    if (found[1]) {
        options.wCount = found[1]->c3;
        options.bCount = true;
    }
    return options;
}
