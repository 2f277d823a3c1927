/*
 * Compares names and makes lookup keys from them, working on bytes while the names are ASCII and
 * decoding to QString for Unicode case rules otherwise.
 */
#include "name_comparison.h"

#include "ascii_text.h"

#include <QList>
#include <QString>

bool namesEqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a == b) return true;
    // A response head may hold a million names.
    if (ascii::isAscii(a) && ascii::isAscii(b)) return ascii::equalIgnoringCase(a, b);
    const QString left = QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size()));
    const QString right = QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size()));
    return left.compare(right, Qt::CaseInsensitive) == 0;
}

std::string caseFoldedName(std::string_view name) {
    if (ascii::isAscii(name)) return ascii::lower(name);
    QString folded;
    // Folds whole code points, since one past U+FFFF takes two QChars and neither half has a case
    // folding.
    for (const uint codePoint : QString::fromUtf8(name.data(), qsizetype(name.size())).toUcs4())
        folded.append(QChar::fromUcs4(QChar::toCaseFolded(char32_t(codePoint))));
    return folded.toStdString();
}
