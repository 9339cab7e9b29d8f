// FurnitureWindows (FurnitureWindowSupport.h): the helpers the furniture
// windows share.
#include "FurnitureWindowSupport.h"

#include "audio/KAudioManager.h"
#include "base/StringInfoManager.h"
#include "guild/GuildManager.h"
#include "ui/KButtonBase.h"
#include "ui/KDialogBase.h"
#include "ui/KWindowManager.h"

namespace FurnitureWindows {

// Null until the guild manager exists. The helpers below ask again at each use and keep no pointer
// of their own.
CGuildManager* Guild() { return CGuildManager::Exists() ? CGuildManager::Instance() : nullptr; }

bool HasLists() {
    const CGuildManager* guild = Guild();
    return guild && guild->m_pFurnitureLists;
}

int32_t ListCount(int32_t kind) {
    // HasLists comes first because the next line follows both the guild manager and its lists
    // without another test.
    if (!HasLists() || kind < 0 || kind >= CGuildManager::kFurnitureUILists) return 0;
    return int32_t(Guild()->m_pFurnitureLists->ui[kind].size());
}

SFurnitureInfo* Piece(int32_t kind, int32_t index) {
    SFurnitureInfo* out = nullptr;
    // Negative values are refused before the kind is cast to unsigned. The upper bounds are left
    // to GetFurnitureInfoByIdx, whose out pointer counts only when it returns 0.
    if (!Guild() || kind < 0 || index < 0) return nullptr;
    return Guild()->GetFurnitureInfoByIdx(uint32_t(kind), index, out) == 0 ? out : nullptr;
}

const SFurnitureData* Row(uint32_t furnitureId) {
    const SFurnitureData* out = nullptr;
    if (!Guild()) return nullptr;
    return Guild()->GetFurnitureDataByID(furnitureId, out) == 0 ? out : nullptr;
}

bool HasGuildRecord() { return Guild() && Guild()->m_pGuildInfo; }

// TerritoryLevel is asked only once a guild record is known to exist, so 0 can stand for having no
// record.
int32_t HouseGrade() { return HasGuildRecord() ? Guild()->TerritoryLevel() : 0; }

KBasicString Text(uint32_t id) {
    KBasicString out;
    // The result of the lookup is not tested: without the string manager the caller gets the empty
    // string made above.
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, out);
    return out;
}

void SetButton(KButtonBase* button, int32_t state) {
    if (button) button->SetButtonDefaultState(state);
}

void Show(KWindowBase* window, bool shown) {
    if (window) window->ShowWindow(shown ? eShow_Show : eShow_Hide, 0);
}

KDialogBase* Dialog(uint16_t kind) {
    return KWindowManager::Exists() ? KWindowManager::Instance()->GetDialog(kind) : nullptr;
}

void Debug(const KBasicString& text) {
    // Both conditions are needed: the debug switch decides whether the line is wanted, the string
    // manager is what shows it.
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text.c_str());
}

void ShowMessage(uint32_t id) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id);
}

void PlaySound(const char16_t* object) {
    if (KAudioManager::Exists())
        KAudioManager::Instance()->Play2DSound(nullptr, KBasicString(u"MSYS"), KBasicString(object), 0, nullptr, nullptr,
                                               0.0, 0);
}

}  // namespace FurnitureWindows
