#pragma once
// A fixture for the tutorial's windows: the tutorial layout's group sizes
// (two slots in group 9), the message box, a stand-in movie window (0x200,
// the owner of the tutorial's questions), string tables in which every id
// the test names reads "s<id>", the tutorial manager with its lesson
// records, and the engine in the tutorial state so that the manager's
// timers run on the seconds the test hands in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuietLessonActions.h"
#include "GameScopes.h"
#include "GameTestFixture.h"
#include "GameTextTablesTestSupport.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "base/StringInfoManager.h"
#include "engine/GameStates.h"
#include "engine/KGamePlayEngine.h"
#include "files/KSystemConfig.h"
#include "tutorial/TutorialManager.h"
#include "ui/KMessageBox.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KRichEditor.h"

class TutorialWindowsFixture : public GameTestFixture {
protected:
    explicit TutorialWindowsFixture(const char* treeName, std::vector<int> ids)
        : m_Tree(treeName), m_Language(KSystemConfig::Instance()->m_nNowLanguage, 0) {
        Region().Set(0);
        std::string base = "1\tx\t0\t0\n", home = "1\tone\n";
        for (int id : ids) {
            base += std::to_string(id) + "\tx\t0\t0\n";
            home += std::to_string(id) + "\ts" + std::to_string(id) + "\n";
        }
        m_Tables.Set(GameTextTables::kBase, base);
        m_Tables.Set(GameTextTables::kHome, home);
        m_Tables.Write(m_Tree);
        EXPECT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
        Singletons().Fresh<KOrvansWindowManager>();
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 2}});
        UI().Manager()->InitMessageBox(WindowTestLayouts());
        m_pMovie = UI().Dialog(0x0200, 0, 0, 100, 100, 2, 1);
        m_Engine.SetCurrentState(GameState_Tutorial::Instance());
        m_pManager = CTutorialManager::Instance();
        EXPECT_EQ(m_pManager->Init(), 0);
        m_pManager->SetLessonActions(QuietLessonActions());  // the windows are driven by hand
    }
    ~TutorialWindowsFixture() noexcept override {
        m_Engine.SetCurrentState(nullptr);
        if (CTutorialManager::Exists()) CTutorialManager::Instance()->Destroy();
    }

    KMessageBox* Box() { return UI().Manager()->GetMessageBox(); }
    // The open box's text, empty when no box is shown.
    std::u16string BoxText() {
        KMessageBox* box = Box();
        if (!box || box->IsHidden() || !box->m_pEditor) return {};
        KBasicString text;
        box->m_pEditor->GetTextContent(text);
        std::u16string out(text.View());
        while (!out.empty() && (out.back() == u'\n' || out.back() == u'\r')) out.pop_back();
        return out;
    }
    // Closes the box without an answer reaching the tutorial.
    void CloseBox() {
        if (KMessageBox* box = Box()) {
            box->m_pfnCallBack = nullptr;
            box->ShowWindow(1, 0);
        }
    }
    static std::u16string S(int id) {
        const std::string text = "s" + std::to_string(id);
        return std::u16string(text.begin(), text.end());
    }
    // The manager's frames, each of the given seconds.
    void Frames(int count, double seconds) {
        for (int i = 0; i < count; ++i) m_pManager->Tick(seconds, 0);
    }

    ScratchGameTree m_Tree;
    GameTextTables m_Tables;
    ValueScope<int32_t> m_Language;
    KGamePlayEngine m_Engine;
    ValueScope<KEngine*> m_EngineScope{g_pKEngine, &m_Engine};
    KDialogBase* m_pMovie = nullptr;
    CTutorialManager* m_pManager = nullptr;
};
