// A whole guild-storage load beside decoding it, measured in the same run:
// a 44/19 of kind 64 through CGuildManager::S2CRecvItemCmd_Storage (decode,
// empty the area, simulate, apply, the 16 block sums, the storage window's
// refresh with its four floor windows) against CGuildManager::
// ReadStorageTransaction on the same bytes alone.
//
// The storage has 320 slots, but the message counts its entries in one
// byte: a single 44/19 carries at most 255, so that is what is measured
// (a full 320-slot storage arrives as two messages).
// Run with SDL_VIDEODRIVER=offscreen where there is no display.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "BenchItems.h"
#include "BenchNullScreen.h"
#include "BenchRatio.h"
#include "MessageReader.h"
#include "MessageWriter.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KObject.h"
#include "core/LogManager.h"
#include "guild/GuildManager.h"
#include "guild/GuildStorage.h"
#include "guild/KOrvanGuildStorageSubDlg.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "guild/KOrvanGuildStorageMainDlg.h"
#include "items/RentManager.h"
#include "scene/KViewport.h"
#include "ui/KLayoutReader.h"
#include "ui/KWindowManager.h"

namespace {

// The most entries one 44/19 can count (a u8).
constexpr int kGuildLoadEntries = 255;
// Entries cycle through ids 1 to 40, so item ids repeat across the slots: entry 0 and entry 40
// both carry id 1.
constexpr int kGuildLoadItemIds = 40;
constexpr int32_t kGuildBenchW = 1280, kGuildBenchH = 1024;

// Builds the layout text that GuildBenchDialog parses for the main window. Its 80 item pictures
// make one page of the storage, 320 slots over 4 pages, and the page buttons carry Param 0 to 3,
// counted from zero.
std::string GuildBenchMainLayout() {
    std::string text = R"(<Layout><Dialog Class="KOrvanGuildStorageMainDlg" X="0" Y="0" Width="480" Height="490">)";
    text += R"(<Child Kind="KButton" X="452" Y="6" Width="20" Height="20"/>)";
    for (int p = 0; p < 4; ++p)
        text += R"(<Child Kind="KGuildStorageSwitchButton2" X="0" Y="0" Width="80" Height="21" SubCmd="StoragePageBtn" Param=")" +
                std::to_string(p) + R"("/>)";
    for (int i = 0; i < 4; ++i) text += R"(<Child Kind="KButton" X="10" Y="10" Width="58" Height="24"/>)";
    for (int i = 0; i < 80; ++i) text += R"(<Child Kind="KItemPicture" X="0" Y="0" Width="32" Height="32"/>)";
    for (int i = 0; i < 7; ++i) text += R"(<Child Kind="KWindowBase" X="0" Y="0" Width="64" Height="64" Hidden="1"/>)";
    return text + "</Dialog></Layout>";
}

// The class name counts floors from 1 and SubID counts them from 0: floor 2 gives
// KOrvanGuildStorageSubDlg3 with SubID 2. The constructor below forms the same class name when it
// creates the dialog, so both places must change together.
std::string GuildBenchFloorLayout(int floor) {
    std::string text = "<Layout><Dialog Class=\"KOrvanGuildStorageSubDlg" + std::to_string(floor + 1) + "\" SubID=\"" +
                       std::to_string(floor) + "\" X=\"500\" Y=\"0\" Width=\"480\" Height=\"420\">";
    text += R"(<Child Kind="KButton" X="0" Y="0" Width="20" Height="20"/>)";
    text += R"(<Child Kind="KTabButton" X="0" Y="0" Width="80" Height="21"/>)";
    text += R"(<Child Kind="KButton" X="300" Y="12" Width="58" Height="24"/>)";
    text += R"(<Child Kind="KButton" X="364" Y="12" Width="58" Height="24"/>)";
    for (int i = 0; i < 80; ++i) text += R"(<Child Kind="KItemPicture" X="0" Y="0" Width="32" Height="32"/>)";
    for (int i = 0; i < 4; ++i) text += R"(<Child Kind="KWindowBase" X="0" Y="0" Width="64" Height="64" Hidden="1"/>)";
    return text + "</Dialog></Layout>";
}

// Makes one dialog from layout text. Returns null if the text does not parse, has no root or no
// Dialog element, or the dialog cannot be created. The 8 by 8 size is a placeholder for creation;
// the layout's properties are applied next and InitWindow runs after them. The element belongs to
// the local document and dies with it on return.
KDialogBase* GuildBenchDialog(KWindowManager* windows, const std::string& text, const char16_t* className) {
    TiXmlDocument document;
    if (!LayoutParseText(document, text.c_str(), u"bench layout") || !document.RootElement()) return nullptr;
    TiXmlElement* element = document.RootElement()->FirstChildElement("Dialog");
    KDialogBase* dialog = windows->CreateKDialog(className, 0, 0, 8, 8, 2, 1, 0);
    if (!dialog || !element) return nullptr;
    dialog->XMLSetProperties(element);
    dialog->InitWindow();
    return dialog;
}

// The guild manager's storage, its window on floor 0 and floors 1-3 pulled
// out, and the 44/19 that fills 255 slots with stacks of 40 item ids.
struct GuildLoadWorld : BenchNullScreen {
    // Each early return leaves ready false, which the benchmarks test before they touch anything
    // else. The screen and the active viewport come before the window manager, and the storage
    // area exists before any storage window is made.
    GuildLoadWorld() {
        KObject::SystemStaticInit();
        CClassPropertiesRiri::Instance()->Init();
        CLogManager::Instance()->SetLogLevel(LOG_OFF);
        if (!OpenScreen(u"bench_guild_storage", kGuildBenchW, kGuildBenchH)) return;
        viewport.SetWindowRecord(record);
        SetActiveViewport(&viewport);
        SetUpStackableBenchItems(kGuildLoadItemIds);
        KWindowManager* windows = KWindowManager::Instance();
        windows->Init();
        SLayoutRecord layout;
        const uint8_t groups[10] = {7, 32, 18, 52, 42, 12, 37, 17, 40, 0};
        for (int g = 0; g < 10; ++g) layout.abyGroupSize[g] = groups[g];
        windows->SetDlgSize(1, &layout);
        guild = CGuildManager::Instance();
        // The unique_ptr owns the area and the raw pointer beside it refers to the same object, so
        // the two must be set and cleared together.
        guild->m_upGuildStorageArea = std::make_unique<CItemAreaMain>(GuildStorage::kSlots, GuildStorage::kPageSlots);
        guild->m_pGuildStorageArea = guild->m_upGuildStorageArea.get();
        CRentManager::Instance()->SetNowPassedMinute(100 * 60);
        for (int p = 0; p < GuildStorage::kPages; ++p) guild->m_vecGuildRentService.push_back({uint16_t(p), 0, 1000});

        main = static_cast<KOrvanGuildStorageMainDlg*>(
            GuildBenchDialog(windows, GuildBenchMainLayout(), u"KOrvanGuildStorageMainDlg"));
        // The last character of the class name is '1' plus the floor, so floor 0 creates
        // KOrvanGuildStorageSubDlg1. A failed creation stays null here and is tested further down.
        for (int f = 0; f < GuildStorage::kPages; ++f)
            floors[f] = static_cast<KOrvanGuildStorageSubDlgBase*>(
                GuildBenchDialog(windows, GuildBenchFloorLayout(f), (u"KOrvanGuildStorageSubDlg" + std::u16string(1, char16_t(u'1' + f))).c_str()));
        if (!main) return;
        windows->ShowDialog(18, KOrvanGuildStorageMainDlg::kKind, 0);
        // Starts at 1 because the main window itself shows floor 0. A missing floor window ends
        // the setup with ready still false.
        for (int f = 1; f < GuildStorage::kPages; ++f) {
            if (!floors[f]) return;
            main->SetInsidePage(f, 0);
            floors[f]->ShowWindow(0x12, 0);
        }

        CItemAreaMain& area = *guild->m_pGuildStorageArea;
        // Slot i gets id 1 + i % 40 and count 1 + i % 50. Slot 50 holds one piece of id 11, and
        // the last slot, 254, holds five of id 15. The count is set both in the command and in the
        // item itself.
        std::vector<SItemTransCmd> list;
        for (int i = 0; i < kGuildLoadEntries; ++i) {
            SItemTransCmd c;
            c.nIndex = i;
            c.nCount = 1 + i % 50;
            c.sItem.SetItemID(uint32_t(1 + i % kGuildLoadItemIds));
            c.sItem.SetCount(uint8_t(c.nCount));
            list.push_back(c);
        }
        // The sums the load gives, from one load.
        std::vector<SItemTransCmd> once = list;
        // The work is done on a copy, so the list written to the message below stays as built. The
        // simulate pass comes before the one that sets the slots.
        area.SimSetAllItem_FULL(once, ESST_SIM);
        area.SimSetAllItem_FULL(once, ESST_SET);
        // The fields must be written in the order ReadStorageTransaction takes them. With 16 sums
        // the head is 64 + 1 + 1 + 2 + 1 = 69 bytes, and each entry adds 16 + 2 + 2 = 20, so 255
        // entries give 69 + 5100 = 5169 bytes.
        CMessageWriter w;
        // The sums are taken while the area still holds the load, so this must stay ahead of
        // EraseAll.
        for (int j = 0; j < GuildStorage::kSums; ++j) w.WriteU32(area.GenerateCheckSum(j));
        w.WriteU8(GuildStorage::kFlagSlot);
        w.WriteU8(GuildStorage::kKindLoadAll);
        w.WriteU16(0);
        // 255 just fits this byte; 256 would be written as 0.
        w.WriteU8(uint8_t(kGuildLoadEntries));
        for (const SItemTransCmd& c : list) {
            w.WriteBytes(c.sItem.m_abyHead, 16);
            w.WriteU16(uint16_t(c.nIndex));
            w.WriteI16(int16_t(c.nCount));
        }
        payload.assign(w.Data(), w.Data() + w.Length());
        area.EraseAll();
        // A set floors[3] also shows that the loop above ran to its end, since it returns at the
        // first missing floor.
        ready = !main->IsHidden() && floors[3] && !floors[3]->IsHidden();
    }
    // The windows go before the storage area they show. The guild pointer is null when the screen
    // did not open, hence the test. The manager object is not destroyed here, so its raw pointer
    // is cleared before the area it refers to is freed.
    ~GuildLoadWorld() {
        KWindowManager::Destroy();
        if (guild) {
            guild->m_pGuildStorageArea = nullptr;
            guild->m_upGuildStorageArea.reset();
        }
        SetActiveViewport(nullptr);
        CloseScreen();
        KObject::SystemStaticDestroy();
        CClassPropertiesRiri::Destroy();
    }

    KViewport viewport;
    CGuildManager* guild = nullptr;
    KOrvanGuildStorageMainDlg* main = nullptr;
    KOrvanGuildStorageSubDlgBase* floors[GuildStorage::kPages] = {};
    std::vector<uint8_t> payload;
    bool ready = false;
};

// The world is built outside the timed loop, so only the message handling is measured.
void BM_GuildStorageLoad255(benchmark::State& state) {
    auto world = std::make_unique<GuildLoadWorld>();
    if (!world->ready) {
        state.SkipWithError("no null device or the storage windows did not show");
        return;
    }
    // Remembers the window's refresh count, so that a load which never reached the window is
    // reported as an error instead of as a fast result.
    const int32_t before = world->main->m_nStorageUpdates;
    for (auto _ : state) {
        // A new reader each time, so every pass starts at the first byte of the payload.
        CMessageReader message(world->payload.data(), world->payload.size());
        if (world->guild->S2CRecvItemCmd_Storage(message) != 0) {
            state.SkipWithError("transaction refused");
            // SkipWithError does not leave a range-for loop by itself, so the break is needed.
            break;
        }
    }
    if (world->main->m_nStorageUpdates == before) state.SkipWithError("the window was not refreshed");
    // Counts entries, not messages: 10 iterations report 2550 items.
    state.SetItemsProcessed(state.iterations() * kGuildLoadEntries);
}
BENCHMARK(BM_GuildStorageLoad255);

void BM_GuildStorageDecodeAlone255(benchmark::State& state) {
    auto world = std::make_unique<GuildLoadWorld>();
    if (!world->ready) {
        state.SkipWithError("no null device or the storage windows did not show");
        return;
    }
    // One transaction is reused for all passes, which keeps its allocation out of the timing.
    auto transaction = std::make_unique<SGuildStorageTransaction>();
    for (auto _ : state) {
        CMessageReader message(world->payload.data(), world->payload.size());
        if (world->guild->ReadStorageTransaction(message, *transaction) != 0) {
            state.SkipWithError("decode refused");
            break;
        }
        benchmark::DoNotOptimize(transaction->arrCmd.data());
    }
    state.SetItemsProcessed(state.iterations() * kGuildLoadEntries);
}
BENCHMARK(BM_GuildStorageDecodeAlone255);

}  // namespace

int main(int argc, char** argv) {
    // The names must match the registered benchmarks exactly.
    const int rc = KBenchRatioMain(argc, argv, {{"BM_GuildStorageLoad255", "BM_GuildStorageDecodeAlone255", 0.0}});
    // The item manager outlives both worlds and is torn down once, after the last benchmark. The
    // Exists test covers a run that ended before any items were set up. The result code is kept
    // first so that the cleanup cannot change it.
    if (CItemManager::Exists()) CItemManager::Instance()->Destroy();
    return rc;
}
