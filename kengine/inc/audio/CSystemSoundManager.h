#pragma once
// CSystemSoundManager: the interface and notification sounds, addressed by
// slot (0 to 184). Each slot names a sound resource (package, a dot, object);
// layouts store a slot's name as a dialog's show sound, and fixed words map
// to slots (GetSystemSoundTypeEnum).
//
// Built so far: the slot table in memory (SetSystemSoundData fills it) and
// the word table. Loading the table from the game's data and playing a slot
// come with the audio manager's 2-D sounds.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "core/KVector.h"
#include "core/ManagerBase.h"

class CSystemSoundManager : public CManagerBase, public KSingleton<CSystemSoundManager> {
    friend class KSingleton<CSystemSoundManager>;

public:
    static constexpr uint32_t kSlotCount = 185;

    struct SSound {
        KBasicString m_strPackage;
        KBasicString m_strObject;
    };

    int Init() override;
    void Destroy() override;
    void Tick(double, int32_t) override {}

    // 0 and package + "." + object for a slot that holds a sound; -1 for a
    // slot past 184 or an empty one, leaving name unchanged.
    int GetSystemSoundData(uint32_t slot, KBasicString& name);
    // Fills a slot from a full resource name (split at its first "."); -1
    // for a slot past 184.
    int SetSystemSoundData(uint32_t slot, const KBasicString& fullName);
    // Plays the slot's sound as a 2-D sound (no owner, volume class 1); a
    // slot past 184 or without a sound does nothing. Until the audio
    // manager's 2-D sounds exist it only reports whether it would play.
    int PlaySystemSound(uint32_t slot);

private:
    CSystemSoundManager();
    ~CSystemSoundManager() override;
    void FreeSlots();

    KVector<SSound*> m_vecSlot;  // kSlotCount entries, owned, null when empty
};

// The slot of a system-sound word; 185 for a word the table does not know.
uint32_t GetSystemSoundTypeEnum(const KBasicString& word);
