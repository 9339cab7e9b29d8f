// The skill tree window's rebuild after a learned-talent update
// (ConstructTree, then RefreshInfo) on a generated tree of 10 x 12 squares
// with 40 talents (chains of prerequisites, 30 link squares) and a learned
// list of 20 talents, against a page that makes and frees as many plain
// pictures (40 cells and 30 links), in one run.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchRatio.h"
#include "character/CareerManager.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KObject.h"
#include "pawn/KPlayerBase.h"
#include "skills/KOrvanSkillTreeDlg.h"
#include "skills/KSkillInfo.h"
#include "skills/KSkillTreePage.h"
#include "skills/SkillManager.h"
#include "skills/TalentManager.h"
#include "ui/KLayoutReader.h"
#include "ui/KPictureBase.h"
#include "ui/KWindowManager.h"
#include "pawn/Skill.h"

#include <tinyxml.h>

namespace {

// Four rows of ten talents. Only the lower three rows have a prerequisite, so there is one link
// square for each of those 30 talents.
constexpr int32_t kTreeBenchTalents = 40, kTreeBenchLinks = 30;

// Writes the dialog's layout as XML text, one Child per entry of kinds. The array is sized by
// kChildren, so a larger kChildren would leave null entries that the string concatenation cannot
// take, and a smaller one would not compile.
std::string TreeBenchLayout() {
    static const char* const kinds[KOrvanSkillTreeDlg::kChildren] = {
        "KSimplePicture", "KSimplePicture", "KSimplePicture", "KButton",        "KButton",
        "KButton",        "KSkillLvSelector", "KTabButton",   "KTabButton",     "KTabButton",
        "KSkillTreePage", "KExtraSkillPage", "KHusbandWifeSkillPage", "KSimplePicture", "KWindowBase",
        "KWindowBase",    "KWindowBase",    "KWindowBase",    "KSimplePicture", "KLabel",
        "KLabel",         "KLabel",         "KButton"};
    std::string out = R"(<Layout><Dialog Class="KOrvanSkillTreeDlg" Width="376" Height="566">)";
    for (const char* kind : kinds)
        out += std::string("<Child Kind=\"") + kind + R"(" X="10" Y="10" Width="40" Height="20"/>)";
    return out + "</Dialog></Layout>";
}

// Fills the process-wide managers and opens one dialog on them, so only one world may exist at a
// time. Rebuild and Pictures use the dialog and page without checks and may be called only when
// ready is true.
struct TreeBenchWorld {
    TreeBenchWorld() {
        KObject::SystemStaticInit();
        CClassPropertiesRiri::Instance()->Init();
        KWindowManager* windows = KWindowManager::Instance();
        windows->Init();
        SLayoutRecord layout;
        layout.abyGroupSize[1] = 32;
        windows->SetDlgSize(1, &layout);

        CCareerManager* careers = CCareerManager::Instance();
        // Careers are looked up by ID as an index: slot 0 stays null and slot 1 is replaced by the
        // career made below.
        for (int id = 0; id <= 1; ++id) careers->m_vecCareer.PushBack(nullptr);
        auto* career = new SCAREERATTR;
        career->wCareerID = 1;
        career->bFromTable = 1;
        career->strName = KBasicString(u"Novice");
        careers->m_vecCareer[1] = career;
        careers->LinkCareerTree();

        CTalentManager* talents = CTalentManager::Instance();
        CSkillManager* skills = CSkillManager::Instance();
        skills->m_vecLinkPicLit.PushBack(new KBasicString(u"NSKILL.SKILL"));
        skills->m_vecLinkPicUnlit.PushBack(new KBasicString(u""));
        // Lit and unlit names are pushed in pairs so that one index serves both lists. Index 2
        // gives NSKILL.SKI004 and NSKILL.SKI004A, the latter being the picture that Pictures
        // draws.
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
        // Talent t at column (t % 10), row 3 * (t / 10); each below the
        // first row needs the talent above it, through the link square
        // between them.
        for (int32_t t = 0; t < kTreeBenchTalents; ++t) {
            // Bases start at 1, so no talent gets the ID 0.
            const uint16_t base = uint16_t(t + 1);
            for (int level = 1; level <= 3; ++level) {
                auto* row = new STalentData;
                // The base sits above the low four bits, which hold the level less one: talent 0
                // gets 0x10, 0x11 and 0x12.
                row->wTalentID = uint16_t((base << 4) | (level - 1));
                row->byCol3 = 3;
                row->strIconName = KBasicString(u"ICON.T");
                // Names the first-level row of the talent ten places earlier. Talent 10 has base
                // 11 and so needs 0x10; the top row gets -1.
                row->nCol5 = t >= 10 ? int32_t((base - 10) << 4) : -1;
                row->nCol6 = row->nCol7 = -1;
                row->vecCareer.PushBack(1);
                talents->m_mapTalent.InsertUniqueResize(uint32_t(row->wTalentID), row);
            }
            // The cell points at the first-level row, so the lookup has to come after the loop
            // that inserts the levels.
            tree->vecCell.PushBack(SSkillTreeCell{uint8_t(t % 10), uint8_t(3 * (t / 10)), 0,
                                                  talents->GetTalentData(uint32_t(base << 4))});
        }
        // A second loop, so that the talent cells keep indexes 0 to 39 and a node can use t as its
        // cell index. Link cells follow: talent 10 has link cell 40 at row 2, talent 39 has cell
        // 69 at row 8.
        for (int32_t t = 10; t < kTreeBenchTalents; ++t) {
            tree->vecCell.PushBack(SSkillTreeCell{uint8_t(t % 10), uint8_t(3 * (t / 10) - 1), 2, nullptr});
            auto* node = new SSkillTreeNode;
            node->nCellIndex = t;
            node->vecLinkCell.PushBack(tree->vecCell.Count() - 1);
            tree->vecNode.PushBack(node);
        }
        skills->m_vecSkillTree.PushBack(tree);

        player.m_bDestroyed = 0;
        player.SetCareer(1);
        SLearnSkillInfo& learned = player.GetLearnSkillInfo();
        learned.wValue = 10;
        // Talents 0 to 19 are learned at their second level, 0x11 to 0x141. That covers the two
        // upper rows, so the third row has its prerequisites met and the fourth does not.
        for (int32_t t = 0; t < 20; ++t) learned.vecTalent.PushBack(uint16_t(((t + 1) << 4) | 1));
        KPlayerBase::s_pMainPlayer = &player;

        TiXmlDocument document;
        const std::string text = TreeBenchLayout();
        // Each early return leaves ready false, which the benchmarks report as an error instead of
        // timing a half-built window.
        if (!LayoutParseText(document, text.c_str(), u"bench layout") || !document.RootElement()) return;
        TiXmlElement* element = document.RootElement()->FirstChildElement("Dialog");
        dialog = static_cast<KOrvanSkillTreeDlg*>(windows->CreateKDialog(u"KOrvanSkillTreeDlg", 0, 0, 8, 8, 2, 1, 0));
        if (!dialog || !element) return;
        dialog->XMLSetProperties(element);
        dialog->InitWindow();
        dialog->RefreshInfo();
        // A separate page for the plain pictures, so they never mix with the skill tree's own
        // children. Its 320 by 384 pixels hold 10 by 12 squares of 32.
        page = static_cast<KPropertyPageBase*>(dialog->AddClientWindow(u"KPropertyPageBase", 0, 0, 320, 384, 0, 1));
        // The count is tested before FindSkillInfo's result is used. 0x150 is talent 20, not
        // learned itself, whose prerequisite 0xB0 is learned as 0xB1, so finding it unlocked shows
        // that the learned list was applied.
        ready = page && dialog->m_pSkillTreePage && dialog->m_pSkillTreePage->m_vecSkillInfo.Count() == kTreeBenchTalents &&
                !dialog->FindSkillInfo(0x150)->IsLocked();
    }
    // Windows go first, then skills, talents and careers, because the tree points at talent rows
    // and at the career. The managers must be emptied, since the next world fills them again from
    // the start.
    ~TreeBenchWorld() {
        KPlayerBase::s_pMainPlayer = nullptr;
        KWindowManager::Destroy();
        CSkillManager::DestroyInstance();
        CTalentManager::DestroyInstance();
        CCareerManager::DestroyInstance();
        player.m_bDestroyed = 1;
        KObject::SystemStaticDestroy();
        CClassPropertiesRiri::Destroy();
    }
    void Rebuild() {
        dialog->ConstructTree();
        dialog->RefreshInfo();
    }
    void Pictures() {
        // All 70 pictures exist together before the first is deleted, as the tree's cells and
        // links do.
        KWindowBase* made[kTreeBenchTalents + kTreeBenchLinks];
        for (int32_t i = 0; i < kTreeBenchTalents + kTreeBenchLinks; ++i) {
            made[i] = page->AddClientWindow(u"KSimplePicture", (i % 10) * 32, (i / 10) * 32, 32, 32, 0, 1);
            static_cast<KSimplePicture*>(made[i])->SetPic(KBasicString(u"NSKILL.SKI004A"));
        }
        // Every pass must leave the page empty, or children would pile up and later passes would
        // cost more.
        for (KWindowBase* w : made) page->DelClientWindow(w);
    }

    // A member, so it is destroyed only after the destructor's body has taken down the windows and
    // managers.
    KPlayerBase player;
    KOrvanSkillTreeDlg* dialog = nullptr;
    KPropertyPageBase* page = nullptr;
    bool ready = false;
};

void BM_SkillTreeRebuild(benchmark::State& state) {
    auto world = std::make_unique<TreeBenchWorld>();
    if (!world->ready) {
        state.SkipWithError("the skill tree window did not build its tree");
        return;
    }
    for (auto _ : state) world->Rebuild();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SkillTreeRebuild);

void BM_PlainPictures(benchmark::State& state) {
    auto world = std::make_unique<TreeBenchWorld>();
    if (!world->ready) {
        state.SkipWithError("the skill tree window did not build its tree");
        return;
    }
    for (auto _ : state) world->Pictures();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainPictures);

}  // namespace

int main(int argc, char** argv) {
    // The names must match the registered functions; 0.0 sets no target, so the ratio is only
    // reported.
    return KBenchRatioMain(argc, argv, {{"BM_SkillTreeRebuild", "BM_PlainPictures", 0.0}});
}
