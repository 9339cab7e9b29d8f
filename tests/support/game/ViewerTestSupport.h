#pragma once
// The lines of a game text-image viewer as texts, for the suites of the
// viewer, the help windows and the guide tips: a label as its text and size
// ("B@16", a colour as "#rrggbb" after it), a picture as "[NAME wxh]", a
// spacer as "_w"; one string per viewer line.
#include <cstdio>
#include <string>
#include <vector>

#include "PlatformText.h"
#include "ui/KLabel.h"
#include "ui/KOrvanTextImageViewer.h"
#include "ui/KPictureBase.h"
#include "ui/KSpellTileFun.h"

// Describes the viewer's lines: a label as its text and size ("B@16"), a
// colour as "#rrggbb" after it, a picture as "[NAME wxh]", a spacer as "_w".
inline std::vector<std::string> ViewerLineTexts(KOrvanTextImageViewer* viewer) {
    std::vector<std::string> lines;
    for (KViewerLine* line : viewer->m_vecLines) {
        std::string text;
        for (KWindowBase* window : line->m_vecSubWindows) {
            if (!text.empty()) text += " ";
            if (window->IsKindOf(KRUNTIME_CLASS(KLabel))) {
                auto* label = static_cast<KLabel*>(window);
                std::string words;
                for (const KBasicString& piece : label->GetLines()) words += Platform::Utf16ToUtf8(piece.View());
                text += words + "@" + std::to_string(label->m_nFontSize);
                if (!(label->m_pText->m_Color == KColor{255, 255, 255, 255})) {
                    char colour[16];
                    std::snprintf(colour, sizeof colour, "#%02x%02x%02x", label->m_pText->m_Color.r, label->m_pText->m_Color.g,
                                  label->m_pText->m_Color.b);
                    text += colour;
                }
            } else if (window->IsKindOf(KRUNTIME_CLASS(KSimplePicture))) {
                const KSpellTileFun* tiles = window->m_pSpellTile;
                const std::string name = tiles && tiles->Count() ? Platform::Utf16ToUtf8(tiles->m_vecCutPic[0]->m_strPicName.View()) : "";
                text += "[" + name + " " + std::to_string(window->m_nWidth) + "x" + std::to_string(window->m_nHeight) + "]";
            } else {
                text += "_" + std::to_string(window->m_nWidth);
            }
        }
        lines.push_back(text);
    }
    return lines;
}

