#pragma once
// What the two bulletin writing windows (1800, 1801) share: the colour
// table of the colour box, the cells of a text with the forbidden chat
// words masked, the send message (30/2), the cancel message (30/4), the
// preview record for the top panel, and the text files.
//
// The text files live in the character's settings folder
// (SGamePlaySettings::s_pfnCharacterFolder): "BulletinText.txt" of the full
// window (UTF-16LE with its mark, the text with CR LF line breaks and a
// terminator) and "SimpleBulletinText.txt" of the simple window (the
// player's name, ",", the plain text and a terminator, no mark). Both are
// written to a temporary name first and then renamed over the file.
//
// Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "core/KBasicString.h"
#include "core/KColor.h"
#include "core/KVector.h"
#include "ui/KRichEditorInput.h"

class KButtonBase;
class KOrvanRichEditorInput;
struct SHyperLinkData;

namespace bulletin_writing {

constexpr int32_t kMaxCells = 512;
constexpr size_t kSendFixedBytes = 320;
constexpr size_t kLinkTextUnits = 154;
constexpr uint8_t kNoLink = 255;

// The colour box's entry as 0xRRGGBBAA (entries past 7: white).
uint32_t ColourOfEntry(int32_t entry);
KColor ToColour(uint32_t rgba);
// Entries 0 to 2 pass themselves; others 0.
int32_t BlinkOfEntry(int32_t entry);

// Masks every forbidden chat word of the cells' characters with "*":
// 1 when anything was masked.
int32_t EraseIgnoreWord(KVector<SColorTextChar>& cells);

// The sub-command 2 message: kind, link position, n, key, link text, n cells.
std::vector<uint8_t> SendMessage(uint8_t kind, uint8_t linkPosition, int32_t key, const KBasicString& linkText,
                                 const KVector<SColorTextChar>& cells);
int SendBulletin(uint8_t kind, int32_t key, const KVector<SColorTextChar>& cells, uint8_t linkPosition = kNoLink,
                 const KBasicString& linkText = KBasicString());
int SendCancel(int32_t key);
// The preview record (the received bulletin's layout) under the main
// player's name: empty when the name is not 1 to 16 characters.
std::vector<uint8_t> PreviewRecord(const KVector<SColorTextChar>& cells, uint8_t linkPosition);

// The text of an item link as a chat line carries it. The link's item (what
// its stored packing unpacks to) is packed again with
// CCompItemData::PackInChat_New, and CChatManager::ComposeItemPackdata2String
// turns "\\T\\" into "\\T", the 232 packed bytes as 116 little-endian
// units, "F" name "F;" when ENABLEFORGENAME is on and the link names a
// forger (at most 16 characters), "L" and the lowered level when
// ENABLEEQUIPLOWERLEV is on and it is above 0, then "\\". False (out
// untouched) for a record that is no item link, whose packing holds a unit
// 0, that unpacks to no item, or whose item does not pack.
bool ItemLinkText(const SHyperLinkData& link, KBasicString& out);
// The link a bulletin of these cells carries: the input's item link and its
// cell (the bulletin manager's index) when the link composes and the cell
// is one of the cells below 255; else kNoLink and an empty text.
uint8_t ComposeLink(const KOrvanRichEditorInput* input, int32_t cellCount, KBasicString& linkText);
// The preview record with the link's position and text.
std::vector<uint8_t> PreviewRecord(const KVector<SColorTextChar>& cells, uint8_t linkPosition,
                                   const KBasicString& linkText);

// The file's path in the character's settings folder; empty without one.
KBasicString TextFilePath(const char16_t* name);
// Writes the bytes to a temporary file beside the path, then renames it
// over the path: true when the file holds them.
bool WriteWhole(const KBasicString& path, const std::vector<uint8_t>& bytes);
// The lines of a UTF-16 text file as the text reader gives them (0xFEFF
// and CR skipped, LF ends a line), each at most maxUnits units; reading
// stops at a longer line (logged). False when the file does not open.
bool ReadLines(const KBasicString& path, int32_t maxUnits, std::vector<std::u16string>& lines);

// The main player's name, empty without one.
KBasicString MainPlayerName();

// What both writing windows do with their text and their preview:
// The input's cells to send or preview: false (nothing to do) without an
// input, when checkWords found a forbidden chat word (masked, the game
// message 5027 shown) or when the cells are not 1 to kMaxCells.
bool TakeCells(KOrvanRichEditorInput* input, bool checkWords, KVector<SColorTextChar>& cells);
// The seconds the top panel shows a preview, the window's preview button
// (its fifth) disabled meanwhile.
constexpr double kPreviewSeconds = 10.0;
// Shows the preview record on the top panel and starts the lock.
void ShowPreview(const std::vector<uint8_t>& record, int32_t& locked, double& time, KButtonBase* previewButton);
// Counts the lock's time; past kPreviewSeconds ends the preview and enables
// the button again.
void TickPreview(double elapsed, int32_t& locked, double& time, KButtonBase* previewButton);

}  // namespace bulletin_writing
