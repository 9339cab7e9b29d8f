/*
 * Shows a picture or a captured screen as a timed board transition, driven by one script line.
 * FromScript fills the members from the tokens, Run takes a board from the transition manager,
 * sets it up and starts it, and ToScript writes the members back as a line. Reading and writing
 * share one field order in which earlier flags decide whether later fields are present, so the two
 * must be changed together. ComputeRect turns alignment, margins and size into the rectangle Run
 * applies when a manual one is asked for.
 */
#include "script/ScriptBoard.h"

#include "core/KException.h"

#include "core/ClassPropertiesRiri.h"
#include "core/KMath.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "render/KBoardTransition.h"
#include "render/TransitionManager.h"
#include "resources/ResourceManager.h"
#include "scene/KViewport.h"
#include "script/ScriptEngineCmds.h"

IMPLEMENT_KRUNTIME_CLASS(KScriptBoard, KScriptCmd, 0)

namespace {

// Adds the label and number pairs offered for one selection property. The class name is fixed, so
// this serves KScriptBoard alone, and member must be spelled as in the K_PROPERTY line it belongs
// to.
void BoardChoices(const char16_t* member, std::initializer_list<std::pair<const char16_t*, int32_t>> choices) {
    for (const auto& [label, value] : choices)
        CClassPropertiesRiri::Instance()->AddSelEnumName(u"KScriptBoard", member, label, value);
}

// Truncated toward zero, then taken as an unsigned 16-bit number. A value
// from the script past int32's range (or no number) truncates as the
// processor does, to INT32_MIN, whose low 16 bits are 0.
int32_t BoardMargin(float value) { return static_cast<uint16_t>(TruncToInt32(value)); }

// A negative time would end the board transition with its fatal error: the
// line asked for nothing sensible, so the board shows for no time instead.
float BoardDuration(float seconds, const char16_t* which) {
    // NaN fails this comparison as well, so it is logged and turned into 0 like a negative time.
    if (seconds >= 0.0f) return seconds;
    CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"KScriptBoard::Run %s duration %f is below 0: 0\n",
                                        which, seconds);
    return 0.0f;
}

}  // namespace

void KScriptBoard::class_PropertiesSetup() {
    K_PROPERTY(KScriptBoard, m_bUseDefault, u"使用預設", CLASSVAR_BOOL, u"產生");
    K_PROPERTY(KScriptBoard, m_bResetDefault, u"重設預設", CLASSVAR_BOOL, u"產生");
    K_PROPERTY(KScriptBoard, m_byDefaultIndex, u"預設編號", CLASSVAR_BYTE, u"產生");
    K_PROPERTY(KScriptBoard, m_fInDuration, u"進入時間", CLASSVAR_FLOAT, u"時間");
    K_PROPERTY(KScriptBoard, m_fLastDuration, u"持續時間", CLASSVAR_FLOAT, u"時間");
    K_PROPERTY(KScriptBoard, m_fOutDuration, u"離開時間", CLASSVAR_FLOAT, u"時間");
    K_PROPERTY(KScriptBoard, m_bTop, u"最上層", CLASSVAR_BOOL, u"層級");
    K_PROPERTY(KScriptBoard, m_bFront, u"最前面", CLASSVAR_BOOL, u"層級");
    K_PROPERTY(KScriptBoard, m_bManualRect, u"手動範圍", CLASSVAR_BOOL, u"位置");
    K_PROPERTY(KScriptBoard, m_nHAlign, u"水平對齊", CLASSVAR_SELECTION, u"位置");
    // The numbers are the codes ComputeRect tests, not positions in the list: 0, 4 and 1 across,
    // 2, 4 and 3 down. Changing one here without the other would put the board at coordinate 0 on
    // that axis.
    BoardChoices(u"m_nHAlign", {{u"左", 0}, {u"中", 4}, {u"右", 1}});
    K_PROPERTY(KScriptBoard, m_nVAlign, u"垂直對齊", CLASSVAR_SELECTION, u"位置");
    BoardChoices(u"m_nVAlign", {{u"上", 2}, {u"中", 4}, {u"下", 3}});
    K_PROPERTY(KScriptBoard, m_nBorderType, u"單位", CLASSVAR_SELECTION, u"位置");
    BoardChoices(u"m_nBorderType", {{u"點(Pixel)", 0}, {u"螢幕比例(0~1)", 1}});
    K_PROPERTY(KScriptBoard, m_fBorderLeft, u"左邊界", CLASSVAR_FLOAT, u"位置");
    K_PROPERTY(KScriptBoard, m_fBorderRight, u"右邊界", CLASSVAR_FLOAT, u"位置");
    K_PROPERTY(KScriptBoard, m_fBorderTop, u"上邊界", CLASSVAR_FLOAT, u"位置");
    K_PROPERTY(KScriptBoard, m_fBorderBottom, u"下邊界", CLASSVAR_FLOAT, u"位置");
    K_PROPERTY(KScriptBoard, m_fWidth, u"寬", CLASSVAR_FLOAT, u"位置");
    K_PROPERTY(KScriptBoard, m_fHeight, u"高", CLASSVAR_FLOAT, u"位置");
    K_PROPERTY(KScriptBoard, m_nShowType, u"效果", CLASSVAR_SELECTION, u"效果");
    BoardChoices(u"m_nShowType", {{u"淡出淡入", 2}, {u"左移", 3}, {u"右移", 4}, {u"上移", 5}, {u"下移", 6}, {u"圓形", 7}});
    K_PROPERTY(KScriptBoard, m_nOpType, u"混色", CLASSVAR_SELECTION, u"效果");
    BoardChoices(u"m_nOpType", {{u"AlphaBlend", 0}, {u"Add", 1}, {u"BlendAdd", 2}});
    K_PROPERTY(KScriptBoard, m_nMaterialType, u"材質類型", CLASSVAR_SELECTION, u"目標");
    BoardChoices(u"m_nMaterialType", {{u"圖片", 0}, {u"擷取畫面", 1}});
    K_PROPERTY(KScriptBoard, m_strTexResName, u"圖片名稱", CLASSVAR_STRING, u"目標");
}

// Works out the board's rectangle for a view of w by h. Margins and size are first brought to
// pixels, then each axis is placed by its own alignment code. A code that matches no branch leaves
// that coordinate at 0, while the size is still filled in.
void KScriptBoard::ComputeRect(int32_t w, int32_t h, int32_t out[4]) const {
    K_GUARD_BEGIN
    int32_t left, right, top, bottom, width, height;
    // Type 0 takes the numbers as pixels; any other value takes them as shares of the view, so a
    // width of 0.5 in a view 1024 wide becomes 512.
    if (m_nBorderType == 0) {
        // Margins wrap at 16 bits: 65546 becomes 10 and -1 becomes 65535.
        left = BoardMargin(m_fBorderLeft);
        right = BoardMargin(m_fBorderRight);
        top = BoardMargin(m_fBorderTop);
        bottom = BoardMargin(m_fBorderBottom);
        // Unlike the margins, the size keeps its sign and its full 32-bit range.
        width = TruncToInt32(m_fWidth);
        height = TruncToInt32(m_fHeight);
    } else {
        left = BoardMargin(m_fBorderLeft * float(w));
        right = BoardMargin(m_fBorderRight * float(w));
        top = BoardMargin(m_fBorderTop * float(h));
        bottom = BoardMargin(m_fBorderBottom * float(h));
        width = TruncToInt32(m_fWidth * float(w));
        height = TruncToInt32(m_fHeight * float(h));
    }
    // Worked out wide and wrapped back to 32 bits as the processor's
    // arithmetic does, so a size from the script near int32's ends gives
    // a placement instead of an overflow.
    int64_t x = 0, y = 0;
    // With w 1024, width 200, left 20 and right 10: code 0 gives 20, code 1 gives 1024 - 10 - 200
    // = 814, and code 4 gives 824 / 2 - 10 + 20 = 422. When centred, both margins count, each
    // pushing the board away from its own side.
    if (m_nHAlign == 0) x = left;
    else if (m_nHAlign == 1) x = int64_t(w) - right - width;
    else if (m_nHAlign == 4) x = int32_t(uint32_t(int64_t(w) - width)) / 2 - int64_t(right) + left;
    // Same arithmetic as across, but the codes for the two edges are 2 and 3; 4 means centred on
    // both axes.
    if (m_nVAlign == 2) y = top;
    else if (m_nVAlign == 3) y = int64_t(h) - bottom - height;
    else if (m_nVAlign == 4) y = int32_t(uint32_t(int64_t(h) - height)) / 2 - int64_t(bottom) + top;
    // The order is x, y, width, height, which is how Run passes the four on to SetRect.
    out[0] = int32_t(uint32_t(x));
    out[1] = int32_t(uint32_t(y));
    out[2] = width;
    out[3] = height;
    K_GUARD_END(u"KScriptBoard::ComputeRect")
}

// Gets a board in one of three ways: a newly spawned one, the numbered default board set up
// afresh, or that default board as it stands. It returns as soon as the board has been started, so
// a script that should wait for the board needs a waiting command after this one.
int KScriptBoard::Run(double, KPawnBase*) {
    K_GUARD_BEGIN
    CTransitionManager* transitions = CTransitionManager::Instance();
    KBoardTransition* board = nullptr;
    bool setUp = true;
    if (!m_bUseDefault) {
        board = static_cast<KBoardTransition*>(transitions->SpawnTransition(TRANSITION_BOARD, m_bTop, m_bFront));
    } else {
        board = transitions->GetDefaultBoardTransition(m_bResetDefault, m_byDefaultIndex);
        // Without a reset the default board keeps the material and rectangle it already has; this
        // line then decides just the times and the effect.
        if (!m_bResetDefault) {
            setUp = false;
        } else if (board) {
            // A spawned board gets its level and front flag through SpawnTransition. The default
            // board is obtained without them, so they are applied here.
            transitions->MoveToTopLevel(board, m_bTop);
            transitions->MoveToFront(board, m_bFront);
        }
    }
    // With no board to show, the command counts as finished and the script carries on.
    if (!board) return eScriptRun_Next;
    if (setUp) {
        board->SetMaterial(m_nMaterialType, m_nOpType, m_strTexResName);
        // Without a manual rectangle SetRect is not called, and the board's placement is left to
        // the transition itself.
        if (m_bManualRect) {
            int32_t w = 0, h = 0;
            // With no active viewport the view counts as 0 by 0: shares of the view all come to 0,
            // while pixel margins and sizes still apply.
            if (g_pActiveViewport) {
                w = g_pActiveViewport->GetWidth();
                h = g_pActiveViewport->GetHeight();
            }
            int32_t rect[4];
            ComputeRect(w, h, rect);
            board->SetRect(rect[0], rect[1], rect[2], rect[3]);
        }
    }
    // One effect code is passed twice, so the board comes in and leaves with the same effect.
    board->ShowInOut(BoardDuration(m_fInDuration, u"in"), BoardDuration(m_fLastDuration, u"hold"),
                     BoardDuration(m_fOutDuration, u"out"), m_nShowType, m_nShowType, 1);
    return eScriptRun_Next;
    K_GUARD_END(u"KScriptBoard::Run")
}

// Writes the fields in the order FromScript takes them. Fields that would have no effect are left
// out: the default number when no default is used, and the whole setup block when a default board
// is shown without a reset.
KBasicString KScriptBoard::ToScript(int32_t) {
    K_GUARD_BEGIN
    KBasicString line = GetName();
    Write(line, m_bUseDefault);
    if (m_bUseDefault) {
        Write(line, m_bResetDefault);
        Write(line, int32_t(m_byDefaultIndex));
    }
    if (!m_bUseDefault || m_bResetDefault) {
        Write(line, m_bTop);
        Write(line, m_bFront);
        Write(line, m_nOpType);
        Write(line, m_nMaterialType);
        // The name is present for material type 0 alone. FromScript makes the same test, otherwise
        // every later field would be read one token off.
        if (m_nMaterialType == 0) Write(line, m_strTexResName);
        Write(line, m_bManualRect);
        if (m_bManualRect) {
            Write(line, m_nHAlign);
            Write(line, m_nVAlign);
            Write(line, m_nBorderType);
            Write(line, m_fBorderLeft);
            Write(line, m_fBorderRight);
            Write(line, m_fBorderTop);
            Write(line, m_fBorderBottom);
            Write(line, m_fWidth);
            Write(line, m_fHeight);
        }
    }
    Write(line, m_nShowType);
    Write(line, m_fInDuration);
    Write(line, m_fLastDuration);
    Write(line, m_fOutDuration);
    return EndScriptLine(line);
    K_GUARD_END(u"KScriptBoard::ToScript")
}

// Takes the tokens one after another, starting behind the command name. The flags just read decide
// which fields follow, and members whose fields are absent keep the values they had. The token
// count is not looked at, and the result is 0 for any line.
int KScriptBoard::FromScript(int32_t, const KBasicString* tokens) {
    K_GUARD_BEGIN
    // Past the 32 tokens everything reads as empty.
    int32_t i = 1;
    // Each call uses up one token, so the order of the calls below is the line format itself. The
    // empty string is static because a reference to it is handed out.
    auto next = [&]() -> const KBasicString& {
        static const KBasicString kEmpty;
        return i < kScriptMaxTokens ? tokens[i++] : kEmpty;
    };
    m_bUseDefault = ReadInt(next());
    if (m_bUseDefault) {
        m_bResetDefault = ReadInt(next());
        // Kept as one byte, so 257 in the script becomes 1.
        m_byDefaultIndex = static_cast<uint8_t>(ReadInt(next()));
    }
    if (!m_bUseDefault || m_bResetDefault) {
        m_bTop = ReadInt(next());
        m_bFront = ReadInt(next());
        m_nOpType = ReadInt(next());
        m_nMaterialType = ReadInt(next());
        if (m_nMaterialType == 0) {
            m_strTexResName = next();
            // The name is split at its first dot into package and object, so that a regional
            // package can be tried. With region 2, "Pack.Pic" is looked up as "PackJP.Pic". A name
            // without a dot stays as it was read.
            const int32_t dot = m_strTexResName.Find(u".");
            if (dot >= 0) {
                KBasicString package = m_strTexResName.Mid(0, dot);
                const KBasicString object = m_strTexResName.Mid(dot + 1, m_strTexResName.Length());
                const int32_t region = KSystemConfig::Instance()->m_nRegionNo;
                const char16_t* suffix = ScriptRegionSuffix(region);
                // The board's table has no underscore: "JP", "EN".
                if (suffix[0] == u'_') ++suffix;
                // Regions with an empty suffix skip the lookup and keep the plain name.
                if (suffix[0]) {
                    package += suffix;
                    // The regional name replaces the plain one only when the check returns exactly
                    // 100. After that ToScript writes the regional name, since the plain one is
                    // not kept.
                    if (CResourceManager::Exists() &&
                        CResourceManager::Instance()->CheckResourceExisted(package, object, 0) == 100) {
                        m_strTexResName = package;
                        m_strTexResName += u".";
                        m_strTexResName += object;
                    }
                }
            }
        }
        m_bManualRect = ReadInt(next());
        if (m_bManualRect) {
            m_nHAlign = ReadInt(next());
            m_nVAlign = ReadInt(next());
            m_nBorderType = ReadInt(next());
            m_fBorderLeft = ReadFloat(next());
            m_fBorderRight = ReadFloat(next());
            m_fBorderTop = ReadFloat(next());
            m_fBorderBottom = ReadFloat(next());
            m_fWidth = ReadFloat(next());
            m_fHeight = ReadFloat(next());
        }
    }
    // The effect and the three times stand at the end of every line, whichever of the blocks above
    // were present.
    m_nShowType = ReadInt(next());
    m_fInDuration = ReadFloat(next());
    m_fLastDuration = ReadFloat(next());
    m_fOutDuration = ReadFloat(next());
    return 0;
    K_GUARD_END(u"KScriptBoard::FromScript")
}
