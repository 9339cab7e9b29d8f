/*
 * Reads XML window layouts: text is bounded and parsed, then the attributes and nested elements of
 * an element are applied to a window. LayoutCheckBounds runs inside LayoutParseText, ahead of the
 * parser. The LayoutRead helpers for single attributes return false and leave their output alone
 * when the attribute is missing or unreadable, so a caller can keep its default.
 * KWindowBase::XMLSetProperties runs the stages in a fixed order, with size and pictures ahead of
 * the title that is measured against them. Pictures and children are created on the way and
 * configured by the same call, so reading recurses along the document.
 */
#include "ui/KLayoutReader.h"

#include <tinyxml.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "PlatformText.h"
#include "core/KException.h"
#include "core/KMissingNames.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "render/KRenderInterface.h"
#include "resources/KResource.h"
#include "resources/ResourceManager.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowBase.h"
#include "ui/KWindowManager.h"

namespace {

constexpr int kLayoutReaderLogCategory = 13;
// "EnumIndex" sizes the picture list: larger indices are refused.
constexpr int32_t kLayoutMaxEnumIndex = 1023;

// Without a renderer the width is 0, so the shortening code below takes a text as fitting any room
// that is not negative.
int32_t LayoutTextWidth(const KBasicString& text, int32_t height) {
    if (!g_KRenderInterface) return 0;
    return int32_t(g_KRenderInterface->CalcTextWidth(text.c_str(), height, 0));
}

}  // namespace

// Malformed bytes only cause a warning; the conversion goes on and the caller still gets a text.
// "what" names the attribute for the log line and may be null, as may the text, which then gives
// an empty string.
KBasicString LayoutTextFromUtf8(const char* text, const char* what) {
    if (!text) return KBasicString();
    if (!Platform::IsWellFormedUtf8(text)) {
        const std::u16string name = Platform::Utf8ToUtf16(what ? what : "");
        CLogManager::Instance()->LogMessage(LOG_WARNING, kLayoutReaderLogCategory,
                                            u"Layout: \"%s\" is not valid UTF-8; bad bytes shown as U+FFFD\n",
                                            name.c_str());
    }
    return KBasicString(std::u16string_view(Platform::Utf8ToUtf16(text)));
}

namespace {

bool LayoutNameByte(unsigned char c) {
    // TinyXML starts an element at a letter, "_" or any byte of a UTF-8
    // sequence.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80;
}

// The end of the first "close" at or after p, or null.
const char* LayoutSkipPast(const char* p, const char* end, const char* close, size_t length) {
    // memchr jumps to the next candidate for the first byte of "close", and the room behind it is
    // tested again before memcmp, so nothing past "end" is read. In "a-b-->" the dash after "a"
    // fails the comparison and the search resumes one byte later. "length" must be at least 1.
    for (const char* q = p; q + length <= end; ++q) {
        q = static_cast<const char*>(std::memchr(q, close[0], size_t(end - q)));
        if (!q || q + length > end) return nullptr;
        if (std::memcmp(q, close, length) == 0) return q + length;
    }
    return nullptr;
}

}  // namespace

// A flat scan that runs before the parser and tracks nesting with one counter, so its own cost
// does not grow with depth. It judges only size and depth: text that is cut off or badly formed
// still counts as within bounds and is left for TinyXML to report. "examined" may be null;
// otherwise it receives the number of bytes covered when the scan stopped.
ELayoutBounds LayoutCheckBounds(const char* text, size_t* examined) {
    if (!text) text = "";
    // One byte past the limit is enough to tell: a text of exactly kLayoutMaxBytes passes, and a
    // larger one is refused without measuring the rest of it.
    const size_t size = strnlen(text, kLayoutMaxBytes + 1);
    if (size > kLayoutMaxBytes) {
        if (examined) *examined = size;
        return eLayoutTooLarge;
    }
    const char* p = text;
    const char* const end = text + size;
    int32_t depth = 0;
    ELayoutBounds result = eLayoutWithinBounds;
    while (p < end) {
        p = static_cast<const char*>(std::memchr(p, '<', size_t(end - p)));
        if (!p) {
            p = end;
            break;
        }
        ++p;
        const char* next = nullptr;
        if (end - p >= 3 && std::memcmp(p, "!--", 3) == 0) {
            // The search starts behind the opening dashes, so these cannot serve as part of the
            // closing "-->". Markup inside a comment or a CDATA section is skipped and adds no
            // depth.
            next = LayoutSkipPast(p + 3, end, "-->", 3);
        } else if (end - p >= 8 && std::memcmp(p, "![CDATA[", 8) == 0) {
            next = LayoutSkipPast(p + 8, end, "]]>", 3);
        } else if (p < end && *p == '/') {
            // End tag names are not matched against start tags. The counter stops at 0, so stray
            // end tags cannot lower it and gain extra levels for later elements.
            if (depth > 0) --depth;
            next = LayoutSkipPast(p, end, ">", 1);
        } else if (p < end && LayoutNameByte(static_cast<unsigned char>(*p))) {
            // A start tag: to its ">" outside quotes; "/>" closes it at once.
            char quote = 0;
            // Quotes are tracked because a ">" inside an attribute value does not end the tag: in
            // <a t="x>y"> the tag ends at the last character.
            const char* q = p;
            for (; q < end; ++q) {
                if (quote) {
                    if (*q == quote) quote = 0;
                } else if (*q == '"' || *q == '\'') {
                    quote = *q;
                } else if (*q == '>') {
                    break;
                }
            }
            // q[-1] stays inside the tag, because the first byte is a name byte and the loop
            // cannot stop on it. A "/" before a closing quote does not count, since the byte
            // before ">" is then the quote.
            const bool empty = q < end && q[-1] == '/';
            // An empty element never touches the counter, while a start tag cut off by the end of
            // the text does count as opened. Exactly kLayoutMaxDepth open levels are accepted; the
            // next one ends the scan.
            if (!empty && ++depth > kLayoutMaxDepth) {
                p = q < end ? q + 1 : end;
                result = eLayoutTooDeep;
                break;
            }
            next = q < end ? q + 1 : nullptr;
        } else {
            // "<!DOCTYPE", "<?xml" and anything else TinyXML reads up to ">".
            next = LayoutSkipPast(p, end, ">", 1);
        }
        // The construct has no end, so the rest of the text belongs to it and counts as examined.
        // The result stays within bounds.
        if (!next) {
            p = end;
            break;
        }
        p = next;
    }
    if (examined) *examined = size_t(p - text);
    return result;
}

// Returns true only for a document that parsed without error and has a root element. The document
// is cleared first, so a refused text leaves it empty instead of holding an earlier layout. A null
// text reads as an empty one and fails; a null source only leaves the name in the log lines blank.
bool LayoutParseText(TiXmlDocument& document, const char* text, const char16_t* source) {
    document.Clear();
    switch (LayoutCheckBounds(text)) {
    case eLayoutTooLarge:
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLayoutReaderLogCategory,
                                            u"Layout \"%s\": refused, larger than %d bytes\n", source ? source : u"",
                                            int32_t(kLayoutMaxBytes));
        return false;
    case eLayoutTooDeep:
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLayoutReaderLogCategory,
                                            u"Layout \"%s\": refused, elements nested deeper than %d levels\n",
                                            source ? source : u"", kLayoutMaxDepth);
        return false;
    case eLayoutWithinBounds:
        break;
    }
    // TinyXML steps over a UTF-8 sequence by the length its first byte
    // announces, also when the text ends inside the sequence, and then reads
    // past the end: it gets a copy followed by four more zero bytes.
    std::string padded(text ? text : "");
    padded.append(4, '\0');
    // TinyXML copies names and values into its own nodes, so the padded buffer may go away when
    // this method returns.
    document.Parse(padded.c_str(), nullptr, TIXML_ENCODING_UTF8);
    // The document carries the layout's name for the log lines of its readers.
    document.SetValue(Platform::Utf16ToUtf8(source ? source : u""));
    if (!document.Error() && document.RootElement()) return true;
    // A text can parse cleanly and still hold no element, for example a lone comment. TinyXML has
    // no error description then, so the reason is supplied here.
    const std::u16string reason = Platform::Utf8ToUtf16(document.Error() ? document.ErrorDesc() : "no element");
    CLogManager::Instance()->LogMessage(LOG_ERROR, kLayoutReaderLogCategory,
                                        u"Layout \"%s\": malformed XML at row %d: %s\n", source ? source : u"",
                                        document.ErrorRow(), reason.c_str());
    return false;
}

namespace {
// The WARNING of a number past the layout bound: the layout, the attribute,
// the number read and the bound taken.
void LogLayoutNumberCut(const TiXmlElement* element, const char* name, const std::string& number, int32_t cut) {
    // The name read here is the one LayoutParseText stored with SetValue. An element that belongs
    // to no document is logged with an empty layout name.
    const TiXmlDocument* document = element->GetDocument();
    const std::u16string layout = Platform::Utf8ToUtf16(document ? document->Value() : "");
    const std::u16string attribute = Platform::Utf8ToUtf16(name);
    const std::u16string written = Platform::Utf8ToUtf16(number);
    CLogManager::Instance()->LogMessage(LOG_WARNING, kLayoutReaderLogCategory,
                                        u"Layout \"%s\": \"%s\" = %s is out of range, %d taken\n", layout.c_str(),
                                        attribute.c_str(), written.c_str(), cut);
}
}  // namespace

// Returns false with "out" unchanged when the attribute is missing, has no leading number or does
// not fit 32 bits. Text behind the digits is ignored, so "12px" gives 12. A number that fits 32
// bits but passes kLayoutMaxNumber is cut to that bound with a warning and still counts as read.
bool LayoutReadInt(const TiXmlElement* element, const char* name, int32_t& out) {
    if (!element) return false;
    const char* text = element->Attribute(name);
    if (!text) return false;
    // As "%d" reads it: leading white space, a sign, then digits.
    const char* p = text;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v') ++p;
    bool negative = false;
    // The sign is consumed either way and only "-" sets the flag. A digit must follow at once, so
    // "- 5" and "+-5" count as absent.
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    if (*p < '0' || *p > '9') return false;
    int64_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        // Testing after each digit keeps the 64-bit value from overflowing, however long the digit
        // string is. One more than INT32_MAX is let through here because it is the magnitude of
        // INT32_MIN.
        if (value > int64_t(INT32_MAX) + 1) return false;  // past 32 bits: absent
    }
    if (negative) value = -value;
    // With the sign applied, "2147483648" is refused here while "-2147483648" goes on to the
    // layout bound.
    if (value > INT32_MAX || value < INT32_MIN) return false;
    if (value > kLayoutMaxNumber || value < -kLayoutMaxNumber) {
        const int64_t cut = value > 0 ? kLayoutMaxNumber : -kLayoutMaxNumber;
        LogLayoutNumberCut(element, name, std::to_string(value), int32_t(cut));
        value = cut;
    }
    out = int32_t(value);
    return true;
}

// Follows the contract of LayoutReadInt: false leaves "out" unchanged, and text behind the number
// is ignored. strtod also accepts words such as "inf" and "nan", which the finite test refuses.
bool LayoutReadFloat(const TiXmlElement* element, const char* name, float& out) {
    if (!element) return false;
    const char* text = element->Attribute(name);
    if (!text) return false;
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text) return false;
    const float f = float(value);
    if (!std::isfinite(f)) return false;
    // Held to the integers' bound too: a float a window turns into pixels
    // (a jamb, a cut) then stays within 32 bits.
    if (f > float(kLayoutMaxNumber) || f < -float(kLayoutMaxNumber)) {
        const int32_t cut = f > 0.0f ? kLayoutMaxNumber : -kLayoutMaxNumber;
        // Only the part strtod consumed is logged, without the text that follows the number.
        LogLayoutNumberCut(element, name, std::string(text, size_t(end - text)), cut);
        out = float(cut);
        return true;
    }
    out = f;
    return true;
}

// An attribute that is present but empty returns true with an empty text; only a missing one
// returns false. Callers can therefore clear a text from the layout.
bool LayoutReadText(const TiXmlElement* element, const char* name, KBasicString& out) {
    if (!element) return false;
    const char* text = element->Attribute(name);
    if (!text) return false;
    out = LayoutTextFromUtf8(text, name);
    return true;
}

// Only reports; the callers set the name whatever the outcome. Nothing is checked for an empty
// name, for kNullResourceName, before the resource manager exists or while CMissingNames is
// probing.
void LayoutCheckPicture(const KBasicString& name) {
    if (name.IsEmpty() || name == kNullResourceName || !CResourceManager::Exists()) return;
    if (CMissingNames::IsProbing()) return;
    const SResourceName parts(name);
    if (CResourceManager::Instance()->CheckResourceExisted(parts.m_strPkgName, parts.m_strObjName,
                                                           eResKind_Material) != RESOURCE_FOUND)
        CMissingNames::Report(eMissingName_Picture, name);
}

// Sets the painter entry "picture" from the attributes present on the element and leaves the
// others as they are. Returns 0 without doing anything when the element, the window or its
// m_pSpellTile is null. LayoutReadPictures calls it for the window element and for its "EnumPic"
// children, KListCtrl for a single entry.
int XMLSetCutPicProperties(KWindowBase* window, int32_t picture, const TiXmlElement* element) {
    K_GUARD_BEGIN
    if (!element || !window || !window->m_pSpellTile) return 0;
    KSpellTileFun* painter = window->m_pSpellTile;
    KBasicString name;
    if (LayoutReadText(element, "CutPicSet", name)) {
        LayoutCheckPicture(name);
        painter->CutPicSetName(picture, name);
    }
    float v = 0.0f;
    if (LayoutReadFloat(element, "CutPicX", v)) painter->CutPicX(picture, v);
    if (LayoutReadFloat(element, "CutPicY", v)) painter->CutPicY(picture, v);
    // A cut thinner than one pixel would split a picture into millions of
    // pieces: such a value is refused (0 still means the picture's own size).
    auto cutSize = [&](const char* key, float& out) {
        // Returns true only when the value may be passed on: 0.5 is logged and dropped, while 0
        // and 1 go through. A refused value has already been written to "out", so the caller must
        // look at the result.
        if (!LayoutReadFloat(element, key, out)) return false;
        if (out > 0.0f && out < 1.0f) {
            const std::u16string keyText = Platform::Utf8ToUtf16(key);
            CLogManager::Instance()->LogMessage(LOG_ERROR, kLayoutReaderLogCategory,
                                                u"Layout: \"%s\" = %f is below one pixel; the value is ignored\n",
                                                keyText.c_str(), double(out));
            return false;
        }
        return true;
    };
    if (cutSize("CutPicWidth", v)) painter->CutPicWidth(picture, v);
    if (cutSize("CutPicHeight", v)) painter->CutPicHeight(picture, v);
    if (LayoutReadFloat(element, "CutPicJambWidth", v)) painter->CutPicJambWidth(picture, v);
    if (LayoutReadFloat(element, "CutPicJambHeight", v)) painter->CutPicJambHeight(picture, v);
    return 1;
    K_GUARD_END(u"XMLSetCutPicProperties")
}

// --- the window element ------------------------------------------------------------

namespace {

// The element's own cut attributes go to the current picture, and each accepted "EnumPic" child
// goes to an index. The window needs its m_pSpellTile by now, which LayoutReadWindowSize sees to.
void LayoutReadPictures(KWindowBase* window, TiXmlElement* element) {
    KSpellTileFun* painter = window->m_pSpellTile;
    XMLSetCutPicProperties(window, painter->m_nCurPic, element);
    int32_t n = painter->Count();
    for (TiXmlElement* child = element->FirstChildElement("EnumPic"); child;
         child = child->NextSiblingElement("EnumPic")) {
        // "n" is the running index for children without "EnumIndex", and only those advance it.
        // With a count of 1 and children without an index, with index 5 and without an index
        // again, the entries written are 1, 5 and 2.
        int32_t index = n;
        bool placed = false;
        int32_t given = 0;
        if (LayoutReadInt(child, "EnumIndex", given)) {
            if (given < 0 || given > kLayoutMaxEnumIndex) {
                CLogManager::Instance()->LogMessage(LOG_ERROR, kLayoutReaderLogCategory,
                                                    u"Layout: \"EnumIndex\" %d refused (0 to %d)\n", given,
                                                    kLayoutMaxEnumIndex);
                continue;
            }
            index = given;
            placed = true;
        }
        // The list is sized for the index before the attributes are written to that entry.
        painter->CheckSize(index + 1, 1);
        XMLSetCutPicProperties(window, index, child);
        if (!placed) ++n;
    }
}

// Builds at most one title from "Title" or "TitleUIStrID", fits it into the window and appends it
// to m_vecStaticText. It reads the window's width, height and current cut picture, so size and
// pictures must be applied first.
void LayoutReadTitle(KWindowBase* window, TiXmlElement* element) {
    SStaticText* title = nullptr;
    KBasicString text;
    if (LayoutReadText(element, "Title", text)) {
        title = new SStaticText();
        title->m_strText = text;
        title->m_bShow = 1;
    }
    int32_t id = 0;
    // When both attributes are given the looked-up string replaces the literal one. If the lookup
    // fails there is no title at all: the one made from "Title" is deleted, and position and
    // colours are not read.
    if (LayoutReadInt(element, "TitleUIStrID", id)) {
        if (!title) title = new SStaticText();
        KBasicString looked;
        if (!KWindowManager::Exists() || KWindowManager::Instance()->GetUIStringbyID(id, &looked) != 0) {
            delete title;
            return;
        }
        title->m_strText = looked;
        title->m_bShow = 1;
    }
    if (!title) return;
    // The full text is kept here before "shorten" can replace m_strText with a cut one.
    title->m_strOriginal = title->m_strText;
    int32_t y = 0;
    if (LayoutReadInt(element, "TitleY", y)) title->m_nY = y;

    // The text height is what remains after the same margin above and below: a window 30 high with
    // "TitleY" 5 gives 20. "TitleY" must therefore be read before this line.
    const int32_t f = window->m_nHeight - 2 * title->m_nY;
    int32_t w = LayoutTextWidth(title->m_strText, f);
    const int32_t kind = window->GetWindowKind();
    int32_t titleX = 0;
    // Cuts the text only if it is wider than "room", then measures it again, because "w" is also
    // used for centring. The centre is that of the whole window, not of the room: a text 60 wide
    // in a window 100 wide starts at 20. A text wider than the window starts at 0.
    const auto shorten = [&](int32_t room) {
        if (room < w && !title->m_strText.IsEmpty()) {
            KBasicString shown;
            int32_t cut = 0;
            StringTooLongProcess1(shown, room, f, cut, KBasicString(u"..."), title->m_strText);
            title->m_strText = shown;
            title->m_bShortened = cut;
            w = LayoutTextWidth(title->m_strText, f);
        }
        const int32_t x = (window->m_nWidth - w) / 2;
        title->m_nX = x < 0 ? 0 : x;
    };
    // For these two button kinds in the English region "TitleX" is not read. The room is the width
    // less one text height, so a button 120 wide with a text height of 20 leaves 100.
    if (KSystemConfig::Instance()->IsEnglishRegion() &&
        (kind == eWindowKind_Button || kind == eWindowKind_PageSwitchButton)) {
        shorten(window->m_nWidth - f);
    } else if (LayoutReadInt(element, "TitleX", titleX)) {
        // An explicit position is taken as it is, and the text is not shortened in this case.
        title->m_nX = titleX;
    } else {
        // The room is the width less both jambs, a fractional jamb included,
        // cut to whole pixels.
        const SCutPicData* current = window->m_pSpellTile->AccessCutPic();
        const float jamb = current ? current->m_fBorderX : 0.0f;
        // A window 100 wide with jambs of 10.25 has 79.5 left, which becomes 79.
        shorten(int32_t(float(window->m_nWidth) - 2.0f * jamb));
    }
    int32_t c = 0;
    if (LayoutReadInt(element, "TitleColorR", c)) title->m_Color.r = uint8_t(c);
    if (LayoutReadInt(element, "TitleColorG", c)) title->m_Color.g = uint8_t(c);
    if (LayoutReadInt(element, "TitleColorB", c)) title->m_Color.b = uint8_t(c);
    KBasicString word;
    // The colour word is read after the single channels and replaces all four components, alpha
    // included. A word the table does not know gives a colour of all zeros.
    if (LayoutReadText(element, "TitleColor", word)) title->m_Color = StringConvertToColor(word);
    // From here the window's list holds the pointer; on the early return above the title was still
    // local and had to be deleted.
    window->m_vecStaticText.PushBack(title);
}

// Handles "BackPic" and "CoverPic" alike; "cover" selects which painter method makes the window.
// Each one made is then read like any other window, so it can hold pictures and children of its
// own.
void LayoutReadBackPictures(KWindowBase* window, TiXmlElement* element, const char* tag, int32_t cover) {
    KSpellTileFun* painter = window->m_pSpellTile;
    const SBackPicPlacement place{};  // (0, 0), 8 by 8, no jambs: the element sets the rest
    for (TiXmlElement* child = element->FirstChildElement(tag); child; child = child->NextSiblingElement(tag)) {
        KWindowBase* picture = nullptr;
        KBasicString kind;
        // "Kind" is optional here. With it a window of that class is requested and a failure is
        // logged; without it the painter makes its default kind, and a failure is skipped
        // silently.
        if (LayoutReadText(child, "Kind", kind)) {
            picture = cover ? painter->AddCoverPic(kind.c_str(), KBasicString(), place)
                            : painter->AddBackPic(kind.c_str(), KBasicString(), place);
            if (!picture) {
                const std::u16string t = Platform::Utf8ToUtf16(tag);
                CLogManager::Instance()->LogMessage(LOG_ERROR, kLayoutReaderLogCategory,
                                                    u"Layout: \"%s\" of unknown or non-window class \"%s\" skipped\n",
                                                    t.c_str(), kind.c_str());
                continue;
            }
        } else {
            picture = cover ? painter->AddCoverPic(KBasicString(), place) : painter->AddBackPic(KBasicString(), place);
            if (!picture) continue;
        }
        // Properties come before InitWindow because reading them creates the nested children.
        // KListCtrl::InitWindow, for one, picks up its pictures and scroll bar from those
        // children.
        picture->XMLSetProperties(child);
        picture->InitWindow();
    }
}

// Unlike the pictures, a child must name its class in "Kind". Children are made in document order,
// which matters to windows that find them by position, as KListCtrl::InitWindow does. A child that
// cannot be made is logged and the remaining ones are still read.
void LayoutReadChildren(KWindowBase* window, TiXmlElement* element) {
    for (TiXmlElement* child = element->FirstChildElement("Child"); child;
         child = child->NextSiblingElement("Child")) {
        KBasicString kind;
        if (!LayoutReadText(child, "Kind", kind)) {
            CLogManager::Instance()->LogMessage(LOG_WARNING, kLayoutReaderLogCategory,
                                                u"Layout: \"Child\" without \"Kind\" skipped\n");
            continue;
        }
        KWindowBase* made = window->AddClientWindow(kind.c_str(), 0);
        if (!made) {
            CLogManager::Instance()->LogMessage(LOG_ERROR, kLayoutReaderLogCategory,
                                                u"Layout: \"Child\" of unknown or non-window class \"%s\" skipped\n",
                                                kind.c_str());
            continue;
        }
        made->XMLSetProperties(child);
        made->InitWindow();
    }
}

// The attribute may hold a word or a number. "3" first goes through GetAlignEnum like any word and
// is then replaced by the number 3; a word that does not start with a number keeps the looked-up
// value. A missing attribute gives 6.
int32_t LayoutReadAlign(TiXmlElement* element, const char* name) {
    int32_t value = 6;
    KBasicString word;
    if (LayoutReadText(element, name, word)) value = KWindowManager::GetAlignEnum(word);
    int32_t number = 0;
    if (LayoutReadInt(element, name, number)) value = number;
    return value;
}

}  // namespace

// The order matters. LayoutReadWindowSize creates m_pSpellTile if needed, which the next stages
// use without testing; the title needs the size and the picture's jamb; placement comes last, so a
// "ShowType" takes effect when the children already exist. Returns 0 for a null element and 1
// otherwise.
int KWindowBase::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    if (!element) return 0;
    LayoutReadWindowSize(this, element);
    LayoutReadPictures(this, element);
    LayoutReadTitle(this, element);
    LayoutReadBackPictures(this, element, "BackPic", 0);
    LayoutReadBackPictures(this, element, "CoverPic", 1);
    LayoutReadWindowParameters(this, element);
    LayoutReadChildren(this, element);
    LayoutReadWindowPlacement(this, element, false);
    return 1;
    K_GUARD_END(u"KWindowBase::XMLSetProperties")
}

// Creates m_pSpellTile through Init if the window has none, so this must run before the other
// stages. "Width" and "Height" keep their old values when absent, while a missing "NoneValue"
// resets the field to 0.
void LayoutReadWindowSize(KWindowBase* window, TiXmlElement* element) {
    if (!window->m_pSpellTile) window->Init();
    int32_t v = 0;
    window->m_fNoneValue = LayoutReadInt(element, "NoneValue", v) ? float(v) : 0.0f;
    if (LayoutReadInt(element, "Width", v)) {
        window->m_nWidth = v;
        // The painter gets the size as well. "CutPicWidth" and "CutPicHeight" are read later, in
        // LayoutReadPictures, and so are applied after it.
        window->m_pSpellTile->CutPicWidth(float(v));
    }
    if (LayoutReadInt(element, "Height", v)) {
        window->m_nHeight = v;
        window->m_pSpellTile->CutPicHeight(float(v));
    }
}

// Entry to the title stage alone. The window must already have its size and m_pSpellTile. Each
// call that finds a title appends another one; earlier titles stay.
void LayoutReadWindowTitle(KWindowBase* window, TiXmlElement* element) {
    if (window && element) LayoutReadTitle(window, element);
}

// The window's parameter map decides which attributes are looked up: an attribute without an entry
// is ignored, and an entry without an attribute keeps its value. Values are read as integers, so
// "1.5" is stored as 1.
void LayoutReadWindowParameters(KWindowBase* window, TiXmlElement* element) {
    if (!window || !element || !window->m_pParamMap) return;
    int32_t v = 0;
    for (auto it = window->m_pParamMap->Begin(); !it.IsEnd(); ++it) {
        const std::string key = Platform::Utf16ToUtf8(it.Key().View());
        if (LayoutReadInt(element, key.c_str(), v)) it.Value() = float(v);
    }
}

// Applies position, visibility, focus and border attributes. "moveTo" selects MoveTo instead of
// SetRelativePos for the coordinates. Most attributes keep the old value when missing, but both
// alignments fall back to 6 and the borders to 0.
void LayoutReadWindowPlacement(KWindowBase* window, TiXmlElement* element, bool moveTo) {
    K_GUARD_BEGIN
    if (!window || !element) return;
    KWindowBase& w = *window;
    int32_t v = 0;
    w.m_nHAlign = LayoutReadAlign(element, "HAlign");
    w.m_nVAlign = LayoutReadAlign(element, "VAlign");
    // X and Y are applied one after the other, each with the current value of the other
    // coordinate, so an element giving only one of them leaves the other in place.
    if (LayoutReadInt(element, "X", v)) {
        if (moveTo) w.MoveTo(v, w.m_nY, 0);
        else w.SetRelativePos(v, w.m_nY);
    }
    if (LayoutReadInt(element, "Y", v)) {
        if (moveTo) w.MoveTo(w.m_nX, v, 0);
        else w.SetRelativePos(w.m_nX, v);
    }
    if (LayoutReadInt(element, "Hidden", v)) w.m_bHidden = v;
    KBasicString word;
    if (LayoutReadText(element, "EffectAlphaType", word)) {
        const int32_t mode = GetEffectAlphaTypeEnum(word);
        // An unknown word comes back as 3 and leaves the mode as it was.
        if (mode <= 2) w.m_byAlphaMode = uint8_t(mode);
    }
    if (LayoutReadInt(element, "NeedCalculateAlpha", v)) w.m_bNeedCalculateAlpha = v;
    if (LayoutReadInt(element, "AlphaLevel", v)) w.m_byAlphaLevel = uint8_t(v);
    if (LayoutReadInt(element, "NeedKeyFocus", v)) w.m_bNeedKeyFocus = v;
    if (LayoutReadInt(element, "CanDragDrop", v)) w.m_bCanDragDrop = v;
    if (LayoutReadInt(element, "BeCached", v)) w.m_bCached = v;
    if (LayoutReadText(element, "ShowType", word)) {
        const int32_t flags = GetShowTypeEnum(word);
        // An unknown word comes back as 0, and then ShowWindow is not called.
        if (flags) w.ShowWindow(flags, 0);
    }
    w.m_wBorderLeft = LayoutReadInt(element, "BorderLeft", v) ? uint16_t(v) : 0;
    w.m_wBorderRight = LayoutReadInt(element, "BorderRight", v) ? uint16_t(v) : 0;
    w.m_wBorderTop = LayoutReadInt(element, "BorderTop", v) ? uint16_t(v) : 0;
    w.m_wBorderBottom = LayoutReadInt(element, "BorderBottom", v) ? uint16_t(v) : 0;
    if (LayoutReadInt(element, "HandleKeyInputList", v)) w.m_bHandleKeyInputList = v;
    K_GUARD_END(u"LayoutReadWindowPlacement")
}

// --- converters --------------------------------------------------------------------

namespace {

struct SLayoutWord {
    const char16_t* word;
    int32_t value;
};

// Compares the word with the entries in table order and returns the first match, or "other" if
// there is none. The array size is deduced, so a table can grow without a count to maintain.
template <size_t N>
int32_t LayoutLookup(const SLayoutWord (&table)[N], const KBasicString& word, int32_t other) {
    for (const SLayoutWord& entry : table)
        if (word == entry.word) return entry.value;
    return other;
}

struct SLayoutColorWord {
    const char16_t* word;
    KColor color;
};

// Components run alpha, red, green, blue: "WhiteLowAlpha" has alpha 50 with full colour channels.
const SLayoutColorWord kLayoutColors[] = {
    {u"White", {255, 255, 255, 255}},      {u"Black", {255, 0, 0, 0}},
    {u"Blue", {255, 0, 0, 255}},           {u"Green", {255, 0, 255, 0}},
    {u"Yellow", {255, 255, 255, 0}},       {u"Orange", {255, 255, 180, 0}},
    {u"Red", {255, 255, 0, 0}},            {u"Gray", {255, 200, 200, 200}},
    {u"Purple", {255, 255, 0, 255}},       {u"DarkGreen", {255, 0, 220, 0}},
    {u"DarkYellow", {255, 220, 220, 0}},   {u"DarkGray", {255, 130, 130, 140}},
    {u"DarkOrange", {255, 220, 150, 0}},   {u"LightRed", {255, 255, 150, 150}},
    {u"LightBlue", {255, 150, 150, 255}},  {u"LightOrange", {255, 255, 140, 255}},
    {u"WhiteLowAlpha", {50, 255, 255, 255}}, {u"WhiteMidAlpha", {153, 255, 255, 255}},
};

// The values are bits that can be combined: "Show" is Display plus Focus, 2 + 16 = 18, and
// "ShowLock" adds Lock, 18 + 32 = 50.
const SLayoutWord kLayoutShowWords[] = {{u"Hide", 1},   {u"Display", 2}, {u"Minimize", 4},
                                        {u"Maximize", 8}, {u"Focus", 16}, {u"Lock", 32},
                                        {u"Unlock", 64}, {u"Show", 18},   {u"ShowLock", 50}};
const SLayoutWord kLayoutFontTypes[] = {{u"NONE", 0}, {u"Shadow", 1}, {u"Outline", 2}};
const SLayoutWord kLayoutAlphaTypes[] = {{u"ByParent", 0}, {u"ByRoot", 1}, {u"BySelf", 2}};
const SLayoutWord kLayoutFontSizes[] = {{u"Small", 12}, {u"Normal", 14}, {u"Large", 18}, {u"ExtraLarge", 20}};
const SLayoutWord kLayoutTextAligns[] = {{u"Left", 0}, {u"Right", 1}, {u"Middle", 2}};
const SLayoutWord kLayoutShowModes[] = {{u"ShowLastCursor", 0}, {u"AlwaysShowFormStart", 1}};
// Words must match letter for letter, so the spelling here is part of the layout format. No word
// gives 11, and GetWindowCommandEnum returns 14 for a word that is not in the table.
const SLayoutWord kLayoutCommands[] = {
    {u"", 0},                 {u"MissionSelect", 1},  {u"MissionCatalog", 2},   {u"MissionName", 3},
    {u"MissionTip", 4},       {u"ItemMergeName", 5},  {u"ItemManufact", 6},     {u"HideSubDice", 7},
    {u"HideSubDistribute", 8}, {u"StallItemSelect", 9}, {u"StallItemDoublClickBuy", 10},
    {u"NPCTradItemDown", 12}, {u"NPCTradItemUp", 13}};
const SLayoutWord kLayoutSubCommands[] = {{u"ComboBox", 1}, {u"RichEditorInput", 2}, {u"Leave", 3}};
const SLayoutWord kLayoutBufferTypes[] = {
    {u"Enabled", 0}, {u"Pressed", 1}, {u"Disabled", 2}, {u"Hover", 3}, {u"PressedLock", 4}};

// By digit count: 0 to 3, 4, 5, 6, 7, 8, 9 or more.
const KColor kLayoutMoneyColors[] = {{255, 255, 255, 255}, {255, 255, 255, 0},  {255, 30, 255, 0},
                                     {255, 3, 255, 211},   {255, 51, 102, 255}, {255, 173, 76, 255},
                                     {255, 255, 102, 0}};

}  // namespace

KColor StringConvertToColor(const KBasicString& word) {
    for (const SLayoutColorWord& entry : kLayoutColors)
        if (word == entry.word) return entry.color;
    return KColor{0, 0, 0, 0};
}

// Here 0 is not the value of any word, so LayoutReadWindowPlacement can read it as "not found".
// For font types an unknown word is the same as "NONE".
int32_t GetShowTypeEnum(const KBasicString& word) { return LayoutLookup(kLayoutShowWords, word, 0); }
int32_t GetFontTypeEnum(const KBasicString& word) { return LayoutLookup(kLayoutFontTypes, word, 0); }
// The fallback 3 lies above the known modes, which lets the caller reject it with a single
// comparison.
int32_t GetEffectAlphaTypeEnum(const KBasicString& word) { return LayoutLookup(kLayoutAlphaTypes, word, 3); }
int32_t StringConvertToFontSize(const KBasicString& word) {
    return LayoutLookup(kLayoutFontSizes, word, kFontSizeUnknown);
}
int32_t GetTextAlignmentEnum(const KBasicString& word) { return LayoutLookup(kLayoutTextAligns, word, 3); }
int32_t GetShowModeEnum(const KBasicString& word) { return LayoutLookup(kLayoutShowModes, word, 2); }
int32_t GetWindowCommandEnum(const KBasicString& word) { return LayoutLookup(kLayoutCommands, word, 14); }
int32_t GetSubCommandEnum(const KBasicString& word) { return LayoutLookup(kLayoutSubCommands, word, 5); }
int32_t GetItemBufferTypeEnum(const KBasicString& word) { return LayoutLookup(kLayoutBufferTypes, word, 5); }

// Counts the digits of a written amount, skipping "$" and ",", and picks a colour by their number.
// "$1,234,567" has 7 digits and takes entry 4. Leading zeros count as digits. The result refers to
// a static table and stays valid.
const KColor& GetMoneyAmountDifferColor(const KBasicString& amount) {
    K_GUARD_BEGIN
    int32_t digits = 0;
    for (int32_t i = amount.Length() - 1; i >= 0; --i) {
        const char16_t c = amount[i];
        if (c == u'$' || c == u',') continue;
        if (c >= u'0' && c <= u'9') {
            ++digits;
            continue;
        }
        // Any other character, a minus sign or a space included, discards the count, so such a
        // text gets the first colour.
        digits = 0;
        break;
    }
    if (digits <= 3) return kLayoutMoneyColors[0];
    if (digits >= 9) return kLayoutMoneyColors[6];
    // Only 4 to 8 digits get here, which gives the entries 1 to 5.
    return kLayoutMoneyColors[digits - 3];
    K_GUARD_END(u"GetMoneyAmountDifferColor")
}

// The numeric form starts at one digit, so 0 takes the first colour, and 12345 takes entry 2. A
// sign does not matter here, whereas the text form gives "-12345" the first colour.
const KColor& GetMoneyAmountDifferColor(int64_t amount) {
    K_GUARD_BEGIN
    int32_t digits = 1;
    // Division truncates toward zero, so a negative amount counts the
    // digits of its magnitude (INT64_MIN included, without negating it).
    for (int64_t rest = amount / 10; rest != 0; rest /= 10) ++digits;
    if (digits <= 3) return kLayoutMoneyColors[0];
    if (digits >= 9) return kLayoutMoneyColors[6];
    return kLayoutMoneyColors[digits - 3];
    K_GUARD_END(u"GetMoneyAmountDifferColor")
}

// Changes the text in place. For region 6 a set of letters is replaced first; the plain A to Z
// pass follows for every region, but only if the first character is then still an upper-case A to
// Z.
void MakeLowerCaseForRegion(KBasicString& text) {
    const int32_t length = text.Length();
    if (length == 0) return;
    if (KSystemConfig::Instance()->m_nRegionNo == 6) {
        for (int32_t i = 0; i < length; ++i) {
            char16_t& c = text[i];
            switch (c) {
            // This must come before the A to Z pass, which would turn "I" into a dotted "i"
            // instead of the dotless one.
            case u'I': c = u'\u0131'; break;
            case u'\u00C7': c = u'\u00E7'; break;
            case u'\u00D6': c = u'\u00F6'; break;
            case u'\u00DC': c = u'\u00FC'; break;
            case u'\u011E': c = u'\u011F'; break;
            case u'\u0130': c = u'i'; break;
            case u'\u015E': c = u'\u015F'; break;
            default: break;
            }
        }
    }
    // The first character decides for the whole text: "Hello World" becomes "hello world", while
    // "hELLO" stays unchanged.
    if (text[0] < u'A' || text[0] > u'Z') return;
    for (int32_t i = 0; i < length; ++i)
        if (text[i] >= u'A' && text[i] <= u'Z') text[i] = char16_t(text[i] - u'A' + u'a');
}

// Measures in cells per UTF-16 unit: units from 0x1100 up count 2, the rest 1. A surrogate pair is
// two such units and counts 4.
int32_t StringCellCount(std::u16string_view text) {
    int32_t cells = 0;
    for (char16_t unit : text) cells += unit >= 0x1100 ? 2 : 1;
    return cells;
}

// Cuts by cells, without measuring a font. With 8 cells and "..." as suffix, "abcdefghij" has room
// for 5 and becomes "abcde...". A text that fits comes back whole, with "shortened" 0.
KBasicString StringTooLongProcess(const KBasicString& text, int32_t maxCells, const KBasicString& suffix,
                                  int32_t& shortened) {
    shortened = 0;
    if (StringCellCount(text.View()) <= maxCells) return text;
    shortened = 1;
    const int32_t room = maxCells - StringCellCount(suffix.View());
    KBasicString out;
    int32_t cells = 0;
    for (char16_t unit : text.View()) {
        const int32_t w = unit >= 0x1100 ? 2 : 1;
        // A wide character is not split: with room for 5 cells, two of them use 4 and the third
        // ends the loop. If the suffix alone exceeds maxCells the room is negative, so the result
        // is just the suffix.
        if (cells + w > room) break;
        cells += w;
        out += unit;
    }
    out += suffix;
    return out;
}

// The counterpart of StringTooLongProcess in rendered pixels at a given text height. The returned
// reference is "result" itself.
KBasicString& StringTooLongProcess1(KBasicString& result, int32_t maxWidth, int32_t textHeight, int32_t& shortened,
                                    const KBasicString& suffix, const KBasicString& text) {
    const int32_t suffixWidth = LayoutTextWidth(suffix, textHeight);
    const int32_t room = maxWidth - suffixWidth;
    const int32_t textWidth = LayoutTextWidth(text, textHeight);
    // The whole text is tested without the suffix, so a text that exactly fills maxWidth is not
    // cut.
    if (maxWidth - textWidth >= 0) {
        result = text;
        shortened = 0;
        return result;
    }
    shortened = 1;
    if (room < 0) {
        result = suffix;
        return result;
    }
    const int32_t length = text.Length();
    // Finds the shortest prefix that reaches the room. With 10 pixels a character, maxWidth 100
    // and a suffix of 30, the room is 70 and the count stops at 7; the last character is then
    // dropped, leaving 6 plus the suffix, 90 pixels.
    int32_t i = 0;
    while (i < 2 * length && room > LayoutTextWidth(text.Mid(0, i), textHeight)) ++i;
    // Not even an empty prefix is narrower than the room, so the suffix stands alone. This also
    // keeps i - 1 below from becoming negative.
    if (i == 0) {
        result = suffix;
        return result;
    }
    if (room > LayoutTextWidth(text.Mid(0, i), textHeight))
        result = text.Mid(0, i);
    else
        result = text.Mid(0, i - 1);
    result += suffix;
    return result;
}
