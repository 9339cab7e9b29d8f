// A frame of the open tutorial skill tree (its cache rebuilt, so every
// cell refreshes its buttons from the tutorial career's line and draws)
// against the same frame of the game's skill tree window, on the null
// graphics device, in one run. Both show the same generated tree of 10 x 12
// squares with 40 talents (chains of prerequisites, 30 link squares), 20 of
// them learned and a point added to the first.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchNullScreen.h"
#include "BenchRatio.h"
#include "character/CareerManager.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KObject.h"
#include "pawn/KPlayerBase.h"
#include "scene/KViewport.h"
#include "skills/KOrvanSkillTreeDlg.h"
#include "skills/KSkillInfo.h"
#include "skills/KSkillTreePage.h"
#include "skills/SkillManager.h"
#include "skills/TalentManager.h"
#include "tutorial/KOrvanTutorialSkillTreeDlg.h"
#include "tutorial/TutorialManager.h"
#include "ui/KLayoutReader.h"
#include "ui/KWindowManager.h"
#include "pawn/Skill.h"

#include <tinyxml.h>

namespace {

// Generates the data for one skill tree (career, talents, cells, links and a player), opens either
// the tutorial or the game dialog on it, and times redrawing that dialog. The data has to be in
// the managers before the dialog is created and initialised, and the learned levels have to be in
// place before the click that adds a point. `ready` then confirms that the tree came out as
// intended, so a half-built dialog is not timed. Both variants share all code except the career,
// the dialog class and the way the player and learned levels are supplied.
constexpr int32_t kFrameTalents = 40;
constexpr int32_t kFrameW = 800, kFrameH = 600;

// Writes the dialog's children in index order, so a position in `kinds` is the child's slot. The
// tutorial differs in slots 6 and 10, the level selector and the tree page. The table has 23
// entries: if kChildren grew without it, the new entries would be null pointers, which std::string
// must not be built from.
std::string FrameLayout(bool tutorial) {
    static const char* const kinds[KOrvanSkillTreeDlg::kChildren] = {
        "KSimplePicture", "KSimplePicture", "KSimplePicture", "KButton",        "KButton",
        "KButton",        "KSkillLvSelector", "KTabButton",   "KTabButton",     "KTabButton",
        "KSkillTreePage", "KExtraSkillPage", "KHusbandWifeSkillPage", "KSimplePicture", "KWindowBase",
        "KWindowBase",    "KWindowBase",    "KWindowBase",    "KSimplePicture", "KLabel",
        "KLabel",         "KLabel",         "KButton"};
    std::string out = std::string(R"(<Layout><Dialog Class=")") +
                      (tutorial ? "KOrvanTutorialSkillTreeDlg" : "KOrvanSkillTreeDlg") + R"(" Width="376" Height="566">)";
    for (int32_t i = 0; i < KOrvanSkillTreeDlg::kChildren; ++i) {
        std::string kind = kinds[i];
        if (tutorial && i == 6) kind = "KTutorialSkillLvSelector";
        if (tutorial && i == 10) kind = "KTutorialSkillTreePage";
        out += "<Child Kind=\"" + kind + R"(" X="10" Y="10" Width="40" Height="20"/>)";
    }
    return out + "</Dialog></Layout>";
}

struct TreeFrameWorld : BenchNullScreen {
    explicit TreeFrameWorld(bool tutorial) {
        KObject::SystemStaticInit();
        CClassPropertiesRiri::Instance()->Init();
        if (!OpenScreen(u"bench_tutorial_skill_tree", kFrameW, kFrameH)) return;
        viewport.SetWindowRecord(record);
        SetActiveViewport(&viewport);
        KWindowManager* windows = KWindowManager::Instance();
        windows->Init();
        SLayoutRecord layout;
        layout.abyGroupSize[1] = 32;
        windows->SetDlgSize(1, &layout);

        // Career 1 is the game player's, 25 the tutorial's; each its own line.
        const uint16_t careerId = tutorial ? KOrvanTutorialSkillTreeDlg::kTutorialCareer : 1;
        CCareerManager* careers = CCareerManager::Instance();
        // Fills the slots 0 to careerId with null so that the career can be stored at its own
        // index; for career 25 that makes 26 entries. LinkCareerTree runs after the slot is set,
        // so that it finds the career.
        for (int id = 0; id <= careerId; ++id) careers->m_vecCareer.PushBack(nullptr);
        auto* career = new SCAREERATTR;
        career->wCareerID = careerId;
        career->bFromTable = 1;
        career->strName = KBasicString(u"Novice");
        careers->m_vecCareer[careerId] = career;
        careers->LinkCareerTree();

        CTalentManager* talents = CTalentManager::Instance();
        CSkillManager* skills = CSkillManager::Instance();
        skills->m_vecLinkPicLit.PushBack(new KBasicString(u"NSKILL.SKILL"));
        skills->m_vecLinkPicUnlit.PushBack(new KBasicString(u""));
        // Both lists are filled in step, so one index picks the lit and the unlit name of the same
        // picture. Index 1 gives NSKILL.SKI003 and NSKILL.SKI003A.
        for (int i = 1; i < CSkillManager::kLinkPictures; ++i) {
            KBasicString lit, unlit;
            lit.sprintf(u"NSKILL.SKI%03d", i + 2);
            unlit.sprintf(u"NSKILL.SKI%03dA", i + 2);
            skills->m_vecLinkPicLit.PushBack(new KBasicString(lit));
            skills->m_vecLinkPicUnlit.PushBack(new KBasicString(unlit));
        }
        auto* tree = new SSkillTreeData;
        tree->pCareer = career;
        tree->byHeader1 = 10;
        tree->byHeader2 = 12;
        // Talents fill four rows of ten, at rows 0, 3, 6 and 9, which leaves room for the links
        // between them. An id is the base shifted left by 4 with level - 1 in the low bits: t = 0
        // gives 0x10, 0x11 and 0x12.
        for (int32_t t = 0; t < kFrameTalents; ++t) {
            const uint16_t base = uint16_t(t + 1);
            for (int level = 1; level <= 3; ++level) {
                auto* row = new STalentData;
                row->wTalentID = uint16_t((base << 4) | (level - 1));
                row->byCol3 = 3;
                row->strIconName = KBasicString(u"ICON.T");
                // From the second row on, this names the first level of the talent directly above:
                // t = 10 has base 11 and gets 0x10. The first row has nothing above it and gets
                // -1.
                row->nCol5 = t >= 10 ? int32_t((base - 10) << 4) : -1;
                row->nCol6 = row->nCol7 = -1;
                row->vecCareer.PushBack(uint8_t(careerId));
                talents->m_mapTalent.InsertUniqueResize(uint32_t(row->wTalentID), row);
            }
            // The cell points at the first level's row, so the lookup has to follow the loop that
            // inserts the levels.
            tree->vecCell.PushBack(SSkillTreeCell{uint8_t(t % 10), uint8_t(3 * (t / 10)), 0,
                                                  talents->GetTalentData(uint32_t(base << 4))});
        }
        // A second loop, because nCellIndex = t holds only while the 40 talent cells come first in
        // vecCell. The link cells follow at indices 40 to 69, each one row above its talent: t =
        // 10 sits at row 3 and its link at row 2.
        for (int32_t t = 10; t < kFrameTalents; ++t) {
            tree->vecCell.PushBack(SSkillTreeCell{uint8_t(t % 10), uint8_t(3 * (t / 10) - 1), 2, nullptr});
            auto* node = new SSkillTreeNode;
            node->nCellIndex = t;
            node->vecLinkCell.PushBack(tree->vecCell.Count() - 1);
            tree->vecNode.PushBack(node);
        }
        skills->m_vecSkillTree.PushBack(tree);

        player.m_bDestroyed = 0;
        player.SetCareer(careerId);
        SLearnSkillInfo& learned = player.GetLearnSkillInfo();
        learned.wValue = 3;
        // The low bits of 1 mean the second of three levels, so t = 0 is stored as 0x11. These are
        // the two upper rows, which opens the third row's prerequisites.
        for (int32_t t = 0; t < 20; ++t) learned.vecTalent.PushBack(uint16_t(((t + 1) << 4) | 1));
        if (tutorial) CTutorialManager::Instance()->SetPlayer(&player);
        else KPlayerBase::s_pMainPlayer = &player;

        // The document owns the elements, so it has to live until XMLSetProperties has read
        // `element`.
        TiXmlDocument document;
        const std::string text = FrameLayout(tutorial);
        if (!LayoutParseText(document, text.c_str(), u"bench layout") || !document.RootElement()) return;
        TiXmlElement* element = document.RootElement()->FirstChildElement("Dialog");
        // The cast is unchecked and holds because the class created is KOrvanSkillTreeDlg or one
        // derived from it. Both variants are then driven through the same pointer.
        dialog = static_cast<KOrvanSkillTreeDlg*>(windows->CreateKDialog(
            tutorial ? u"KOrvanTutorialSkillTreeDlg" : u"KOrvanSkillTreeDlg", 0, 0, 8, 8, 2, 1, 0));
        if (!dialog || !element) return;
        dialog->XMLSetProperties(element);
        dialog->InitWindow();
        windows->ShowDialog(18, KOrvanSkillTreeDlg::kKind, 0);
        if (tutorial) {
            // The same learned levels, given as a submit would have.
            for (int32_t t = 0; t < 20; ++t)
                if (KSkillInfo* cell = dialog->FindSkillInfo(uint16_t((t + 1) << 4))) {
                    cell->m_byAddLv = 0;
                    cell->SetMaxLv(2);
                }
        }
        // The click has to follow the loop above, which sets m_byAddLv to 0 for this talent too
        // and would wipe out the added point.
        KSkillInfo* first = dialog->FindSkillInfo(0x10);
        if (first) first->OnCommand(eCmd_LClick, 1);
        // The order of the tests matters: the count of 40 comes before the lookup of 0x150, whose
        // result is used without a null test. 0x150 is base 21, the first unlearned talent; its
        // prerequisite 0xB0 is learned, so it must be unlocked.
        ready = !dialog->IsHidden() && dialog->m_pSkillTreePage &&
                dialog->m_pSkillTreePage->m_vecSkillInfo.Count() == kFrameTalents && first && first->m_byAddLv == 1 &&
                !dialog->FindSkillInfo(0x150)->IsLocked();
    }
    // The windows go first, while the screen and the talent data they show still exist. Both
    // player pointers are cleared because the player is a member of this object.
    ~TreeFrameWorld() {
        KPlayerBase::s_pMainPlayer = nullptr;
        if (CTutorialManager::Exists()) CTutorialManager::Instance()->SetPlayer(nullptr);
        KWindowManager::Destroy();
        SetActiveViewport(nullptr);
        CloseScreen();
        CSkillManager::DestroyInstance();
        CTalentManager::DestroyInstance();
        CCareerManager::DestroyInstance();
        CTutorialManager::DestroyInstance();
        player.m_bDestroyed = 1;
        KObject::SystemStaticDestroy();
        CClassPropertiesRiri::Destroy();
    }
    // Marking the dialog dirty each time forces the rebuild; without it, later frames could be
    // drawn from the cache and would not measure the cells. The dialog is drawn directly, so the
    // window manager's tick and its other windows stay out of the timing.
    void Frame() {
        BeginFrame(KColor(255, 30, 40, 60));
        dialog->OnDirtyNotify();
        dialog->RenderWindow(KPoint{0, 0}, 0);
        EndFrame();
    }

    KViewport viewport;
    KPlayerBase player;
    KOrvanSkillTreeDlg* dialog = nullptr;
    bool ready = false;
};

void BM_SkillTreeFrame(benchmark::State& state, bool tutorial) {
    auto world = std::make_unique<TreeFrameWorld>(tutorial);
    if (!world->ready) {
        state.SkipWithError("no null device or the skill tree did not build its tree");
        return;
    }
    // One untimed frame keeps first-use costs out of the measurement.
    world->Frame();
    for (auto _ : state) world->Frame();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_SkillTreeFrame, Tutorial, true);
BENCHMARK_CAPTURE(BM_SkillTreeFrame, Game, false);

}  // namespace

// Seven interleaved repetitions: the two frames do the same work (their
// fastest repetitions lie within 2 % of each other), while on the loaded
// machine one repetition of either swings by half, so the median of three
// fell below the target by chance.
constexpr int kTreeFrameRepetitions = 7;

// The names are the function plus the capture label. A ratio of 0.9 lets the tutorial frame take
// about 1.11 times as long as the game's.
int main(int argc, char** argv) {
    return KBenchRatioMain(argc, argv, {{"BM_SkillTreeFrame/Tutorial", "BM_SkillTreeFrame/Game", 0.9}},
                           kTreeFrameRepetitions);
}
