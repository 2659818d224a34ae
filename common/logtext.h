#pragma once

#include <QByteArray>
#include <QString>

// Text that came from the network, made safe for a log of one entry per line: a line feed or an
// escape sequence in a path or a changelog must not forge or hide an entry.
namespace LogText {

// How much of one value a log entry keeps by default.
constexpr qsizetype defaultMaxLength = 200;

// Control characters (C0, DEL, C1, the line and paragraph separators) and the backslash written
// as \n, \r, \t, \\ or \xNN / \uNNNN; at most maxLength characters of the text are kept, and a
// cut is marked with "...(N more)". Everything else is kept as it is.
QString escaped(const QString &text, qsizetype maxLength = defaultMaxLength);
// Bytes of unknown encoding: valid UTF-8 is shown as text, every other byte as \xNN.
QString escaped(const QByteArray &bytes, qsizetype maxLength = defaultMaxLength);

} // namespace LogText
