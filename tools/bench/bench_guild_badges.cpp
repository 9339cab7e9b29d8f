// A player's guild data (26/14) for 200 players in view, each of a guild
// whose badge is cached: the guild manager reads the message, the player
// takes its guild identity and the cached badge goes onto its cape, against
// reading the same 200 records with the bounded reader alone.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "BenchRatio.h"
#include "base/GuildPlayerHooks.h"
#include "core/KObject.h"
#include "guild/GuildManager.h"
#include "guild/GuildMessages.h"
#include "guild/PlayerGuildState.h"
#include "pawn/KPlayerBase.h"

namespace {

// Players are dealt over the guilds by i % kGuildBenchGuilds, so ten players share each cached
// badge: players 0, 20, 40 and so on all carry guild id 0x1000.
constexpr int32_t kGuildBenchPlayers = 200;
constexpr int32_t kGuildBenchGuilds = 20;

struct GuildBenchWorld {
    std::vector<std::unique_ptr<KPlayerBase>> players;
    std::vector<std::vector<uint8_t>> messages;
    CGuildManager* guild = nullptr;

    GuildBenchWorld() {
        KObject::SystemStaticInit();
        guild = CGuildManager::Instance();
        // The buffer has 20 bytes ahead of the image, and only the part from byte 20 on is turned
        // into the texture.
        std::vector<uint8_t> badge(20 + CGuildManager::kBadgeImageBytes, 7);
        for (int32_t g = 0; g < kGuildBenchGuilds; ++g) {
            // The cache holds every guild's badge (version 3): no request.
            auto entry = std::make_unique<SGuildIcon>();
            // This has to stay equal to the version byte written into each message below, as the
            // run is meant to measure badges found in the cache.
            entry->wVersion = 3;
            entry->pTexture = CGuildManager::MakeBadgeTexture(badge.data() + 20, CGuildManager::kBadgeImageBytes);
            guild->m_mapGuildIcon[uint64_t(0x1000 + g)] = std::move(entry);
        }
        for (int32_t i = 0; i < kGuildBenchPlayers; ++i) {
            players.push_back(std::make_unique<KPlayerBase>());
            // Bytes not set below stay zero. That matters for the version, which the reference
            // reads as 16 bits: one byte of 3 followed by a zero gives 3 in little-endian order.
            std::vector<uint8_t> p(GuildWire::kPgdBytes, 0);
            p[GuildWire::kPgdState] = GuildWire::kInGuildState;
            p[GuildWire::kPgdVersion] = 3;
            p[GuildWire::kPgdLevel] = 3;
            // Ids start at 1 because Find treats 0 as no player; the message at index 0 names id
            // 1, which is players[0].
            StoreLe64(p.data() + GuildWire::kPgdPlayer, uint64_t(i + 1));
            StoreLe64(p.data() + GuildWire::kPgdGuild, uint64_t(0x1000 + i % kGuildBenchGuilds));
            const char16_t name[] = u"Guild of the bench";
            for (size_t c = 0; name[c]; ++c) StoreLe16(p.data() + GuildWire::kPgdName + 2 * c, name[c]);
            messages.push_back(std::move(p));
        }
        // The players in view, found by their object id (the bridge's
        // registry stands behind these hooks in the game).
        s_pWorld = this;
        // The hooks capture nothing and reach the world through s_pWorld, so that pointer is set
        // before they can run. An id outside the table returns false and leaves both output flags
        // untouched.
        SGuildPlayerHooks::s_pfnPlayerGuildData = [](const uint8_t* payload, size_t size, bool& isMain, bool& inGuild) {
            KPlayerBase* player = s_pWorld->Find(LoadLe64(payload + GuildWire::kPgdPlayer));
            if (!player) return false;
            player->S2CUpdateGuildName(payload, size);
            isMain = false;
            // Read after S2CUpdateGuildName, so the flag reports the player's state with this
            // payload already applied.
            inGuild = player->GuildState().m_bInGuild != 0;
            return true;
        };
        SGuildPlayerHooks::s_pfnSetCapeIcon = [](uint64_t id, const SGuildIcon* icon) {
            KPlayerBase* player = s_pWorld->Find(id);
            if (player) player->SetGuildCapeIcon(icon);
            return player != nullptr;
        };
    }
    KPlayerBase* Find(uint64_t id) const {
        // The lower bound is tested before the subtraction, so id 0 can't wrap to a huge index.
        // With 200 players, id 200 gives the last one and id 201 gives null.
        return id >= 1 && id <= uint64_t(players.size()) ? players[size_t(id - 1)].get() : nullptr;
    }
    static inline GuildBenchWorld* s_pWorld = nullptr;
};

GuildBenchWorld& World() {
    // Built on the first call and shared by both benchmarks. Each calls World() ahead of its loop,
    // so the set-up is not timed.
    static GuildBenchWorld world;
    return world;
}

void Engine_GuildData200Cached(benchmark::State& state) {
    GuildBenchWorld& world = World();
    for (auto _ : state) {
        for (const std::vector<uint8_t>& m : world.messages) {
            // A new reader for each message starts at the first byte again, which lets the same
            // 200 buffers serve every iteration.
            CMessageReader reader(m.data(), m.size());
            benchmark::DoNotOptimize(world.guild->ProcRecvGuildCommand(14, reader));
        }
    }
    state.SetItemsProcessed(state.iterations() * kGuildBenchPlayers);
}
BENCHMARK(Engine_GuildData200Cached);

void Reference_ReadGuildData200(benchmark::State& state) {
    GuildBenchWorld& world = World();
    uint64_t sink = 0;
    for (auto _ : state) {
        for (const std::vector<uint8_t>& m : world.messages) {
            const GuildWire::SGuildPayload p{m.data(), m.size()};
            // Each field is added to the sum so that the compiler can't drop its read; the name
            // counts through its length, which needs the text to be read first.
            sink += p.U8(GuildWire::kPgdState) + p.U16(GuildWire::kPgdVersion) + p.U8(GuildWire::kPgdLevel) +
                    p.U64(GuildWire::kPgdPlayer) + p.U64(GuildWire::kPgdGuild);
            sink += uint64_t(p.Text(GuildWire::kPgdName, GuildWire::kNameUnits).Length());
        }
        benchmark::DoNotOptimize(sink);
    }
    state.SetItemsProcessed(state.iterations() * kGuildBenchPlayers);
}
BENCHMARK(Reference_ReadGuildData200);

}  // namespace

int main(int argc, char** argv) {
    return KBenchRatioMain(argc, argv, {{"Engine_GuildData200Cached", "Reference_ReadGuildData200", 0}});
}
