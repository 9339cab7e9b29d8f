/*
 * Shows the page through KWindowBase's handler directly, without going through KLivingSkillPage,
 * and answers a command with 0 and no further action.
 */
#include "tutorial/KTutorialLivingSkillPage.h"

#include "core/KException.h"

IMPLEMENT_KRUNTIME_CLASS(KTutorialLivingSkillPage, KLivingSkillPage, 0)

void KTutorialLivingSkillPage::class_PropertiesSetup() {}

int KTutorialLivingSkillPage::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    return KWindowBase::OnShowWindow(shown);
    K_GUARD_END(u"KTutorialLivingSkillPage::OnShowWindow")
}

int KTutorialLivingSkillPage::OnCommand(uint32_t, intptr_t) { return 0; }
