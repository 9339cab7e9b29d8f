#pragma once
// CEntitleManager: the single entry point to titles. Owns the boss-title
// manager (file index 0) and the eight other-title managers (file indexes
// 1 to 8), maps each title type 0 to 16 to its file, tells whether the main
// player owns a title, sends the title requests and applies the server's
// title messages (main type 63, reached through the bridge's handler
// GameClientBridge::ProcessEntitleCommand).
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "core/KVector.h"
#include "core/ManagerBase.h"
#include "MessageReader.h"

class CEntitleManger_TheBoss;
class CEntitleManger_TheOther;
class GameKActorHashMap;
class KPlayerBase;
struct SEntitleData;
struct SEntitleShownRecord;
struct SEntitleGainedRecord;

class CEntitleManager : public CManagerBase, public KSingleton<CEntitleManager> {
    friend class KSingleton<CEntitleManager>;

public:
    static constexpr int32_t kFileSlots = 9;
    // The announcements of gained titles: another player's (the name, the
    // title), the main player's own (the title).
    static constexpr uint32_t kGuildTitleString = 17452;
    static constexpr uint32_t kOwnTitleString = 17453;

    ~CEntitleManager() override;
    // 0, or 1 when a title table fails to load.
    int Init() override;
    void Destroy() override;
    void Tick(double, int32_t) override {}

    static int32_t GetEntitleFileIndex(int32_t type);
    CEntitleManger_TheOther* GetTheOtherManager(int32_t fileIndex);
    CEntitleManger_TheBoss* GetTheBossManager() { return m_pTheBoss; }
    KVector<SEntitleData*>* GetEntitleTypeData(int32_t type);
    SEntitleData* GetEntitleInfoByFlagID(int32_t type, int32_t flagId);
    // 0 when the main player owns the title, else 1.
    int CheckEntitleUseAble(const SEntitleData* record, int32_t type);
    // Asks for the title bits of the type's file (63/6): 0 sent; 1 for a
    // type above 16; -1 while ENABLENEWENTITLE is off.
    int C2GSGetEntitleFlag(int32_t type);

    // Main type 63: 0 applied (or ignored as the table says), -1 dropped.
    int ProcRecvEntitleCommand(uint8_t byCmdType, CMessageReader& message, GameKActorHashMap& actors);
    void ProcRecvEntitleCommand_Setting(const SEntitleShownRecord& record, KPlayerBase* player);
    void ProcRecvEntitleCommand_NewEntitleMessage(const SEntitleGainedRecord& record);
    // A gained title's announcement: string stringId formatted with the
    // texts (second null: one text) in the chat window, and with centre
    // also in the centre of the screen, with the centre type its table
    // entry carries.
    static void AnnounceTitle(uint32_t stringId, bool centre, const KBasicString& first,
                              const KBasicString* second = nullptr);
    // The title effect on a player's skeletal actor, at bone "Bip01".
    static void PlayEntitleEffect(KPlayerBase* player);
    static KBasicString EntitleEffectName();

private:
    CEntitleManager() = default;
    void Free();

    CEntitleManger_TheBoss* m_pTheBoss = nullptr;
    CEntitleManger_TheOther* m_apTheOther[kFileSlots] = {};
};

// The shown-title request (63/4): while ENABLENEWENTITLE is on it sends the
// four values; 0.
namespace CEntitleManger_TheBase {
int C2GSSettingEntitle(uint16_t adjType, uint16_t nounType, uint16_t adjFlagId, uint16_t nounFlagId);
}
