/*
 * Turns a small markup script into rows of label and picture windows. The script is cut at its
 * line break marks, and each line is read from left to right as alternating plain text and tags.
 * Font tags change a pending label state that later text takes over, while an image tag fills a
 * pending image that is placed at once and then cleared. Text is wrapped against the width left on
 * the last row before its labels are created. A refused tag produces at most a debug message and
 * is skipped, and the rest of the script is still laid out.
 */
#include "ui/KOrvanTextImageViewer.h"

#include <algorithm>

#include "core/KException.h"
#include "core/KWideChar.h"
#include "core/LogManager.h"
#include "base/SysFunctionManager.h"
#include "files/KSystemConfig.h"
#include "render/KRenderInterface.h"
#include "resources/KResource.h"
#include "resources/ResourceManager.h"
#include "ui/KDialogBase.h"
#include "ui/KLabel.h"
#include "ui/KPictureBase.h"
#include "base/StringInfoManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanTextImageViewer, KTextImageViewer, 0)

void KOrvanTextImageViewer::class_PropertiesSetup() {}

namespace {

constexpr const char16_t* kViewerCmdPrefix = u"DEBUG:KOrvanTextImageViewer::Cmd ";
constexpr const char16_t* kViewerArguPrefix = u"DEBUG:KOrvanTextImageViewer::Argu ";

// A refusal: prefix, the quoted word, the rest; shown only while debug
// output is on.
void ViewerRefusal(const char16_t* prefix, const char16_t* word, const KBasicString& rest) {
    if (!IsDebugOutputOn() || !CStringInfoManager::Exists()) return;
    KBasicString text(prefix);
    if (word) {
        text += u"\"";
        text += word;
        text += u"\"";
    }
    text += rest;
    CStringInfoManager::Instance()->ShowGameMessage(text.c_str());
}
void ViewerRefusal(const char16_t* prefix, const char16_t* word, const char16_t* rest) {
    ViewerRefusal(prefix, word, KBasicString(rest));
}
void ViewerDebugText(const char16_t* text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

// Gives whole pixels with the fraction cut off, and 0 for null or empty text or when there is no
// renderer. Without a renderer text therefore counts as fitting wherever the available width is
// not negative.
int32_t ViewerTextWidth(const char16_t* text, int32_t size) {
    if (!g_KRenderInterface || !text || !text[0]) return 0;
    return int32_t(g_KRenderInterface->CalcTextWidth(text, size, 0));
}
int32_t ViewerPrefixWidth(const KBasicString& text, int32_t count, int32_t size) {
    return ViewerTextWidth(text.Mid(0, count).c_str(), size);
}

// Splits a tag at every delimiter (empty pieces kept); an empty tag has
// none. Counts every piece, keeps the first maxTokens.
int32_t SplitViewerTag(const KBasicString& tag, KBasicString* tokens, int32_t maxTokens, char16_t delimiter = u'_') {
    if (tag.IsEmpty()) return 0;
    int32_t count = 0;
    int32_t start = 0;
    const int32_t length = tag.Length();
    // Running up to and including length closes the last piece, which has no delimiter after it.
    for (int32_t i = 0; i <= length; ++i) {
        if (i < length && tag[i] != delimiter) continue;
        if (count < maxTokens) tokens[count] = tag.Mid(start, i - start);
        ++count;
        start = i + 1;
    }
    return count;
}

KBasicString ViewerUpper(const KBasicString& text) {
    KBasicString upper(text);
    upper.MakeUpper();
    return upper;
}

KBasicString ViewerNumberRest(const char16_t* rest, int32_t number) {
    KBasicString text;
    text.sprintf(u"%s%d", rest, number);
    return text;
}

}  // namespace

int32_t KOrvanTextImageViewer::ParseHelpScript_AddWindow(const KBasicString& script) {
    K_GUARD_BEGIN
    m_Label.Init();
    m_Image.Reset();
    // The uppercase copy serves only to find the break mark in either letter case. Its positions
    // are applied to the original script, so both strings must have the same length.
    const KBasicString upper = ViewerUpper(script);
    const int32_t length = script.Length();
    int32_t p = 0;
    // The body runs at least once, so an empty script still produces one new line. In ab<br>cd the
    // first mark is at 2 and the next line starts at 6. A script ending in a mark stops there,
    // because p then equals the length, and gets no further row.
    do {
        const int32_t br = upper.Find(u"<BR>", p);
        const int32_t end = br < 0 ? length : br;
        const KBasicString line = script.Mid(p, end - p);
        const int32_t lineLength = line.Length();
        int32_t i = 0;
        while (i < lineLength) {
            const int32_t open = line.Find(u"<", i);
            if (open < 0) {
                AddTextPiece(line.Mid(i, lineLength - i));
                break;
            }
            AddTextPiece(line.Mid(i, open - i));
            const int32_t close = line.Find(u">", open + 1);
            // A tag that is never closed takes the rest of its line. For a<FONT_SIZE=14>b, open is
            // 1 and close is 14, so the 12 characters between them form the tag and reading
            // resumes at 15.
            const int32_t tagEnd = close < 0 ? lineLength : close;
            ParseScriptCmd(line.Mid(open + 1, tagEnd - open - 1));
            i = tagEnd + 1;
        }
        AddNewLine();
        p = end + 4;
    } while (p < length);
    return 0;
    K_GUARD_END(u"KOrvanTextImageViewer::ParseHelpScript_AddWindow")
}

// Returns how many leading characters of the rest go on the current row. It is called for text
// already found to be too wide, and 0 means that nothing fits here.
int32_t KOrvanTextImageViewer::FitCount(const KBasicString& rest, int32_t available, int32_t size) const {
    K_GUARD_BEGIN
    const int32_t length = rest.Length();
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLEENGLISHBREAKLINE)) {
        int32_t sum = 0;
        char16_t one[2] = {0, 0};
        // Breaks at any character by adding up single widths. With characters 10 wide and 35
        // available, the sum passes the limit at the fourth, so 3 is returned.
        for (int32_t k = 0; k < length; ++k) {
            one[0] = rest[k];
            sum += ViewerTextWidth(one, size);
            if (sum > available) return k;
        }
        return length;
    }
    const int32_t limit = available - (KSystemConfig::Instance()->IsEnglishRegion() ? 5 : 0);
    // Finds the shortest prefix that reaches the limit. The index j taken from it is the last
    // character of the longest prefix still below the limit.
    int32_t n = 0;
    while (n < length && ViewerPrefixWidth(rest, n, size) < limit) ++n;
    const int32_t j = n - 2;
    // Fewer than two characters counted means that not even one stays below the limit, so the
    // answer is 0.
    if (j < 0) return std::max(j + 1, 0);
    int32_t space = j;
    while (space >= 0 && rest[space] != u' ') --space;
    // Moves a cut word to the next row if it fits there whole. For hello brave world at 10 per
    // character and a limit of 105, n is 11 and j is 9, inside brave. The space is at 5 and the
    // word with its space is 60 wide, so 6 is returned and the row ends after that space.
    if (space > 0) {
        int32_t wordEnd = j + 1;
        while (wordEnd < length && rest[wordEnd] != u' ') ++wordEnd;
        if (ViewerTextWidth(rest.Mid(space, wordEnd - space).c_str(), size) <= limit) return space + 1;
    }
    // With no usable space, or a word wider than the limit, the word itself is cut; the example
    // above would keep 10 characters.
    return j + 1;
    K_GUARD_END(u"KOrvanTextImageViewer::FitCount")
}

// Splits the text into labels, one per row, until the remainder fits behind what the last row
// already holds. Only the text of m_Label changes, so all the pieces share the pending size and
// colour.
void KOrvanTextImageViewer::AddTextPiece(const KBasicString& text) {
    K_GUARD_BEGIN
    const int32_t size = FontSize();
    int32_t start = 0;
    const int32_t length = text.Length();
    while (start < length) {
        const int32_t lineWidth = GetLastLineWidth();
        const int32_t available = m_nWidth - lineWidth - kRightMargin;
        const KBasicString rest = text.Mid(start, length - start);
        m_Label.m_strText = rest;
        m_Label.m_bTextSet = 1;
        if (ViewerTextWidth(rest.c_str(), size) <= available) {
            AddLabel(m_Label);
            return;
        }
        // A result of 0 on a row that already has content adds no label, since AddLabel ignores
        // empty text. The new row then gives the same text the full width to try again.
        int32_t k = std::clamp(FitCount(rest, available, size), 0, rest.Length());
        // A character wider than an empty line still takes a line of its own.
        if (k == 0 && lineWidth == 0) k = 1;
        m_Label.m_strText = rest.Mid(0, k);
        AddLabel(m_Label);
        AddNewLine();
        // Each pass must either move start forward or begin an empty row, otherwise the loop would
        // not end. This is why at least one character is taken on an empty row.
        start += k;
    }
    K_GUARD_END(u"KOrvanTextImageViewer::AddTextPiece")
}

void KOrvanTextImageViewer::AddLabel(STextViewerLabel& label) {
    K_GUARD_BEGIN
    if (!label.m_bTextSet) {
        ViewerDebugText(u"DEBUG:KOrvanTextImageViewer::AddLabel string\n");
        return;
    }
    if (label.m_strText.IsEmpty()) return;
    // AddTextPiece wraps using FontSize(), so that has to agree with the size chosen here for a
    // piece to fit its row.
    const int32_t size = label.m_bSizeSet ? label.m_nSize : kDefaultSize;
    const int32_t height = g_KRenderInterface ? int32_t(g_KRenderInterface->GetFontHeight(size, 0)) : 0;
    const int32_t width = ViewerTextWidth(label.m_strText.c_str(), size);
    KViewerLine* line = GetSubLine(width);
    if (!line) return;
    // The window is created by class name and then cast without a check, so the name passed must
    // belong to the type in the cast.
    auto* text = static_cast<KLabel*>(line->AddClientWindow(u"KLabel", 0, 0, width, height, 0, 1));
    if (!text) return;
    text->SetText(label.m_strText);
    text->SetTextSize(size);
    if (label.m_bColorSet) text->SetFontColor(label.m_Color);
    text->SetTextAlphaWrite(1);
    line->AddSubWindow(text);
    K_GUARD_END(u"KOrvanTextImageViewer::AddLabel")
}

// Splits a tag at underscores into a command and its attributes, and places an image as soon as
// its attributes are accepted. Attribute values cannot contain an underscore themselves:
// IMG_SRC=a_b.c leaves b.c as a piece without an equals sign, which is refused.
int32_t KOrvanTextImageViewer::ParseScriptCmd(const KBasicString& tag) {
    K_GUARD_BEGIN
    m_nTokenCount = SplitViewerTag(tag, m_astrTokens, kMaxTokens);
    if (m_nTokenCount < 1 || m_nTokenCount > kMaxTokens) {
        ViewerRefusal(kViewerCmdPrefix, u"_", u"Text separate count <1 或 >10 \n");
        return -1;
    }
    KBasicString command = m_astrTokens[0];
    const bool endTag = !command.IsEmpty() && command[0] == u'/';
    // An end tag is a lone piece such as /FONT, while a start tag needs at least one attribute, so
    // FONT on its own is refused.
    if (endTag) {
        if (m_nTokenCount != 1) {
            ViewerRefusal(u"DEBUG:KOrvanTextImageViewer::Cmd EndCmd(", u"/", u") Text separate count must be 1  \n");
            return -1;
        }
        command = command.Mid(1, command.Length() - 1);
    } else if (m_nTokenCount < 2) {
        ViewerRefusal(u"DEBUG:KOrvanTextImageViewer::Cmd StartCmd(", u"/", u") Text separate count must > 1  \n");
        return -1;
    }
    command.MakeUpper();
    int32_t kind;
    if (command == u"FONT")
        kind = eScriptCmd_Font;
    else if (command == u"IMG")
        kind = eScriptCmd_Img;
    else {
        ViewerRefusal(u"DEBUG:KOrvanTextImageViewer::Cmd Undefined Cmd, Please use FONT or IMG\n", nullptr, u"");
        return -1;
    }
    if (ParseScriptArgu(kind, endTag) != 0) return -1;
    if (kind == eScriptCmd_Img) {
        if (IsDebugOutputOn())
            CLogManager::Instance()->LogMessage(LOG_DEBUG, kLogCategory,
                                                u"DEBUG:KOrvanTextImageViewer() PicName=[%s]\n", m_Image.m_strName);
        PlaceImage(m_Image);
        // The flags have to be cleared after placing, or the next image tag would be refused for
        // repeating SRC.
        m_Image.Reset();
    }
    return 0;
    K_GUARD_END(u"KOrvanTextImageViewer::ParseScriptCmd")
}

int32_t KOrvanTextImageViewer::ParseScriptArgu(int32_t command, bool endTag) {
    K_GUARD_BEGIN
    if (endTag) {
        if (command == eScriptCmd_Img) {
            ViewerRefusal(kViewerArguPrefix, u"IMG", u" no EndCmd\n");
            return -1;
        }
        if (!m_Label.m_bSizeSet && !m_Label.m_bColorSet) {
            ViewerRefusal(kViewerArguPrefix, u"FONT", u" attr no setup\n");
            return -1;
        }
        // The end tag drops size and colour together and does not return to an outer font. Font
        // tags do not stack: a second SIZE before the end tag is refused, but a separate tag may
        // add a COLOR.
        m_Label.Init();
        return 0;
    }
    // Reading ends at the first empty piece, so a trailing underscore is harmless and anything
    // after a double underscore is ignored.
    for (int32_t t = 1; t < m_nTokenCount && !m_astrTokens[t].IsEmpty(); ++t) {
        KBasicString parts[3];
        const int32_t count = SplitViewerTag(m_astrTokens[t], parts, 3, u'=');
        if (count != 2) {
            ViewerRefusal(kViewerArguPrefix, u"=", u" Text separate count must be 2\n");
            return -1;
        }
        const KBasicString name = ViewerUpper(parts[0]);
        const KBasicString& value = parts[1];
        const int32_t number = KWtol(value.c_str());
        if (command == eScriptCmd_Font) {
            if (name == u"SIZE") {
                if (m_Label.m_bSizeSet) {
                    ViewerRefusal(kViewerArguPrefix, u"FONT", u" SIZE repeat\n");
                    return -1;
                }
                if (number != 12 && number != 14 && number != 16 && number != 18 && number != 20) {
                    ViewerRefusal(kViewerArguPrefix, u"FONT", u" SIZE must be 12, 14, 16, 18, 20\n");
                    return -1;
                }
                m_Label.m_nSize = number;
                m_Label.m_bSizeSet = 1;
            } else if (name == u"COLOR") {
                if (m_Label.m_bColorSet) {
                    ViewerRefusal(kViewerArguPrefix, u"FONT", u" COLOR repeat\n");
                    return -1;
                }
                const KBasicString rgb = ViewerUpper(value);
                // The letters must appear in the order R, G, B, and each number runs up to the
                // next letter. R255G128B0 has them at 0, 4 and 8, which gives 255, 128 and 0.
                const int32_t r = rgb.Find(u"R"), g = rgb.Find(u"G"), b = rgb.Find(u"B");
                if (r < 0 || g < 0 || b < 0 || !(r < g && g < b)) {
                    ViewerRefusal(kViewerArguPrefix, u"FONT", u" COLOR RGB no setup\n");
                    return -1;
                }
                const struct {
                    int32_t from, to;
                    uint8_t* slot;
                    const char16_t* rest;
                } channels[3] = {{r + 1, g, &m_Label.m_Color.r, u" COLOR R is not between 1～255\n"},
                                 {g + 1, b, &m_Label.m_Color.g, u" COLOR G is not between 1～255\n"},
                                 {b + 1, rgb.Length(), &m_Label.m_Color.b, u" COLOR B is not between 1～255\n"}};
                for (const auto& channel : channels) {
                    // The unsigned conversion turns a negative number into a very large one, so
                    // the single comparison rejects both ends and accepts 0 to 255.
                    const uint32_t byte = uint32_t(KWtol(rgb.Mid(channel.from, channel.to - channel.from).c_str()));
                    if (byte > 255) {
                        ViewerRefusal(kViewerArguPrefix, u"FONT", channel.rest);
                        return -1;
                    }
                    *channel.slot = uint8_t(byte);
                }
                m_Label.m_bColorSet = 1;
            } else {
                ViewerRefusal(kViewerArguPrefix, u"FONT", u" Undefined Argu, Please use SIZE, COLOR\n");
                return -1;
            }
            continue;
        }
        if (name == u"SRC") {
            if (m_Image.m_bNameSet) {
                ViewerRefusal(kViewerArguPrefix, u"IMG", u" SRC repeat\n");
                return -1;
            }
            m_Image.m_strName = value;
            m_Image.m_bNameSet = 1;
        } else if (name == u"WIDTH") {
            // The width must stay below that of the viewer: with m_nWidth 400, values 1 to 399
            // pass. A repeated WIDTH or HEIGHT replaces the earlier value, whereas SRC and
            // LEFTSPACE may be given once.
            if (number < 1 || number >= m_nWidth) {
                ViewerRefusal(kViewerArguPrefix, u"IMG", ViewerNumberRest(u" WIDTH out of range 0-", m_nWidth));
                return -1;
            }
            m_Image.m_nWidth = number;
            m_Image.m_bSizeSet = 1;
        } else if (name == u"HEIGHT") {
            if (number < 1) {
                ViewerRefusal(kViewerArguPrefix, u"IMG", u" HEIGHT can't be 0\n");
                return -1;
            }
            m_Image.m_nHeight = number;
            m_Image.m_bSizeSet = 1;
        } else if (name == u"LEFTSPACE") {
            if (m_Image.m_bLeftSpaceSet) {
                ViewerRefusal(kViewerArguPrefix, u"IMG", u" LEFTSPACE repeat\n");
                return -1;
            }
            if (number < 1 || number >= m_nWidth) {
                ViewerRefusal(kViewerArguPrefix, u"IMG", ViewerNumberRest(u" LEFTSPACE out of range 0-", m_nWidth));
                return -1;
            }
            m_Image.m_nLeftSpace = number;
            m_Image.m_bLeftSpaceSet = 1;
        } else {
            ViewerRefusal(kViewerArguPrefix, u"IMG", u" Undefined Argu, Please use SRC, WIDTH, HEIGHT, LEFTSPACE\n");
            return -1;
        }
    }
    return 0;
    K_GUARD_END(u"KOrvanTextImageViewer::ParseScriptArgu")
}

// Starts a new row when indent, picture and existing content together exceed the usable width. The
// indent is an empty window added before the picture, because it has to stand to its left on the
// row.
void KOrvanTextImageViewer::PlaceImage(STextViewerImage& image) {
    K_GUARD_BEGIN
    if (image.m_bSizeSet && image.m_bLeftSpaceSet &&
        image.m_nLeftSpace + image.m_nWidth + GetLastLineWidth() > m_nWidth - kRightMargin)
        AddNewLine();
    AddEmptyWindow(image.m_bLeftSpaceSet ? image.m_nLeftSpace : 0, 1);
    AddImage(image);
    K_GUARD_END(u"KOrvanTextImageViewer::PlaceImage")
}

// Chooses the picture name to load, which in certain dialogs comes from a package for the current
// region. False means that no picture may be shown; true leaves a usable name in out, which is the
// written one unless a regional resource is found.
bool KOrvanTextImageViewer::ResolveImageName(const KBasicString& written, KBasicString& out) {
    K_GUARD_BEGIN
    out = written;
    KWindowBase* top = this;
    while (top->m_pParent) top = top->m_pParent;
    uint16_t holder = KDialogBase::kNoDialogKind;
    if (top->IsKindOf(KRUNTIME_CLASS(KDialogBase))) holder = static_cast<KDialogBase*>(top)->GetDialogKind();
    const int32_t region = KSystemConfig::Instance()->m_nRegionNo;
    bool regional = holder == 0x807 || holder == 0x825;
    // This kind looks for regional pictures only outside regions 0, 1, 2 and 4, while the two
    // kinds above do so in every region.
    if (holder == 0x820) regional = !(region == 0 || region == 1 || region == 2 || region == 4);
    if (!regional) return true;
    const char16_t* suffix = nullptr;
    switch (region) {
    case 0:
    case 1: suffix = u""; break;
    case 2: suffix = u"JP"; break;
    case 4: suffix = u"CN"; break;
    case 5: suffix = u"QAV"; break;
    default: break;  // region 3 and regions above 5 have no regional pictures
    }
    if (!suffix) {
        ViewerDebugText(u"DEBUG:KOrvanTextImageViewer::AddImage region\n");
        return false;
    }
    // The first dot separates package and object. Pack.Pic in region 4 is looked up as Pic in
    // PackCN and becomes PackCN.Pic if found, otherwise it stays Pack.Pic. A name without a dot is
    // passed on as written.
    const int32_t dot = written.Find(u".");
    if (dot < 0 || !CResourceManager::Exists()) return true;
    KBasicString package = written.Mid(0, dot);
    package += suffix;
    const KBasicString object = written.Mid(dot + 1, written.Length() - dot - 1);
    if (CResourceManager::Instance()->CheckResourceExisted(package, object, eResKind_Material) == 100) {
        out = package;
        out += u".";
        out += object;
    }
    return true;
    K_GUARD_END(u"KOrvanTextImageViewer::ResolveImageName")
}

// Name and size are checked before a row is requested, so a picture refused here takes up no space
// of its own. The picture gets the resolved name, not the one in the script.
void KOrvanTextImageViewer::AddImage(STextViewerImage& image) {
    K_GUARD_BEGIN
    if (!image.m_bNameSet) {
        ViewerDebugText(u"DEBUG:KOrvanTextImageViewer::AddImage name\n");
        return;
    }
    if (image.m_strName.IsEmpty()) {
        ViewerDebugText(u"DEBUG:KOrvanTextImageViewer::AddImage name empty\n");
        return;
    }
    KBasicString name;
    if (!ResolveImageName(image.m_strName, name)) return;
    if (!image.m_bSizeSet) {
        ViewerDebugText(u"DEBUG:KOrvanTextImageViewer::AddImage size\n");
        return;
    }
    KViewerLine* line = GetSubLine(image.m_nWidth);
    if (!line) return;
    auto* picture = static_cast<KPictureBase*>(
        line->AddClientWindow(u"KSimplePicture", 0, 0, image.m_nWidth, image.m_nHeight, 0, 1));
    if (!picture) return;
    picture->SetPic(name);
    picture->SetTextAlphaWrite(1);
    line->AddSubWindow(picture);
    K_GUARD_END(u"KOrvanTextImageViewer::AddImage")
}
