// The character window's pages' answers to the player's experience and
// career handlers (base/CharacterPageHooks.h), set when the program loads.
#include "base/CharacterPageHooks.h"
#include "character/KOrvanCharStateDlg.h"
#include "hud/KLivingSkillPage.h"
#include "hud/KMultiCareer.h"
#include "hud/KStatePage.h"

namespace {

// Null stands for three cases alike: no character window, no page under the id, or a page of
// another class, which the dynamic_cast turns into null. Callers therefore need a single test.
template <class Page>
Page* CharacterPage(int32_t pageId) {
    KOrvanCharStateDlg* character = KOrvanCharStateDlg::Find();
    return character ? dynamic_cast<Page*>(character->GetPage(pageId)) : nullptr;
}

KMultiCareer* CareerPage() { return CharacterPage<KMultiCareer>(KOrvanCharStateDlg::ePage_MultiCareer); }

// The handlers look the window up again on each call and keep no pointer to it, so they can be set
// before any window exists.
const bool g_bCharacterPageHooksSet =
    (SCharacterPageHooks::s_pfnUpdateStatePageExp =
         [] {
             if (KStatePage* page = CharacterPage<KStatePage>(KOrvanCharStateDlg::ePage_State)) page->UpdateExp();
         },
     SCharacterPageHooks::s_pfnUpdateShownLifeSkillDetail =
         [] {
             KOrvanCharStateDlg* character = KOrvanCharStateDlg::Find();
             // A hidden window ends the call before its page is even looked up; the page must then
             // be on show itself, or its detail lines are left as they are.
             if (!character || character->IsHidden()) return;
             auto* page = dynamic_cast<KLivingSkillPage*>(character->GetPage(KOrvanCharStateDlg::ePage_LifeSkill));
             if (page && !page->IsHidden()) page->UpdateSubDetailData();
         },
     SCharacterPageHooks::s_pfnUpdateShownLifeSkillPage =
         [] {
             KOrvanCharStateDlg* character = KOrvanCharStateDlg::Find();
             if (!character || character->IsHidden()) return;
             auto* page = dynamic_cast<KLivingSkillPage*>(character->GetPage(KOrvanCharStateDlg::ePage_LifeSkill));
             // Same two visibility tests as the detail handler, but here the whole page is
             // updated, its boxes included.
             if (page && !page->IsHidden()) page->OnUpdate();
         },
     SCharacterPageHooks::s_pfnUpdateLifeSkillPage =
         [](bool windowShown) {
             KOrvanCharStateDlg* character = KOrvanCharStateDlg::Find();
             // With windowShown true a hidden window is skipped; with false the page is updated
             // behind a hidden window too. The page's own hidden state is not tested here, unlike
             // in the two handlers above.
             if (!character || (windowShown && character->IsHidden())) return;
             auto* page = dynamic_cast<KLivingSkillPage*>(character->GetPage(KOrvanCharStateDlg::ePage_LifeSkill));
             if (page) page->OnUpdate();
         },
     SCharacterPageHooks::s_pfnSetNowKeyOfSoul =
         [](int32_t slot) {
             if (KMultiCareer* page = CareerPage()) page->SetNowKeyOfSoul(slot);
         },
     SCharacterPageHooks::s_pfnSetOpenKeyOfSoul =
         [](int32_t slot) {
             if (KMultiCareer* page = CareerPage()) page->SetOpenKeyOfSoul(slot);
         },
     SCharacterPageHooks::s_pfnShowSwitchTimer =
         [](uint8_t count, double seconds) {
             KMultiCareer* page = CareerPage();
             if (!page) return;
             // The seconds pass through float and are widened again, so they arrive with float
             // precision: 0.1 becomes about 0.1000000015.
             const int32_t shown = page->SetNowTimerBarCount(double(float(seconds)));
             // A result of 0 sets the state from count: 1 or less gives state 0 with 1.0, while 3
             // gives state 2 with 3.0. A result of 200 has the page update its data, and other
             // results call for nothing more.
             if (shown == 0) {
                 if (count <= 1) page->SetStateAndTimeBarCount(0, 1.0f);
                 else page->SetStateAndTimeBarCount(2, float(count));
             } else if (shown == 200) {
                 page->UpdateData();
             }
         },
     true);

}  // namespace
