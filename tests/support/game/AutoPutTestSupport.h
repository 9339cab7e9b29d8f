#pragma once
// The backpack's stack split around a window that places items by itself:
// shown with ENABLEAUTOPUTIBITEM on, the window keeps the backpack from
// splitting a stack; hidden, it lets it split again; with the switch off
// splitting stays allowed throughout.
#include <gtest/gtest.h>

#include "GameScopes.h"
#include "base/SysFunctionManager.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "ui/KWindowBase.h"

inline void ExpectSplitStopsWhileAutoPutWindowIsOpen(FeatureSwitchScope& switches, KWindowBase& window,
                                                     KOrvanBackpackMainDlg& backpack) {
    for (int32_t autoPut : {0, 1}) {
        SCOPED_TRACE(autoPut);
        switches.Set(FO_ENABLEAUTOPUTIBITEM, autoPut);
        backpack.m_bCanCut = 1;
        window.ShowWindow(eShow_Show, 0);
        EXPECT_EQ(backpack.m_bCanCut, autoPut ? 0 : 1);
        window.ShowWindow(eShow_Hide, 0);
        EXPECT_EQ(backpack.m_bCanCut, 1);
    }
    switches.Set(FO_ENABLEAUTOPUTIBITEM, 0);
}
