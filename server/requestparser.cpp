/*
 * Parses an HTTP/1.x request head incrementally from byte chunks. feed() appends to one buffer,
 * capped just past maxHeadLength, and resumes its newline search where the last one stopped. The
 * first line goes to parseRequestLine(), later ones to parseHeaderLine(), and the blank line ends
 * the head after checkHeaders(). Every failure goes through reject(), which records status and
 * reason and drops the buffer; after Complete, extra bytes wait in the buffer for reset().
 */
#include "requestparser.h"

#include <cctype>

namespace {

// The characters of a method or header name ("token" in HTTP's grammar).
bool isTokenChar(char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    // Besides letters and digits only this punctuation forms a token; space, ':' and '"' do not.
    return c != 0 && QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
}

bool isToken(const QByteArray &text)
{
    if (text.isEmpty())
        return false;
    for (char c : text)
        if (!isTokenChar(c))
            return false;
    return true;
}

QByteArray trimmedSpace(const QByteArray &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Only space and tab are trimmed: " \tgzip, br \t" gives "gzip, br".
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t'))
        ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

RequestParser::State RequestParser::reject(int status, const QString &reason)
{
    _status = status;
    _reason = reason;
    _state = State::Rejected;
    // Nothing more is read from a rejected stream.
    _buffer.clear();
    _consumed = _lineStart = _scanned = 0;
    return _state;
}

RequestParser::State RequestParser::rejectLongLine()
{
    // With no complete line yet the long one is the request line, hence 414; any later line is a
    // header, hence 431.
    return _lines == 0 ? reject(414, QStringLiteral("request line too long"))
                       : reject(431, QStringLiteral("header line too long"));
}

void RequestParser::reset()
{
    // The bytes after the finished head are saved before reinitialising and fed again, so a
    // pipelined request already received can complete within this call.
    const QByteArray rest = remainder();
    *this = RequestParser();
    if (!rest.isEmpty())
        feed(rest);
}

RequestParser::State RequestParser::feed(const QByteArray &bytes)
{
    if (_state == State::Rejected)
        return _state;
    if (_state == State::Complete) {
        _buffer += bytes; // the next request's, read after this one is answered
        return _state;
    }
    qsizetype offset = 0;
    while (offset < bytes.size() && _state == State::NeedMore) {
        // Blank lines before a request are skipped, as HTTP allows, without being kept.
        if (!_started) {
            // Leading CR and LF bytes are dropped unbuffered; a chunk of only blank lines leaves
            // started() false.
            while (offset < bytes.size() && (bytes[offset] == '\r' || bytes[offset] == '\n'))
                ++offset;
            if (offset == bytes.size())
                break;
            _started = true;
        }
        // Never more than one byte beyond the limit is held, however much arrives at once.
        const qsizetype room = maxHeadLength + 1 - (_buffer.size() - _consumed);
        const qsizetype take = qMin(room, bytes.size() - offset);
        _buffer.append(bytes.constData() + offset, take);
        offset += take;

        while (_state == State::NeedMore) {
            const qsizetype end = _buffer.indexOf('\n', _scanned);
            if (end < 0)
                break;
            _scanned = end + 1;
            const qsizetype lineLength =
                end - _lineStart - (end > _lineStart && _buffer[end - 1] == '\r' ? 1 : 0);
            const QByteArray line = _buffer.mid(_lineStart, lineLength);
            _lineStart = end + 1;
            if (lineLength > maxLineLength)
                return rejectLongLine();
            // A blank line ends the head only after the request line.
            if (_lines > 0 && line.isEmpty()) {
                if (!checkHeaders())
                    return _state;
                _consumed = _lineStart;
                _state = State::Complete;
                break;
            }
            const bool ok = _lines == 0 ? parseRequestLine(line) : parseHeaderLine(line);
            if (!ok)
                return _state;
            ++_lines;
        }
        if (_state == State::Complete)
            break;
        // The next chunk resumes the newline search at the end of what is held, so no byte is
        // scanned twice.
        _scanned = _buffer.size();
        // The line so far, with room for the carriage return that may end it.
        if (_buffer.size() - _lineStart > maxLineLength + 1)
            return rejectLongLine();
        if (_buffer.size() - _consumed > maxHeadLength)
            return reject(431, QStringLiteral("request head too large"));
    }
    // Later bytes of this chunk are kept unread, after those already taken into the buffer.
    if (_state == State::Complete && offset < bytes.size())
        _buffer.append(bytes.constData() + offset, bytes.size() - offset);
    return _state;
}

bool RequestParser::parseRequestLine(const QByteArray &line)
{
    // Bytes below space or from DEL up are refused, tab included.
    for (char c : line)
        if (uchar(c) < 0x20 || uchar(c) >= 0x7f) {
            reject(400, QStringLiteral("control or non-ASCII character in the request line"));
            return false;
        }
    // Splitting on single spaces makes a doubled space an empty part, so the count is no longer
    // three.
    const QList<QByteArray> parts = line.split(' ');
    if (parts.size() == 2 && isToken(parts[0]) && parts[1].startsWith('/')) {
        reject(400, QStringLiteral("HTTP/0.9 requests are not served"));
        return false;
    }
    if (parts.size() != 3 || !isToken(parts[0]) || parts[1].isEmpty()) {
        reject(400, QStringLiteral("malformed request line"));
        return false;
    }
    if (!parts[1].startsWith('/')) {
        reject(400, QStringLiteral("the request target is not a path"));
        return false;
    }
    const QByteArray &version = parts[2];
    // Exactly "HTTP/d.d": "HTTP/1.10" and "http/1.1" fail here, while "HTTP/2.0" passes here and
    // gets 505 below.
    if (version.size() != 8 || !version.startsWith("HTTP/") || version[6] != '.'
        || !std::isdigit(uchar(version[5])) || !std::isdigit(uchar(version[7]))) {
        reject(400, QStringLiteral("malformed HTTP version"));
        return false;
    }
    if (version[5] != '1') {
        reject(505, QStringLiteral("only HTTP/1.x is served"));
        return false;
    }
    _request.method = parts[0];
    _request.target = parts[1];
    _request.minorVersion = version[7] - '0';
    return true;
}

bool RequestParser::parseHeaderLine(const QByteArray &line)
{
    // _lines counts the request line, so the n-th header is checked with _lines equal to n: the
    // 100th passes, the 101st is refused.
    if (_lines > maxHeaderCount) {
        reject(431, QStringLiteral("more than %1 header lines").arg(maxHeaderCount));
        return false;
    }
    if (line.startsWith(' ') || line.startsWith('\t')) {
        reject(400, QStringLiteral("folded header line"));
        return false;
    }
    // No colon gives -1 and a leading colon 0; both are refused, and a space before the colon
    // fails the token check.
    const qsizetype colon = line.indexOf(':');
    const QByteArray name = line.left(colon);
    if (colon <= 0 || !isToken(name)) {
        reject(400, QStringLiteral("malformed header line"));
        return false;
    }
    const QByteArray value = trimmedSpace(line.mid(colon + 1));
    for (char c : value)
        if ((uchar(c) < 0x20 && c != '\t') || uchar(c) == 0x7f) {
            reject(400, QStringLiteral("control character in a header value"));
            return false;
        }
    // Names are lowercased, so lookups such as "host" and "transfer-encoding" compare lowercase.
    _request.headers.append({name.toLower(), value});
    return true;
}

bool RequestParser::checkHeaders()
{
    int hosts = 0;
    QByteArray length;
    for (const auto &h : _request.headers) {
        if (h.first == "host")
            ++hosts;
        if (h.first != "content-length")
            continue;
        bool digits = !h.second.isEmpty();
        for (char c : h.second)
            digits = digits && std::isdigit(uchar(c));
        // Repeats pass only with identical text: "5" twice passes, "5" and "05" are refused, as is
        // any sign or space.
        if (!digits || (!length.isNull() && length != h.second)) {
            reject(400, QStringLiteral("invalid Content-Length"));
            return false;
        }
        length = h.second;
    }
    // HTTP/1.0 may omit or repeat Host; from 1.1 exactly one is required.
    if (_request.minorVersion >= 1 && hosts != 1) {
        reject(400, hosts == 0 ? QStringLiteral("HTTP/1.1 request without a Host header")
                               : QStringLiteral("more than one Host header"));
        return false;
    }
    if (!length.isNull() && _request.hasHeader("transfer-encoding")) {
        reject(400, QStringLiteral("both Content-Length and Transfer-Encoding"));
        return false;
    }
    return true;
}

RequestParser::Result RequestParser::parse(const QByteArray &bytes)
{
    // A fresh parser per call: an incomplete head gives NeedMore, and bytes after the head are not
    // returned.
    RequestParser parser;
    Result result;
    result.state = parser.feed(bytes);
    result.request = parser.request();
    result.status = parser.rejectionStatus();
    result.reason = parser.rejectionReason();
    return result;
}
