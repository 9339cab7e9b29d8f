// The chat core's two costs on every line: masking the forbidden words of a
// line, and naming the players around the speaker of a say line.
//
//   Engine_MaskLineOf20000Words  a 255-unit line masked with 20,000 chat words
//   Reference_FindEachWord       std::u16string::find of each word in the line
//   target 5x: one look-up per character, not one search per word
//
//   Engine_SayRecipientsOf500    the recipients among 500 players around
//   Reference_OctreeQuery        the octree's answer for the same box alone
//   target 0.5x: the filter and the 25 nearest cost at most the query again
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "BenchLevel.h"
#include "BenchRatio.h"
#include "chat/ChatManager.h"
#include "chat/IgnoreWordManager.h"
#include "pawn/KPlayerBase.h"
#include "scene/KLevel.h"
#include "scene/TerrainMaterialRiri.h"

namespace {

constexpr int kWords = 20000;
constexpr int kLineUnits = 255;
constexpr int kPlayers = 500;

struct MaskWorld {
    std::vector<std::u16string> words;
    std::u16string line;
    MaskWorld() {
        std::mt19937 random(7);
        std::uniform_int_distribution<int> letter(0, 25), length(3, 8);
        CIgnoreWordManager* filter = CIgnoreWordManager::Instance();
        filter->ClearWords();
        for (int i = 0; i < kWords; ++i) {
            std::u16string word;
            const int n = length(random);
            for (int k = 0; k < n; ++k) word += char16_t(u'A' + letter(random));
            words.push_back(word);
            filter->AddChatIgnoreWord(word);
        }
        // Ordinary lower-case prose with two of the words in it.
        for (int i = 0; int(line.size()) < kLineUnits; ++i) {
            line += i % 6 == 5 ? u' ' : char16_t(u'a' + letter(random));
            if (i == 40) line += u"xyzqwk";
        }
        line.resize(kLineUnits);
    }
};

MaskWorld& Mask() {
    static MaskWorld world;
    return world;
}

void Engine_MaskLineOf20000Words(benchmark::State& state) {
    MaskWorld& world = Mask();
    const KBasicString line{std::u16string_view(world.line)};
    KBasicString out;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CIgnoreWordManager::Instance()->ReplaceChatIgnoreWord(line, out));
        benchmark::DoNotOptimize(out.c_str());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Engine_MaskLineOf20000Words);

void Reference_FindEachWord(benchmark::State& state) {
    MaskWorld& world = Mask();
    std::u16string upper = world.line;
    for (char16_t& c : upper) c = IgnoreWordUpper(c);
    for (auto _ : state) {
        size_t found = 0;
        for (const std::u16string& word : world.words) found += upper.find(word) != std::u16string::npos;
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Reference_FindEachWord);

struct RangeWorld {
    KLevel* level = nullptr;
    KPlayerBase* main = nullptr;
    std::vector<KPlayerBase*> players;
    KOBB box;
    RangeWorld() {
        // A terrain 1,024 units a side, whose octree holds the whole crowd
        // (within 200 units of the origin): the query finds every player.
        level = BenchGrassLevel(u"CHAT", 1024, 1024);
        std::mt19937 random(11);
        std::uniform_real_distribution<float> around(-200.0f, 200.0f);
        auto make = [&](uint64_t id, const KVector3& at) {
            auto* player = new KPlayerBase;
            player->m_bDestroyed = 0;
            player->m_pLevel = level;
            player->m_Pos = at;
            player->m_nObjectID = int64_t(id);
            player->m_OBB.SetFromBox(at - KVector3{6.0f, 6.0f, 0.0f}, at + KVector3{6.0f, 6.0f, 20.0f});
            player->m_vWorldCenter = player->m_OBB.m_vWorldCenter;
            level->m_Octree.AddKActor(player);
            players.push_back(player);
            return player;
        };
        const KVector3 centre{0.0f, 0.0f, 0.0f};
        main = make(1, centre);
        for (int i = 1; i < kPlayers; ++i)
            make(uint64_t(0x2000000000000000ull + i), centre + KVector3{around(random), around(random), 0.0f});
        KPlayerBase::s_pMainPlayer = main;
        box.m_vBoxCenter = box.m_vLocalCenter = box.m_vWorldCenter = main->m_Pos;
        box.m_vExtent = KVector3{150.0f, 150.0f, 150.0f};
    }
};

RangeWorld& Range() {
    static RangeWorld world;
    return world;
}

void Engine_SayRecipientsOf500(benchmark::State& state) {
    Range();
    size_t recipients = 0;
    for (auto _ : state) {
        const std::vector<uint64_t> ids = CChatManager::RangeRecipients();
        recipients = ids.size();
        benchmark::DoNotOptimize(ids.data());
    }
    // The 25 nearest of the crowd: a setup that puts the crowd outside the
    // level's octree measures an empty query instead.
    if (recipients != 25) state.SkipWithError(("the say line reached " + std::to_string(recipients)).c_str());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Engine_SayRecipientsOf500);

void Reference_OctreeQuery(benchmark::State& state) {
    RangeWorld& world = Range();
    for (auto _ : state) {
        KVector<KActor*> found;
        world.level->m_Octree.GetActorByRegion(world.box, 2, 1, found);
        benchmark::DoNotOptimize(found.Count());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Reference_OctreeQuery);

}  // namespace

int main(int argc, char** argv) {
    return KBenchRatioMain(argc, argv, {{"Engine_MaskLineOf20000Words", "Reference_FindEachWord", 5.0},
                                        {"Engine_SayRecipientsOf500", "Reference_OctreeQuery", 0.5}});
}
