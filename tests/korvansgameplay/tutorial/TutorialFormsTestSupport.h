#pragma once
// The tutorial's window forms over a scratch item table: a tutorial
// manager holding a tutorial player of the test's own (the main player
// stays null, as in the lessons), the game window manager and the layouts
// of the tutorial backpack, its page windows and the bars.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameScopes.h"
#include "GameTestFixture.h"
#include "WindowTestSupport.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "pawn/KPlayerBase.h"
#include "tutorial/TutorialManager.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"

class TutorialFormsPlayer : public KPlayerBase {
public:
    TutorialFormsPlayer() { m_bDestroyed = 0; }
    ~TutorialFormsPlayer() noexcept(false) override { m_bDestroyed = 1; }
};

// The backpack form's children in order: close, 8 tabs, 4 spare buttons,
// drop, sort, 20 icons, the forbidden board, help, the mall link.
inline std::string TutorialBackpackLayout(int32_t children = 38) {
    return BackpackWindowLayout("KOrvanTutorialBackpackMainDlg", "KTutorialAcceleratePicture", children);
}

// A page window of page p: close, page label, drop, sort, 20 icons.
inline std::string TutorialPageLayout(int32_t number, int32_t page, int32_t x) {
    std::string out = "<Layout><Dialog Class=\"KOrvanTutorialBackpackSubDlg" + std::to_string(number) + "\" X=\"" +
                      std::to_string(x) + "\" Y=\"400\" Width=\"230\" Height=\"230\" SubID=\"" + std::to_string(page) +
                      "\">";
    out += R"(<Child Kind="KButton" X="200" Y="4" Width="20" Height="20"/>)";
    out += R"(<Child Kind="KButton" X="6" Y="4" Width="40" Height="20"/>)";
    out += R"(<Child Kind="KButton" X="6" Y="200" Width="40" Height="20"/>)";
    out += R"(<Child Kind="KButton" X="50" Y="200" Width="40" Height="20"/>)";
    for (int32_t i = 0; i < 20; ++i)
        out += "<Child Kind=\"KTutorialAcceleratePicture\" X=\"" + std::to_string(26 + 39 * (i % 5)) + "\" Y=\"" +
               std::to_string(46 + 39 * (i / 5)) + "\" Width=\"32\" Height=\"32\"/>";
    return out + "</Dialog></Layout>";
}

class TutorialFormsTestBase : public GameTestFixture {
public:
    ~TutorialFormsTestBase() noexcept override {
        if (CTutorialManager::Exists()) CTutorialManager::Instance()->Destroy();
    }

protected:
    TutorialFormsTestBase() {
        UI().Layouts({{8, 24, 24, 24, 16, 8, 40, 8, 16, 0}});
        Singletons().Fresh<CTipManager>();
        Singletons().Fresh<KOrvansWindowManager>();
        m_pItems = Singletons().Fresh<CItemManager>();
        m_pItems->m_arrpItemAttr.resize(kItemIdSlots);
        m_pManager = CTutorialManager::Instance();
        m_pManager->Init();
        m_pManager->SetPlayer(&m_Player);
    }
    // An item row: class, price, stack (a stack above 1 is pushable).
    void Item(uint32_t id, uint16_t itemClass, int32_t price = 0, uint8_t stack = 1) {
        auto attr = std::make_unique<SITEMATTR>();
        attr->unItemID = id;
        attr->wClassify = itemClass;
        attr->nPrice = price;
        attr->byMaxStack = stack;
        attr->strIconName = KBasicString(u"ICONS.THING");
        attr->pbCareer.fill(1);
        attr->dwSystemFunctionFlag = stack > 1 ? uint32_t(ESFF_Pushable) : 0u;
        m_pItems->m_arrpItemAttr[id] = std::move(attr);
    }
    template <class T>
    T* Load(const std::string& layout) {
        const std::vector<KDialogBase*> dialogs = LoadLayoutText(UI().Manager(), layout);
        return dialogs.size() == 1 ? dynamic_cast<T*>(dialogs[0]) : nullptr;
    }
    CItemAreaMain& Pack() { return *m_Player.GetItemAreaMain(); }
    // id and count of a slot ("0x0" when empty).
    std::string Slot(int32_t index) {
        return std::to_string(Pack().GetItemIDByIndex(index)) + "x" + std::to_string(Pack().GetItemCountByIndex(index));
    }
    // The lesson of that index at that step and sub-step.
    void Place(int32_t lessonIndex, int32_t step, int32_t subStep) {
        m_pManager->GotoLesson(lessonIndex);
        CTutorialState* state = m_pManager->GetCurrentState();
        state->RestartLesson(m_pManager);
        while (state->GetStep() < step) state->NextStep(m_pManager);
        while (state->GetSubStep() < subStep) state->NextSubStep(m_pManager);
    }
    void CursorOn(KWindowBase* window) {
        const KPoint at = window->GetWindowPos();
        UI().Cursor(at.x + window->m_nWidth / 2, at.y + window->m_nHeight / 2);
    }

    CItemManager* m_pItems = nullptr;
    CTutorialManager* m_pManager = nullptr;
    TutorialFormsPlayer m_Player;
    MainPlayerScope m_NoMainPlayer{nullptr};
};
