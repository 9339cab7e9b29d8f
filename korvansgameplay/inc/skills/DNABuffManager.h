#pragma once
// CDNABuffManager: the buff ids of the DNA board ("DNABuff.KDat") and of the
// guild DNA board ("DNAGuildBuff.KDat") with the UI string ids that name
// them.
#include <cstdint>

#include "core/KSingleton.h"
#include "core/KVector.h"
#include "core/ManagerBase.h"

class CU16TableReader;

struct SDNABuffData {
    int32_t nBuffID = 0;
    int32_t nStringID = 0;
};

class CDNABuffManager : public CManagerBase, public KSingleton<CDNABuffManager> {
    friend class KSingleton<CDNABuffManager>;

public:
    static constexpr int kColumns = 3;
    static constexpr int kLineUnits = 1024;  // 2048 bytes

    ~CDNABuffManager() override;
    // Loads both files; -1 when either does not open. A malformed row or a
    // buff id that does not rise is a fatal error.
    int Init() override;
    void Destroy() override;
    void Tick(double, int32_t) override {}

    // The string id of the first buff with the id, or 0. The second
    // argument is taken and not used: the answer depends on the id alone.
    int32_t GetStringInfoID(int32_t buffId, int32_t = 0) const;
    int32_t GetDNAGuildBuffStringInfoID(int32_t buffId, int32_t = 0) const;

    KVector<SDNABuffData*> m_vecDNABuff;       // owned, file order
    KVector<SDNABuffData*> m_vecDNAGuildBuff;  // owned, file order
    int32_t m_nMaxBuffID = 0;                  // of the file being loaded

private:
    CDNABuffManager() = default;
    void ClearBuffs();
    int LoadFile(const char16_t* path, bool guild);
};
