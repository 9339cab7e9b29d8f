#pragma once
// What the furniture windows' sources share (furniture/ only): the guild
// manager and its lists, texts by id, button states and the guild house's
// grade.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KColor.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"
#include "ui/KDialogBase.h"
#include "ui/DialogCacheDraw.h"

class CGuildManager;
class KButtonBase;
class KDialogBase;
class KWindowBase;
struct SFurnitureData;
struct SFurnitureInfo;

namespace FurnitureWindows {

// The guild manager, or null.
CGuildManager* Guild();
// 1 when the guild manager has its furniture lists.
bool HasLists();
// The number of pieces in a kind list 0-9 (0 without the lists or outside).
int32_t ListCount(int32_t kind);
// The piece at an index of a kind list, or null.
SFurnitureInfo* Piece(int32_t kind, int32_t index);
// The table row of a furniture id, or null.
const SFurnitureData* Row(uint32_t furnitureId);
// The guild house's grade (1-3), or 0 without a guild record.
int32_t HouseGrade();
// 1 when the guild record exists.
bool HasGuildRecord();
// The text of a string id (empty when unknown).
KBasicString Text(uint32_t id);
// Button state 0-4 on a button that may be missing.
void SetButton(KButtonBase* button, int32_t state);
// Shows (flags 18) or hides a window that may be missing.
void Show(KWindowBase* window, bool shown);
// The window of a dialog kind, or null.
KDialogBase* Dialog(uint16_t kind);
// A debug line in the chat window while debug output is on.
void Debug(const KBasicString& text);
// A game message of a string id.
void ShowMessage(uint32_t id);
// A 2-D sound of the "MSYS" package.
void PlaySound(const char16_t* object);

inline constexpr KColor kWhite{255, 255, 255, 255};

using DialogCache::RenderCached;

}  // namespace FurnitureWindows
