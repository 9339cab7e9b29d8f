#pragma once
// The layout reader's helpers: reading integer, decimal and word attributes
// of a window layout element (TinyXML), and the small converters that turn
// the words of layout files and UI texts into values.
//
// Every attribute is outside input: an integer that does not start with a
// number or does not fit 32 bits counts as absent, a decimal that is not a
// finite number counts as absent, and texts go from UTF-8 straight to UTF-16
// (invalid bytes become U+FFFD with a log line).
//
// Main thread only.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/KBasicString.h"
#include "core/KColor.h"

class TiXmlDocument;
class TiXmlElement;
class KWindowBase;

// Parses layout text into the document. A malformed document gives one log
// line naming the source, the row and TinyXML's reason, and false. Every
// XML text of the game goes through here.
//
// TinyXML's cost grows with the square of the nesting depth, so a text
// larger than kLayoutMaxBytes or nested deeper than kLayoutMaxDepth is
// refused before TinyXML sees it (one ERROR line naming the source, false,
// the document left empty). The sample layouts are at most 11 KB and 5
// levels deep.
bool LayoutParseText(TiXmlDocument& document, const char* text, const char16_t* source);

constexpr size_t kLayoutMaxBytes = size_t(4) << 20;  // 4 MiB
constexpr int32_t kLayoutMaxDepth = 64;              // elements within elements

enum ELayoutBounds { eLayoutWithinBounds, eLayoutTooLarge, eLayoutTooDeep };
// The gate of LayoutParseText: the size, then the element depth as TinyXML
// will nest it (comments, CDATA sections, declarations and other "<!" or
// "<?" nodes nest nothing; quoted attribute values may hold ">"). It stops
// at the first bound passed; examined (optional) is the number of bytes it
// looked at, at most kLayoutMaxBytes + 1.
ELayoutBounds LayoutCheckBounds(const char* text, size_t* examined = nullptr);

// ---- attributes ----
// Every layout integer lies within +-kLayoutMaxNumber: far more than any
// screen size, position or id of a layout, and small enough that window
// placement (a position plus a size, a parent's origin plus a child's, a
// doubled margin) never leaves 32 bits.
constexpr int32_t kLayoutMaxNumber = int32_t(1) << 22;  // 4194304

// The attribute read the way "%d" reads it (leading integer). False when
// absent, not starting with a number or past 32 bits; out is then untouched.
// A number past +-kLayoutMaxNumber is cut to that bound with a WARNING
// naming the layout (the name LayoutParseText was given) and the attribute.
bool LayoutReadInt(const TiXmlElement* element, const char* name, int32_t& out);
// The attribute read as strtod reads it; false when absent or not finite.
// A number past +-kLayoutMaxNumber is cut to that bound, with the same
// WARNING as an integer's.
bool LayoutReadFloat(const TiXmlElement* element, const char* name, float& out);
// The attribute's text in UTF-16; false when absent.
bool LayoutReadText(const TiXmlElement* element, const char* name, KBasicString& out);
// UTF-8 to UTF-16; invalid sequences become U+FFFD and one log line names
// the attribute.
KBasicString LayoutTextFromUtf8(const char* text, const char* what);

// Picture n of the window's painter from "CutPicSet", "CutPicX", "CutPicY",
// "CutPicWidth", "CutPicHeight", "CutPicJambWidth", "CutPicJambHeight" (each
// only when present). 0 for a null element or window, else 1.
int XMLSetCutPicProperties(KWindowBase* window, int32_t picture, const TiXmlElement* element);
// Reports a picture a layout names that the game tree lacks (once per name,
// a WARNING; see core/KMissingNames.h). Empty names and "NONE.NONE" are no
// pictures; without a resource manager nothing is checked.
void LayoutCheckPicture(const KBasicString& name);

// Steps of the window reader (KWindowBase::XMLSetProperties), for windows
// that read their element in an order of their own:
// the title ("Title", "TitleUIStrID", "TitleX", "TitleY", the title colours);
// the size (the painter made when missing, "NoneValue", 0 when absent,
// "Width" and "Height" into the window and its painter);
void LayoutReadWindowSize(KWindowBase* window, TiXmlElement* element);
void LayoutReadWindowTitle(KWindowBase* window, TiXmlElement* element);
// the named parameters the window holds;
void LayoutReadWindowParameters(KWindowBase* window, TiXmlElement* element);
// "HAlign" to "HandleKeyInputList" (alignment, place, flags, borders);
// moveTo: "X" and "Y" move the window through MoveTo (flag 0) instead of
// setting its position.
void LayoutReadWindowPlacement(KWindowBase* window, TiXmlElement* element, bool moveTo);

// ---- converters (exact, case-sensitive words) ----
KColor StringConvertToColor(const KBasicString& word);   // any other word: 0, 0, 0, 0
int32_t GetShowTypeEnum(const KBasicString& word);       // any other: 0
int32_t GetFontTypeEnum(const KBasicString& word);       // "NONE" 0, "Shadow" 1, "Outline" 2, other 0
int32_t GetEffectAlphaTypeEnum(const KBasicString& word);  // "ByParent" 0, "ByRoot" 1, "BySelf" 2, other 3
int32_t StringConvertToFontSize(const KBasicString& word);  // any other: 51 (no size)
int32_t GetTextAlignmentEnum(const KBasicString& word);     // any other: 3
int32_t GetShowModeEnum(const KBasicString& word);          // any other: 2
int32_t GetWindowCommandEnum(const KBasicString& word);     // any other: 14
int32_t GetSubCommandEnum(const KBasicString& word);        // any other: 5
int32_t GetItemBufferTypeEnum(const KBasicString& word);    // any other: 5

constexpr int32_t kFontSizeUnknown = 51;

// The colour of an amount text by its digit count ("$" and "," skipped, any
// other character makes the count 0): the money colours of every window.
const KColor& GetMoneyAmountDifferColor(const KBasicString& amount);
// The same colour for an amount: the digits of its magnitude (0 has one).
// 64-bit, so a 32-bit signed amount and an unsigned one past 2^31 (the
// auction prices) both count their own digits.
const KColor& GetMoneyAmountDifferColor(int64_t amount);

// In region 6 the Turkish capitals are lowered first; then, in every
// region, a text whose first character is "A" to "Z" has every "A" to "Z"
// lowered. Independent of the process locale.
void MakeLowerCaseForRegion(KBasicString& text);

// Fits a text into a number of half-width cells (a wide character, U+1100
// and above, takes two): the text itself when it fits (flag cleared), else
// the text cut to the maximum less the suffix's cells, then the suffix (flag
// set). A maximum below the suffix's cells gives the suffix alone.
KBasicString StringTooLongProcess(const KBasicString& text, int32_t maxCells, const KBasicString& suffix,
                                  int32_t& shortened);
// The half-width cells of a text.
int32_t StringCellCount(std::u16string_view text);
// Fits a text into a pixel width at a text height: the text itself when it
// fits (flag cleared), else its longest fitting prefix plus the suffix (flag
// set), or the suffix alone when nothing fits.
KBasicString& StringTooLongProcess1(KBasicString& result, int32_t maxWidth, int32_t textHeight, int32_t& shortened,
                                    const KBasicString& suffix, const KBasicString& text);
