// What a client sends the content server, as its front reads it: the first byte says in what
// pieces the rest arrives. However it is cut, a stream reads as the same requests (or the same
// refusal) as when it arrives whole, within the parser's limits.
#include "fuzzsupport.h"
#include "requestparser.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    startQt(argc, argv);
    return 0;
}

static void requireSame(const HttpRequest &a, const HttpRequest &b)
{
    FUZZ_REQUIRE(a.method == b.method && a.target == b.target);
    FUZZ_REQUIRE(a.minorVersion == b.minorVersion && a.headers == b.headers);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const qsizetype piece = 1 + data[0] % 97;
    const QByteArray stream(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const RequestParser::Result whole = RequestParser::parse(stream);

    RequestParser parser;
    qsizetype offset = 0;
    while (offset < stream.size() && parser.state() == RequestParser::State::NeedMore) {
        parser.feed(stream.mid(offset, piece));
        offset += piece;
    }
    FUZZ_REQUIRE(parser.state() == whole.state);
    if (whole.state == RequestParser::State::Rejected) {
        FUZZ_REQUIRE(parser.rejectionStatus() == whole.status);
        FUZZ_REQUIRE(!parser.rejectionReason().isEmpty());
        return 0;
    }
    if (whole.state != RequestParser::State::Complete)
        return 0;
    requireSame(parser.request(), whole.request);
    // Pipelined requests after the first, kept while it is answered: each reads as the rest of
    // the stream read alone.
    parser.feed(stream.mid(offset));
    for (int next = 0; next < 8 && parser.state() == RequestParser::State::Complete; ++next) {
        const HttpRequest &request = parser.request();
        FUZZ_REQUIRE(!request.method.isEmpty() && !request.target.isEmpty());
        FUZZ_REQUIRE(request.headers.size() <= RequestParser::maxHeaderCount);
        for (const auto &header : request.headers)
            FUZZ_REQUIRE(header.first == header.first.toLower());
        (void)request.path();
        (void)request.query();
        (void)request.keepAlive();
        (void)request.hasBody();
        const RequestParser::Result alone = RequestParser::parse(parser.remainder());
        parser.reset();
        FUZZ_REQUIRE(parser.state() == alone.state);
        if (alone.state == RequestParser::State::Complete)
            requireSame(parser.request(), alone.request);
        if (alone.state == RequestParser::State::Rejected)
            FUZZ_REQUIRE(parser.rejectionStatus() == alone.status);
    }
    return 0;
}
