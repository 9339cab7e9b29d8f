#pragma once
// CEffectUIManager: the resource names of the effect pictures of game
// windows, by dialog kind and entry position, from
// "..\RiriData\ClientSide1\EffectUI.KDat" (12 columns: kind 0..65537, entry
// id, a note, then the resource name for regions 0 to 8; 65536 and 65537
// list the mini-games' particle effects). Every named resource must exist in
// the packages: a material, or an emitter for kinds 65536 and 65537.
//
// Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "core/ManagerBase.h"

struct SEffectUIData {
    int32_t m_nKind = 0;
    uint8_t m_byID = 0;
    KBasicString m_strResourceName;  // "PACKAGE.OBJECT", or "NONE"
};

struct SEffectUIKindData {
    uint32_t m_unKind = 0;
    std::vector<std::unique_ptr<SEffectUIData>> m_vecData;  // file order
};

class CEffectUIManager : public CManagerBase, public KSingleton<CEffectUIManager> {
    friend class KSingleton<CEffectUIManager>;

public:
    static constexpr uint32_t kMaxKind = 65537;
    static constexpr const char16_t* kTablePath = u"..\\RiriData\\ClientSide1\\EffectUI.KDat";

    // Loads the table; 0, or -1 after "CEffectUIManager::Init() LoadEffectUIData!".
    int Init() override;
    // Frees every entry and kind, then deletes the singleton.
    void Destroy() override;
    void Tick(double, int32_t) override {}

    int32_t LoadEffectUIData();
    // 0 and the kind's record, or -1 and null.
    int32_t GetEffectUIKindData(uint32_t kind, const SEffectUIKindData*& out) const;
    // Entry n (1-based, its low byte) of a kind: 0 and its name; -1 and an
    // empty name for an unknown kind or entry, n = 0, or "NONE".
    int32_t GetEffectUIData(uint32_t kind, int32_t n, KBasicString& out) const;

    std::vector<std::unique_ptr<SEffectUIKindData>> m_vecKindData;  // in order of first appearance

private:
    CEffectUIManager() = default;
    ~CEffectUIManager() override = default;
};
