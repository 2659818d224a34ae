/*
 * Makes text from the network printable on one log line. Each character goes through one shared
 * escaping rule; the two escaped overloads differ only in how they turn their input into
 * characters, and both add the same cut mark for what was dropped.
 */
#include "common/logtext.h"

#include <QList>

namespace {

bool isControl(char32_t c)
{
    // C0 controls, DEL with the C1 range, and the Unicode line and paragraph separators.
    return c < 0x20 || (c >= 0x7f && c < 0xa0) || c == 0x2028 || c == 0x2029;
}

void appendEscaped(QString &out, char32_t c)
{
    switch (c) {
    case '\n':
        out += QLatin1String("\\n");
        return;
    case '\r':
        out += QLatin1String("\\r");
        return;
    case '\t':
        out += QLatin1String("\\t");
        return;
    case '\\':
        out += QLatin1String("\\\\");
        return;
    default:
        break;
    }
    if (!isControl(c))
        out += QString::fromUcs4(&c, 1);
    else if (c < 0x100)
        out += QStringLiteral("\\x%1").arg(uint(c), 2, 16, QLatin1Char('0'));
    else
        out += QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
}

QString withCutMark(QString out, qsizetype rest)
{
    if (rest > 0)
        out += QStringLiteral("...(%1 more)").arg(rest);
    return out;
}

} // namespace

namespace LogText {

QString escaped(const QString &text, qsizetype maxLength)
{
    QString out;
    const QList<uint> codes = text.left(maxLength).toUcs4();
    for (uint c : codes)
        appendEscaped(out, char32_t(c));
    // The rest is counted in UTF-16 units: 250 units with a limit of 200 give "...(50 more)".
    return withCutMark(out, text.size() - qMin(text.size(), maxLength));
}

QString escaped(const QByteArray &bytes, qsizetype maxLength)
{
    const QByteArray kept = bytes.left(maxLength);
    QString out;
    // Valid UTF-8 decodes back to the same bytes; otherwise each byte stands alone.
    const QString text = QString::fromUtf8(kept);
    if (text.toUtf8() == kept) {
        for (uint c : text.toUcs4())
            appendEscaped(out, char32_t(c));
    } else {
        for (char byte : kept) {
            const uchar b = uchar(byte);
            // ASCII bytes still go through the shared rule, so a line feed becomes "\n" here too.
            if (b >= 0x80)
                out += QStringLiteral("\\x%1").arg(uint(b), 2, 16, QLatin1Char('0'));
            else
                appendEscaped(out, b);
        }
    }
    return withCutMark(out, bytes.size() - kept.size());
}

} // namespace LogText
