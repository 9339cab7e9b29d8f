// A frame of the shown socket punch window (801) that rebuilds its cache
// (the six socket pictures, the success rate and cost, the texts, then the
// cached picture) against a frame drawn from the cache, in one run, on the
// renderer over the null graphics device.
//
// The window is built from a layout with all its children (42, the sample
// form); a level-21 weapon with two sockets (one holding a stone) out of a
// limit of five, a grade-1 tool and a lucky stone lie in it, and the success
// rate is shown, so every picture and text has something to show.
// Run with SDL_VIDEODRIVER=offscreen where there is no display.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchNullScreen.h"
#include "BenchRatio.h"
#include "base/SysFunctionManager.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KObject.h"
#include "core/LogManager.h"
#include "items/ItemMountManager.h"
#include "items/KOrvanItemMountDlg.h"
#include "items/CompItemData.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "base/ItemRecords.h"
#include "pawn/KPlayerBase.h"
#include "scene/KViewport.h"
#include "ui/KItemPicture.h"
#include "ui/KLayoutReader.h"
#include "ui/KWindowManager.h"

#include <tinyxml.h>

namespace {

constexpr int32_t kPunchBenchW = 800, kPunchBenchH = 600;
// These ids are also indices into the item tables, which the world sizes to 100 entries.
constexpr uint32_t kPunchBenchWeapon = 10, kPunchBenchTool = 20, kPunchBenchLucky = 21, kPunchBenchStone = 22;

// The children carry no name or id, so only their kind and order tell them apart; inserting or
// moving one shifts all that follow. The 42 count only direct children: each of the three
// KOrvanAutoPutItem entries has five more nested in it.
std::string PunchBenchLayout() {
    std::string t = R"(<Layout><Dialog Class="KOrvanItemPunchHoleDlg" X="100" Y="40" Width="260" Height="440">)";
    t += R"(<Child Kind="KLabel" X="20" Y="36" Width="200" Height="16"/><Child Kind="KWindowBase" X="212" Y="384" Width="12" Height="12"/>)";
    t += R"(<Child Kind="KOrvanTriggerTipWindow" X="114" Y="230" Width="32" Height="32"/>)"
         R"(<Child Kind="KOrvanTriggerTipWindow" X="188" Y="230" Width="32" Height="32"/>)";
    t += R"(<Child Kind="KButton" X="20" Y="404" Width="40" Height="24" Title="?"/>)"
         R"(<Child Kind="KOKButton" X="80" Y="404" Width="85" Height="24" Title="Agree"/>)"
         R"(<Child Kind="KCancelButton" X="236" Y="6" Width="20" Height="20"/>)";
    for (int k = 0; k < 10; ++k) t += R"(<Child Kind="KTextButton" X="20" Y="60" Width="180" Height="20" Hidden="1"/>)";
    t += R"(<Child Kind="KScrollBar" X="240" Y="60" Width="15" Height="200" Hidden="1"/>)";
    t += R"(<Child Kind="KItemPicture" X="40" Y="230" Width="32" Height="32"/>)";
    for (int k = 0; k < 4; ++k) t += R"(<Child Kind="KWindowBase" X="0" Y="0" Width="8" Height="8" Hidden="1"/>)";
    t += R"(<Child Kind="KItemPicture" X="114" Y="100" Width="32" Height="32"/>)"
         R"(<Child Kind="KItemPicture" X="114" Y="230" Width="32" Height="32"/>)"
         R"(<Child Kind="KItemPicture" X="188" Y="230" Width="32" Height="32"/>)";
    t += R"(<Child Kind="KWindowBase" X="0" Y="0" Width="8" Height="8"/>)"
         R"(<Child Kind="KTimeBar" X="30" Y="326" Width="200" Height="8" Hidden="1"/>)"
         R"(<Child Kind="KWindowBase" X="0" Y="0" Width="42" Height="34" Hidden="1" CutPicSet="UIEM01.002"/>)";
    // Six socket pictures in a row, 36 apart: the first starts at 24, the last at 204 and ends at
    // 236, inside the dialog's width of 260.
    for (int k = 0; k < 6; ++k)
        t += R"(<Child Kind="KItemPicture" X=")" + std::to_string(24 + 36 * k) + R"(" Y="160" Width="32" Height="32"/>)";
    for (int k = 0; k < 3; ++k)
        t += R"(<Child Kind="KOrvanAutoPutItem" X="20" Y="178" Width="200" Height="60" Hidden="1">)"
             R"(<Child Kind="KWindowBase" X="0" Y="0" Width="40" Height="12"/><Child Kind="KWindowBase" X="100" Y="20" Width="36" Height="36"/>)"
             R"(<Child Kind="KItemPicture" X="4" Y="20" Width="32" Height="32"/><Child Kind="KCheckBox" X="40" Y="30" Width="16" Height="16"/>)"
             R"(<Child Kind="KWindowBase" X="4" Y="20" Width="32" Height="32"/></Child>)";
    for (int k = 0; k < 4; ++k) t += R"(<Child Kind="KLabel" X="0" Y="0" Width="180" Height="16"/>)";
    return t + "</Dialog></Layout>";
}

// Stores a record in the slot of its id, so the item table must have been resized before. Classes
// above 116 stack to 99 and the others to 1: the weapon, class 0, stays single, while the tool,
// class 513, can lie in the bag as a pile of 7.
SITEMATTR& PunchBenchItem(uint32_t id, uint16_t itemClass, std::vector<int32_t> arguments, uint8_t minLev = 1) {
    auto attr = std::make_unique<SITEMATTR>();
    attr->unItemID = id;
    attr->wClassify = itemClass;
    attr->byFunction = 2;
    attr->byMaxStack = itemClass > 116 ? 99 : 1;
    attr->byMinLev = minLev;
    attr->strIconName = KBasicString(u"ICON.R0");
    attr->strItemName = KBasicString(u"Piece");
    attr->pnArgument = std::move(arguments);
    // Taken before the move, which leaves attr empty. The record itself stays where it is on the
    // heap, so the reference remains valid.
    SITEMATTR& out = *attr;
    CItemManager::Instance()->m_arrpItemAttr[id] = std::move(attr);
    return out;
}

// The constructor returns early at the first step that fails and leaves ready false, which the
// benchmark checks before it draws. The destructor runs in that case too, so it must cope with a
// half-built world.
struct PunchBenchWorld : BenchNullScreen {
    PunchBenchWorld() {
        CLogManager::Instance()->SetLogLevel(LOG_OFF);
        KObject::SystemStaticInit();
        CClassPropertiesRiri::Instance()->Init();
        if (!OpenScreen(u"bench_punch_window", kPunchBenchW, kPunchBenchH)) return;
        viewport.SetWindowRecord(record);
        SetActiveViewport(&viewport);
        // Switches the success rate on; the check for ready below depends on it, since it wants a
        // rate text that is not empty.
        options.SetValue(FO_ENABLESHOWSUCCESSRATE, 1);
        CSysFunctionManager::Instance()->m_pFunctionOption = &options;
        CItemManager* items = CItemManager::Instance();
        items->m_arrpItemAttr.resize(100);
        items->m_arrpEquipmentAttr.resize(100);
        items->m_arrpMountStoneData.resize(100);
        PunchBenchItem(kPunchBenchWeapon, 0, {}, 21);
        auto equip = std::make_unique<SEQUIPMENTATTR>();
        equip->unItemID = kPunchBenchWeapon;
        // With a limit of five, the window has to show its fifth socket picture although the
        // weapon has only two sockets. The check for ready looks at exactly that picture.
        equip->nMaxHole = 5;
        equip->byEquipRank = 1;
        items->m_arrpEquipmentAttr[kPunchBenchWeapon] = std::move(equip);
        PunchBenchItem(kPunchBenchTool, 513, {1});
        PunchBenchItem(kPunchBenchLucky, 500, {150, 1});
        PunchBenchItem(kPunchBenchStone, 508, {1});
        auto stone = std::make_unique<SMOUNTSTONEDATA>();
        stone->unItemID = kPunchBenchStone;
        stone->nEquipKind = 1;
        items->m_arrpMountStoneData[kPunchBenchStone] = std::move(stone);
        KWindowManager* windows = KWindowManager::Instance();
        windows->Init();
        SLayoutRecord layout;
        layout.abyGroupSize[3] = 24;
        windows->SetDlgSize(1, &layout);

        player.m_bDestroyed = 0;
        player.m_bMainPlayer = 1;
        player.InitItem();
        // More than a 32-bit signed integer can hold (2147483647), hence the LL suffix.
        player.m_nGold = 3000000000LL;
        CItemAreaMain& area = *player.GetItemAreaMain();
        area.SetMaxArea(140);
        area.SetLoadedPageData(0);
        // The bag positions 0, 1 and 2 used here come back in the slots given to the window below;
        // both places must change together.
        area.PutItem(0, kPunchBenchWeapon, 1);
        area.PutItem(1, kPunchBenchTool, 7);
        area.PutItem(2, kPunchBenchLucky, 1);
        CCompItemData* weapon = nullptr;
        area.GetItemByIdx(0, weapon);
        if (!weapon) return;
        // One entry per socket: the first holds the stone's id, 22, and the second, 0xFFFE, stands
        // for the socket without a stone.
        weapon->pvecwMountStone = new KVector<uint16_t>;
        weapon->pvecwMountStone->PushBack(uint16_t(kPunchBenchStone));
        weapon->pvecwMountStone->PushBack(0xFFFE);
        KPlayerBase::s_pMainPlayer = &player;

        TiXmlDocument document;
        const std::string text = PunchBenchLayout();
        if (!LayoutParseText(document, text.c_str(), u"bench layout") || !document.RootElement()) return;
        // The element belongs to the document, so the document must stay alive until
        // XMLSetProperties has read it.
        TiXmlElement* element = document.RootElement()->FirstChildElement("Dialog");
        // The position and size given here are only provisional; the layout element applied next
        // carries the real ones, 260 by 440 at (100, 40). A null result stays null through the
        // cast and is caught below.
        punch = static_cast<KOrvanItemPunchHoleDlg*>(windows->CreateKDialog(u"KOrvanItemPunchHoleDlg", 0, 0, 8, 8, 2, 1, 0));
        if (!punch || !element) return;
        punch->XMLSetProperties(element);
        punch->InitWindow();
        punch->ShowWindow(18, 0);
        // Each slot pairs a bag position with the item id expected there. They are set directly on
        // the shown window, and RefreshAll afterwards brings the pictures and texts in line with
        // them.
        punch->m_oOriginEquip = SItemOpSlot{0, kPunchBenchWeapon};
        punch->m_oPunchHoleTool = SItemOpSlot{1, kPunchBenchTool};
        punch->m_oLuckyStone = SItemOpSlot{2, kPunchBenchLucky};
        punch->RefreshAll();
        // A window that is hidden, lacks the fifth socket or shows no rate would draw less than
        // intended and give a figure that is too good, so such a world does not count as ready.
        ready = !punch->IsHidden() && punch->m_apSocketPic[4] && !punch->m_apSocketPic[4]->IsHidden() &&
                punch->m_strRate.Length() > 0;
    }
    // The main player, the options and the viewport are members that global pointers refer to, so
    // those pointers are cleared before the members go. The windows are destroyed while the screen
    // is still open. The item manager is left for main to destroy, as the next world fills it
    // again.
    ~PunchBenchWorld() {
        KPlayerBase::s_pMainPlayer = nullptr;
        KWindowManager::Destroy();
        CSysFunctionManager::Instance()->m_pFunctionOption = nullptr;
        SetActiveViewport(nullptr);
        CloseScreen();
        player.m_bDestroyed = 1;
        KObject::SystemStaticDestroy();
        CClassPropertiesRiri::Destroy();
    }
    // Both cases draw the same window; a rebuild only adds the three calls before it.
    void Frame(bool rebuild) {
        BeginFrame(KColor(255, 30, 40, 60));
        if (rebuild) {
            // Sockets and texts are brought up to date first, and the notification comes last, so
            // the redraw of the cached picture in RenderWindow uses the new values.
            punch->UpdateEquipHole();
            punch->UpdateRenderString();
            punch->OnDirtyNotify();
        }
        punch->RenderWindow(KPoint{0, 0}, 0);
        EndFrame();
    }

    KViewport viewport;
    // Kept as a member because the function option manager holds a pointer to it for as long as
    // the world lives.
    CFunctionOption options{};
    KPlayerBase player;
    KOrvanItemPunchHoleDlg* punch = nullptr;
    bool ready = false;
};

// Each call builds a world of its own, outside the timed loop, so neither case inherits a cache
// from the other.
void BM_PunchWindowFrame(benchmark::State& state, bool rebuild) {
    auto world = std::make_unique<PunchBenchWorld>();
    if (!world->ready) {
        state.SkipWithError("no null device or the punch window did not take its items");
        return;
    }
    world->Frame(rebuild);  // the first frame builds the cache
    for (auto _ : state) world->Frame(rebuild);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_PunchWindowFrame, Cached, false);
BENCHMARK_CAPTURE(BM_PunchWindowFrame, Rebuilt, true);

}  // namespace

int main(int argc, char** argv) {
    // The part after the slash is the case name that BENCHMARK_CAPTURE appends; renaming a case
    // there means changing it here too.
    const int rc = KBenchRatioMain(argc, argv, {{"BM_PunchWindowFrame/Cached", "BM_PunchWindowFrame/Rebuilt", 0.0}});
    // Comes after all benchmarks, when no world that uses the item records is left. The check
    // avoids creating the manager in a run that never needed it.
    if (CItemManager::Exists()) CItemManager::Instance()->Destroy();
    return rc;
}
