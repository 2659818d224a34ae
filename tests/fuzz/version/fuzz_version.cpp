// Two versions as an appcast and the program may name them (one per line): "newer than" must be
// a strict order, whatever the text.
#include "fuzzsupport.h"
#include "updater.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    startQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString x = text.section(u'\n', 0, 0);
    const QString y = text.section(u'\n', 1);
    FUZZ_REQUIRE(!Updater::compare(x, x));
    FUZZ_REQUIRE(!(Updater::compare(x, y) && Updater::compare(y, x)));
    // Equal parts and then one more: newer.
    FUZZ_REQUIRE(Updater::compare(x + QStringLiteral(".0"), x));
    return 0;
}
