// A talk reply from the wire to the filled talk window, beside a reference
// measured in the same run: KPlayerBase::S2CTalkResponse on a 56/5 of 768
// commands (kill lines of a known monster: the reply record, the check, the
// walk into the requirement view, the height), against copying the same
// 768 script commands into a reply record (reported only).
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchRatio.h"
#include "MessageReader.h"
#include "MessageWriter.h"
#include "base/NpcTalkResponse.h"
#include "base/SysFunctionManager.h"
#include "core/KObject.h"
#include "core/LogManager.h"
#include "missions/KMissionRequire.h"
#include "missions/KNPCTalkContent.h"
#include "missions/KOrvanNPCTalkDlg.h"
#include "missions/MissionManager.h"
#include "missions/MissionMessages.h"
#include "pawn/KPlayerBase.h"
#include "pawn/KPlayerController.h"
#include "world/NPCManager.h"
#include "ui/KWindowManager.h"
#include "core/ClassPropertiesRiri.h"

namespace {

// Taken from the reply record's own capacity, since the reference writes arrItem at indexes up to
// this count less one. The count also has to fit the 16-bit wCount of the reply head.
constexpr int kBenchCommands = SNpcTalkResponse::kMaxItems;
// The script is registered under this number and the reply head carries the same number, so both
// uses must stay equal.
constexpr int32_t kBenchScript = 10405;

// Builds what a reply needs on its way to the window: a main player with a controller, the NPC
// names, the script, the dialog with its child windows, and the encoded reply. The benchmarks
// share one instance and reset what a pass changes.
struct TalkBenchWorld {
    std::unique_ptr<KPlayerBase> player;
    // The function manager is given this object's address, so the options have to live as long as
    // the world does.
    CFunctionOption options{};
    KOrvanNPCTalkDlg* talk = nullptr;
    // The message is encoded once, in the constructor, so that writing it is not part of the
    // measured time.
    std::vector<uint8_t> reply;
    MissionScriptList script;
    TalkBenchWorld() {
        CLogManager::Instance()->SetLogLevel(LOG_OFF);
        KObject::SystemStaticInit();
        player = std::make_unique<KPlayerBase>();
        player->CreateUnfixDBData();
        player->SetPlayerLev(30);
        player->m_bMainPlayer = 1;
        // The player owns its controller and deletes it with itself.
        player->m_pController = new KPlayerController();
        KPlayerBase::s_pMainPlayer = player.get();
        // The new menu: the talk window always shows the mission page.
        options.SetValue(FO_ENABLENEWNPCMENU, 1);
        CSysFunctionManager::Instance()->m_pFunctionOption = &options;
        // The NPC table is indexed by id, so it is padded with null entries until the wanted slot
        // exists: 11 entries make index 10 valid, 31 make index 30 valid.
        CNPCManager* npcs = CNPCManager::Instance();
        while (npcs->m_vecNPCData.Count() <= 10) npcs->m_vecNPCData.PushBack(nullptr);
        // Id 10 is the first argument of the kill commands below, so the lines refer to a monster
        // that has a record and a name.
        auto* wolf = new SNPCData();
        wolf->wNpcID = 10;
        wolf->m_strName = KBasicString(u"Grey wolf");
        npcs->m_vecNPCData[10] = wolf;
        while (npcs->m_vecNPCData.Count() <= 30) npcs->m_vecNPCData.PushBack(nullptr);
        // Id 30 is the NPC that the reply head names as the speaker.
        auto* elder = new SNPCData();
        elder->wNpcID = 30;
        elder->m_strName = KBasicString(u"Elder");
        npcs->m_vecNPCData[30] = elder;
        // All 768 commands are alike, so the work per line does not vary. The reply refers to them
        // by position, and the reference copies them from the same list.
        for (int i = 0; i < kBenchCommands; ++i) {
            SMissionScriptCmd kill;
            kill.nFuncType1 = 207;
            kill.nArguCount = 2;
            kill.i64Argu[0] = 10;
            kill.i64Argu[1] = 3;
            script.PushBack(kill);
        }
        CMissionManager::Instance()->SetScript(1, kBenchScript, script);
        // Class properties and the window manager are initialised before the first dialog, because
        // the windows below are created by class name.
        CClassPropertiesRiri::Instance()->Init();
        KWindowManager* windows = KWindowManager::Instance();
        windows->Init();
        SLayoutRecord layout;
        layout.abyGroupSize[4] = 8;
        windows->SetDlgSize(1, &layout);
        // The cast is unchecked: the class name in the string has to be that of the pointer's
        // type.
        talk = static_cast<KOrvanNPCTalkDlg*>(windows->CreateKDialog(u"KOrvanNPCTalkDlg", 0, 0, 420, 480, 2, 1, 0));
        talk->AddClientWindow(u"KWindowBase", 0, 0, 420, 30, 0, 1);
        talk->AddClientWindow(u"KRichEditor", 27, 59, 360, 74, 0, 1);
        // The content window gets its own children: three editors, the requirement view, the
        // reward view, the scroll bar and a plain window. They are added before its InitWindow,
        // which in turn runs before the dialog's.
        KWindowBase* content = talk->AddClientWindow(u"KNPCTalkContent", 20, 52, 380, 370, 0, 0);
        for (int e = 0; e < 3; ++e) content->AddClientWindow(u"KRichEditor", 8, 0, 340, 16, 0, 1);
        content->AddClientWindow(u"KMissionRequire", 8, 0, 340, 0, 0, 1);
        content->AddClientWindow(u"KMissionReward", 8, 0, 340, 0, 0, 1);
        content->AddClientWindow(u"KScrollBar", 358, 0, 19, 370, 0, 1);
        content->AddClientWindow(u"KWindowBase", 0, 0, 350, 26, 0, 1);
        content->InitWindow();
        for (int b = 0; b < 5; ++b) talk->AddClientWindow(u"KButton", 40, 440, 50, 24, 0, 1);
        talk->InitWindow();
        // The static pointer is set once the dialog is complete, so code that finds the window
        // through it meets an initialised one.
        KOrvanNPCTalkDlg::s_pTalkDlg = talk;
        STalkReplyHead head;
        head.byMissionType = 12;
        // This count must match the number of indexes written after the head.
        head.wCount = uint16_t(kBenchCommands);
        head.wNpcID = 30;
        head.dwTalkCode = 1041;
        head.dwScriptID = uint32_t(kBenchScript);
        CMessageWriter w;
        head.Write(w);
        // The body is one 16-bit index per command, 0 to 767, or 1,536 bytes. Each index has to
        // lie inside the registered script, which holds 768 commands.
        for (int i = 0; i < kBenchCommands; ++i) w.WriteU16(uint16_t(i));
        // The bytes are copied out because the writer is local to the constructor.
        reply.assign(w.Data(), w.Data() + w.Length());
    }
};

TalkBenchWorld& BenchWorld() {
    static TalkBenchWorld world;
    return world;
}

void BM_TalkReplyToWindow(benchmark::State& state) {
    TalkBenchWorld& world = BenchWorld();
    for (auto _ : state) {
        // A new talk each time: the window shows the reply afresh.
        world.talk->m_bTalkOpen = 0;
        // The page and the talk code are put back along with the open flag, so a pass starts from
        // the same state whatever the previous reply left in the window. The reply's own code is
        // 1041, never the 0 set here.
        world.talk->m_nRequestPage = KOrvanNPCTalkDlg::kMissionPage;
        world.talk->m_dwTalkCode = 0;
        // Reading moves through the message, so a pass needs a new reader that starts at the first
        // byte; the encoded bytes are reused.
        CMessageReader message(world.reply.data(), world.reply.size());
        benchmark::DoNotOptimize(world.player->S2CTalkResponse(message));
        benchmark::DoNotOptimize(world.talk->m_pContent->GetRequire()->m_vecLine.Count());
    }
    state.SetItemsProcessed(state.iterations() * kBenchCommands);
}
BENCHMARK(BM_TalkReplyToWindow)->Unit(benchmark::kMicrosecond);

// The reference allocates a new record in each pass as well, and make_unique initialises it before
// the copy, so both costs are part of its figure.
void BM_CopyTalkCommands(benchmark::State& state) {
    TalkBenchWorld& world = BenchWorld();
    for (auto _ : state) {
        auto record = std::make_unique<SNpcTalkResponse>();
        for (int i = 0; i < kBenchCommands; ++i) {
            const SMissionScriptCmd& cmd = world.script[i];
            // The index stays in range because the command count is the record's capacity. The
            // function type, 207, fits the 16-bit field.
            SNpcTalkItem& item = record->arrItem[size_t(i)];
            item.wItemType = uint16_t(cmd.nFuncType1);
            item.qwPARAM1 = uint64_t(cmd.i64Argu[0]);
            item.qwPARAM2 = uint64_t(cmd.i64Argu[1]);
        }
        benchmark::DoNotOptimize(record.get());
    }
    state.SetItemsProcessed(state.iterations() * kBenchCommands);
}
BENCHMARK(BM_CopyTalkCommands)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // A target of 0.0 sets no lower limit, so the ratio is reported without failing the run.
    return KBenchRatioMain(argc, argv, {{"BM_TalkReplyToWindow", "BM_CopyTalkCommands", 0.0}});
}
