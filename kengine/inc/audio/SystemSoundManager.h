#pragma once
// CSystemSoundManager: interface and notification sounds by number. The table
// "..\RiriData\ClientSide1\SystemSound.KDat" maps each of 185 slots (0 to
// 184) to a sound resource; a slot plays as a 2-D sound of group 1 through
// the audio manager. GetSystemSoundTypeEnum turns the words that layouts and
// code use into slot numbers (185 for any other word).
//
// Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "core/ManagerBase.h"

class CSystemSoundManager : public CManagerBase, public KSingleton<CSystemSoundManager> {
    friend class KSingleton<CSystemSoundManager>;

public:
    static constexpr int32_t kSlotCount = 185;
    static constexpr const char16_t* kTablePath = u"..\\RiriData\\ClientSide1\\SystemSound.KDat";

    struct SSystemSound {
        KBasicString strPackageName;
        KBasicString strObjectName;
    };

    // Builds the empty slots and loads the table. 0 (also when an over-long
    // line was passed over), or -1 (logged) when the file cannot be opened,
    // a line names a slot outside 0 to 184 or slots are out of order.
    int Init() override;
    // Frees the slots and deletes the singleton.
    void Destroy() override;
    void Tick(double, int32_t) override {}

    // Loads a table at another path (tools and tests); as Init.
    int LoadTable(const KBasicString& path);
    // The audio manager's Play2DSound result; -1 for an empty or bad slot.
    int PlaySystemSound(int32_t slot);
    // "PACKAGE.OBJECT" of a slot: 0, or -1 for an empty or bad slot.
    int GetSystemSoundData(int32_t slot, KBasicString& outName) const;
    const SSystemSound* GetSlot(int32_t slot) const;

    std::vector<std::unique_ptr<SSystemSound>> m_vecpSound;

private:
    CSystemSoundManager() = default;
    ~CSystemSoundManager() override = default;
};

// The slot of a word (exact, case-sensitive); 185 for any other word.
int32_t GetSystemSoundTypeEnum(const KBasicString& word);
