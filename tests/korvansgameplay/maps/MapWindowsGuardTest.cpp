// A fault inside a map window's operation leaves that operation's name in
// the exception history on its way out (the minimap, the zone map, the raid
// map, the world map and the equipment damage icons).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ExceptionHistoryCases.h"
#include "GameTestFixture.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "base/MapWindowHooks.h"
#include "base/SysFunctionManager.h"
#include "core/KException.h"
#include "maps/KEquipDamageIconSet.h"
#include "maps/KOrvanLargeMapDlg.h"
#include "maps/KOrvanMapDlg.h"
#include "maps/KOrvanRaidMapDlg.h"
#include "maps/KOrvanWorldMapDlg.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"
#include "world/MapManager.h"

namespace {

// Sets up a fresh map manager and one window layout before a test creates any map window, and
// resets the exception history afterwards so that names recorded here do not reach the next test.
class MapWindowsGuardTest : public GameTestFixture {
protected:
    MapWindowsGuardTest() {
        Singletons().Fresh<CMapManager>();
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
    }
    ~MapWindowsGuardTest() noexcept override { ResetExceptionHistory(); }
    // Null when the manager makes no dialog for the name or one of another class, so callers check
    // the result before use.
    template <class Window>
    Window* Make(const char16_t* name) {
        return dynamic_cast<Window*>(UI().Manager()->CreateKDialog(name, 0, 0, 200, 200, 2, 0, 1));
    }
};

// The throw comes from the redraw that the tested setter triggers, not from the setter's own code.
struct SThrowingIcons : KEquipDamageIconSet {
    int OnDirtyNotify() override { throw u"redraw failed"; }
};
struct SThrowingRaid : KOrvanRaidMapDlg {
    int OnDirtyNotify() override { throw u"redraw failed"; }
};

TEST_F(MapWindowsGuardTest, AThrowingOperationIsRecordedInTheExceptionHistory) {
    Switches().Set(FO_ENABLEBRANCHBTN, 1);
    Switches().Set(FO_ENABLEINSTANCELARGEMAP, 1);
    // Both hooks already throw while the windows below are being made, so creating a window must
    // not let such a throw escape. Each scope puts its hook back when the test ends.
    ValueScope<int (*)(SMapWindowHooks::SMainPlayer&)> player{
        SMapWindowHooks::s_pfnMainPlayer, [](SMapWindowHooks::SMainPlayer&) -> int { throw u"no player"; }};
    ValueScope<void (*)(int32_t, int32_t)> visited{
        SMapWindowHooks::s_pfnSetGameFunctionFlag, [](int32_t, int32_t) { throw u"no flags"; }};
    auto* minimap = Make<KOrvanMapDlg>(u"KOrvanMapDlg");
    auto* zone = Make<KOrvanLargeMapDlg>(u"KOrvanLargeMapDlg");
    auto* world = Make<KOrvanWorldMapDlg>(u"KOrvanWorldMapDlg");
    ASSERT_TRUE(minimap && zone && world);
    // Built directly, since the manager would create the plain classes without the throwing
    // override.
    SThrowingIcons icons;
    SThrowingRaid raid;
    // Each row pairs a call with the name expected in the history. That is the outer operation:
    // SetExpand(0) fails inside OnDirtyNotify, yet the entry must read
    // KOrvanRaidMapDlg::SetExpand.
    ExpectEachOperationRecorded({
        {u"KOrvanMapDlg::OnChangeBranch", [&] { minimap->OnChangeBranch(); }},
        {u"KOrvanLargeMapDlg::ShowBoss", [&] { zone->ShowBoss(7); }},
        {u"KOrvanRaidMapDlg::SetExpand", [&] { raid.SetExpand(0); }},
        {u"KOrvanWorldMapDlg::SetVisited", [&] { world->SetVisited(20001); }},
        {u"KOrvanWorldMapDlg::PathRunEndCallBack", [&] {
             // Static, so the registered pointer stays valid after this lambda returns.
             static int s_nArgument = 0;
             world->SetPathRunEndCallBack(&s_nArgument, [](void*) { throw u"warp failed"; });
             world->PathRunEndCallBack();
         }},
        {u"KEquipDamageIconSet::SetEquipIconState", [&] { icons.SetEquipIconState(4, 1); }},
    });
}

}  // namespace
