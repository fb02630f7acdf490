#pragma once
// The two print commands: which page they build. The preview itself is the
// window's business (src/app/PrintPreview.h); mirelo-batch writes a PDF.

#include "Host.h"

#include <QString>

namespace mirelo {

enum class PrintKind {
    All,               // 全て印刷: the letter text printed, no writing lines
    WithoutLetterText  // 紹介文以外印刷: writing lines in place of the letter text
};

// Renders the page as the print command would print it (the page generated
// from the letter as it stands) into a one-page A4 PDF at `path`. False when
// the file cannot be written.
bool writePagePdf(LetterContext &ctx, PrintKind kind, const QString &path);

} // namespace mirelo
