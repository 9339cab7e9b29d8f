// The bridge's handler of guild skills (main type 83), only while
// ENABLEGUILDSKILL is on: the guild's skill list (83/5) goes to the guild
// manager; the learn result (83/6) shows its message; the main player's own
// guild skills arrive whole (83/7, at most 20, refreshing the skill page)
// or one at a time (83/8: add, update or delete, without a refresh).
#include <algorithm>

#include "core/KException.h"

#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameClientBridge.h"
#include "core/LogManager.h"
#include "guild/GuildManager.h"
#include "guild/GuildMessages.h"
#include "guild/KGuildSetupPages.h"
#include "guild/KOrvanGuildSetupDlg.h"
#include "guild/PlayerGuildState.h"
#include "pawn/KPlayerBase.h"

using GuildWire::SGuildPayload;

namespace {

constexpr int32_t kGuildSkillListMax = 20;

int GuildSkillDrop(const char16_t* format, int32_t a = 0, int32_t b = 0) {
    CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, format, a, b);
    return -1;
}

// The main player when the 8-byte object id at 0 is its id, else null.
KPlayerBase* GuildSkillOwner(const SGuildPayload& p) {
    KPlayerBase* main = KPlayerBase::s_pMainPlayer;
    if (!main || !p.Has(0, 8)) return nullptr;
    return p.U64(0) == uint64_t(main->m_nObjectID) ? main : nullptr;
}

// The learn result texts of codes 0-13 (0: none).
uint32_t GuildSkillResultText(int32_t code) {
    static constexpr uint32_t kTexts[] = {3151, 3152, 3164, 3153, 3154, 3155, 3156,
                                          3157, 3158, 3159, 3160, 3161, 3162, 3163};
    return code >= 0 && code < int32_t(std::size(kTexts)) ? kTexts[code] : 0;
}

}  // namespace

int GameClientBridge::ProcessGuildSkillCommand(uint8_t byCmdType, CMessageReader& message) {
    K_GUARD_BEGIN
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLEGUILDSKILL)) return -1;  // dropped while guild skills are off
    const SGuildPayload p{message.Current(), message.Remaining()};
    switch (byCmdType) {
    case 5: return CGuildManager::Exists() ? CGuildManager::Instance()->S2CUpdateGuildSkillInfo(message) : 0;
    case 6: {
        if (!p.Has(8, 1)) return GuildSkillDrop(u"ProcessGuildSkillCommand() 83/6 of %d bytes\n", int32_t(p.size));
        const uint32_t text = GuildSkillResultText(p.U8(8));
        if (text != 0 && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
        return 0;
    }
    case 7: {
        if (!p.Has(8, 1)) return GuildSkillDrop(u"ProcessGuildSkillCommand() 83/7 of %d bytes\n", int32_t(p.size));
        KPlayerBase* main = GuildSkillOwner(p);
        if (!main) return 0;
        const int32_t count = p.U8(8);
        int32_t n = std::min(count, kGuildSkillListMax);
        if (count > kGuildSkillListMax)
            GuildSkillDrop(u"ProcessGuildSkillCommand() 83/7 lists %d skills, %d taken\n", count, kGuildSkillListMax);
        int32_t fits = 0;
        while (fits < n && p.Has(12 + 8 * size_t(fits), 5)) ++fits;
        if (fits < n)
            GuildSkillDrop(u"ProcessGuildSkillCommand() 83/7 holds %d of its %d skills\n", fits, n);
        main->ClearGuildSkill();
        for (int32_t i = 0; i < fits; ++i) {
            const uint32_t id = p.U32(12 + 8 * size_t(i));
            if (id > 0xFFFF) {
                GuildSkillDrop(u"ProcessGuildSkillCommand() 83/7 skill id %d out of range\n", int32_t(id));
                continue;
            }
            main->AddAndUpdateNewGuildSkill(uint16_t(id), p.U8(16 + 8 * size_t(i)));
        }
        if (KOrvanGuildSetupDlg* window = KOrvanGuildSetupDlg::FindInUse())
            if (KGuildSkillPage* page = window->SkillPage()) page->ClearSkillInfo_Group(main);
        return 0;
    }
    case 8: {
        if (!p.Has(8, 6)) return GuildSkillDrop(u"ProcessGuildSkillCommand() 83/8 of %d bytes\n", int32_t(p.size));
        KPlayerBase* main = GuildSkillOwner(p);
        if (!main) return 0;
        const uint32_t id = p.U32(8);
        if (id > 0xFFFF) return GuildSkillDrop(u"ProcessGuildSkillCommand() 83/8 skill id %d out of range\n", int32_t(id));
        const uint8_t level = p.U8(12), op = p.U8(13);
        if (op == 0 || op == 1) {
            if (main->GuildState().m_vecPersonalGuildSkill.Count() >= kGuildSkillListMax)
                GuildSkillDrop(u"ProcessGuildSkillCommand() 83/8 past %d personal guild skills (%d held)\n",
                               kGuildSkillListMax, main->GuildState().m_vecPersonalGuildSkill.Count());
            main->AddAndUpdateNewGuildSkill(uint16_t(id), level);
        } else if (op == 2) {
            main->DeleteGuildSkill(uint16_t(id));
        } else {
            return GuildSkillDrop(u"ProcessGuildSkillCommand() 83/8 operation %d\n", op);
        }
        return 0;
    }
    default: return 0;  // the other sub commands carry nothing for the client
    }
    K_GUARD_END(u"GameClientBridge::ProcessGuildSkillCommand")
}
GAME_MESSAGE_HANDLER(eMainFuncType_GuildSkill, GameClientBridge, ProcessGuildSkillCommand);
