// The settings file as a user (or a broken disk) may leave it: read as the program reads it, each
// value is the stored one when acceptable, else the nearest accepted one or the default.
#include "fuzzsupport.h"
#include "hero/storedsetting.h"

#include <QFile>
#include <QGuiApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <cmath>

static QTemporaryDir *folder = nullptr;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // A "@Variant(...)" value in the file can hold any type Qt knows, pictures included, which
    // need a GUI application (the program has one); the fuzzer found that with a QBitmap.
    startQt<QGuiApplication>(argc, argv);
    folder = new QTemporaryDir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A new name each time: QSettings caches a file it has read by its name, size and time.
    static int run = 0;
    const QString path = folder->filePath(QStringLiteral("Zorbulon-%1.conf").arg(++run));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            std::abort();
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    {
        const QSettings settings(path, QSettings::IniFormat);
        const struct
        {
            const char *key;
            StoredSetting::Range range;
        } numbers[] = {{"heroSettings/currentHero", {0, 18, true}},
                       {"heroSettings/opacity", {1, 10}},
                       {"heroSettings/boredInterval", {1000, 3600000, true}},
                       {"heroSettings/0/posOffsetX", {-500, 500}},
                       {"gameSettings/interval", {1000, 86400000, true}},
                       {"gameProbability/snake", {0, 100, true}}};
        for (const auto &n : numbers) {
            const double used = StoredSetting::number(settings, QLatin1String(n.key), 7, n.range);
            FUZZ_REQUIRE(used == 7 || (used >= n.range.lowest && used <= n.range.highest));
            FUZZ_REQUIRE(!n.range.whole || used == std::round(used));
        }
        for (const char *key : {"heroSettings/trailMouse", "gameSettings/active"})
            (void)StoredSetting::flag(settings, QLatin1String(key), true);
    }
    QFile::remove(path);
    return 0;
}
