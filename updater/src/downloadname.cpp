#include "downloadname.h"

#include <optional>

namespace DownloadName {

namespace {

// Reads "name=value" parameters after the disposition type, one at a time.
class ParameterReader
{
public:
    explicit ParameterReader(const QByteArray &header) : m_text(header)
    {
        // The disposition type ("attachment", "inline") comes first and carries no name.
        m_pos = m_text.indexOf(';');
        if (m_pos < 0)
            m_pos = m_text.size();
    }

    bool next(QByteArray *name, QByteArray *value)
    {
        while (m_pos < m_text.size()) {
            skipSpaceAnd(';');
            const qsizetype start = m_pos;
            while (m_pos < m_text.size() && m_text[m_pos] != '=' && m_text[m_pos] != ';')
                ++m_pos;
            *name = m_text.mid(start, m_pos - start).trimmed().toLower();
            if (m_pos >= m_text.size() || m_text[m_pos] == ';')
                continue; // a bare word: no value to read
            ++m_pos;
            skipSpaceAnd(0);
            *value = m_pos < m_text.size() && m_text[m_pos] == '"' ? quoted() : token();
            if (!name->isEmpty())
                return true;
        }
        return false;
    }

private:
    void skipSpaceAnd(char also)
    {
        while (m_pos < m_text.size()
               && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t' || m_text[m_pos] == also))
            ++m_pos;
    }

    // A quoted string with backslash escapes; an unterminated one runs to the end.
    QByteArray quoted()
    {
        QByteArray out;
        for (++m_pos; m_pos < m_text.size(); ++m_pos) {
            const char c = m_text[m_pos];
            if (c == '"') {
                ++m_pos;
                break;
            }
            if (c == '\\' && m_pos + 1 < m_text.size())
                ++m_pos;
            out += m_text[m_pos];
        }
        // Whatever follows the closing quote up to the next parameter is not part of it.
        while (m_pos < m_text.size() && m_text[m_pos] != ';')
            ++m_pos;
        return out;
    }

    QByteArray token()
    {
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && m_text[m_pos] != ';')
            ++m_pos;
        return m_text.mid(start, m_pos - start).trimmed();
    }

    const QByteArray &m_text;
    qsizetype m_pos = 0;
};

// charset'language'percent-encoded-text, as "filename*" carries it; nothing for a charset
// other than UTF-8 and ISO-8859-1 or a malformed value.
std::optional<QString> extendedValue(const QByteArray &value)
{
    const qsizetype first = value.indexOf('\'');
    const qsizetype second = first < 0 ? -1 : value.indexOf('\'', first + 1);
    if (second < 0)
        return std::nullopt;
    const QByteArray charset = value.left(first).trimmed().toLower();
    const QByteArray text = QByteArray::fromPercentEncoding(value.mid(second + 1));
    if (charset == "utf-8")
        return QString::fromUtf8(text);
    if (charset == "iso-8859-1")
        return QString::fromLatin1(text);
    return std::nullopt;
}

} // namespace

QString fromContentDisposition(const QByteArray &header)
{
    ParameterReader reader(header);
    QByteArray name;
    QByteArray value;
    std::optional<QString> plain;
    while (reader.next(&name, &value)) {
        if (name == "filename*") {
            if (const std::optional<QString> extended = extendedValue(value))
                return *extended;
        } else if (name == "filename" && !plain) {
            // Taken as it stands: a "%" in it is a percent sign (only filename* is encoded).
            plain = QString::fromUtf8(value);
        }
    }
    return plain.value_or(QString());
}

QString safe(const QString &name)
{
    QString last = name;
    last.replace(QLatin1Char('\\'), QLatin1Char('/'));
    last = last.section(QLatin1Char('/'), -1);
    // Control characters, and formatting ones that would make "exe.txt" read as "txt.exe".
    last.removeIf([](QChar c) {
        return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format
               || c.category() == QChar::Separator_Line
               || c.category() == QChar::Separator_Paragraph;
    });
    last = last.trimmed();
    // A name the file system cannot hold: shortened before its extension, whole characters.
    if (last.toUtf8().size() > MaxBytes) {
        const qsizetype dot = last.lastIndexOf(QLatin1Char('.'));
        const QString extension = dot > 0 && last.size() - dot <= 16 ? last.mid(dot) : QString();
        QString stem = last.left(last.size() - extension.size());
        while (!stem.isEmpty() && (stem + extension).toUtf8().size() > MaxBytes) {
            stem.chop(1);
            if (!stem.isEmpty() && stem.back().isHighSurrogate())
                stem.chop(1);
        }
        last = stem.trimmed() + extension;
    }
    if (last.isEmpty() || last == QLatin1String(".") || last == QLatin1String(".."))
        return QStringLiteral("Update.bin");
    return last;
}

QString numbered(const QString &name, int n)
{
    if (n == 0)
        return name;
    // The number goes before the extension, and before both parts of ".tar.gz" and the like.
    qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0 && name.mid(0, dot).endsWith(QLatin1String(".tar"), Qt::CaseInsensitive))
        dot -= 4;
    if (dot <= 0)
        dot = name.size();
    return name.left(dot) + QStringLiteral(" (%1)").arg(n) + name.mid(dot);
}

} // namespace DownloadName
