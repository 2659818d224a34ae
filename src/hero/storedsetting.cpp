/*
 * Reads numbers and switches from QSettings so that a value the user edited badly falls back or is
 * pulled into range, with one warning for each replaced value. It also checks once whether the
 * store can be read and written. Every warning goes through warnReplaced, which shows the stored
 * text as it was typed.
 */
#include "hero/storedsetting.h"

#include <QDebug>
#include <QSettings>
#include <QStringList>
#include <QVariant>
#include <cmath>

namespace StoredSetting {

namespace {

// The text as stored: an INI value such as "a,b" comes back as a list, so it is joined again and
// warnings and flag parsing see one string.
QString storedText(const QVariant &value)
{
    // A comma in an INI value makes it a list.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

void warnReplaced(const QString &key, const QVariant &stored, const QString &why,
                  const QString &used)
{
    qWarning().noquote() << QStringLiteral("Settings: \"%1\" holds \"%2\" (%3); using %4")
                                .arg(key, storedText(stored), why, used);
}

QString numberText(double value)
{
    // Nine significant digits in the shorter of fixed or exponent form, so 0.25 prints as 0.25 and
    // 1e12 as 1e+12.
    return QString::number(value, 'g', 9);
}

} // namespace

double number(const QSettings &settings, const QString &key, double fallback, Range range)
{
    const QVariant stored = settings.value(key);
    if (!stored.isValid())
        return fallback;

    bool ok = false;
    // A stored bool counts as not a number even though QVariant would turn it into 0 or 1; ok
    // stays false, so the check below rejects it.
    const double value = stored.typeId() == QMetaType::Bool ? 0 : stored.toDouble(&ok);
    // NaN is rejected here because every comparison with it is false, and it would otherwise pass
    // the clamp unchanged.
    if (!ok || std::isnan(value)) {
        warnReplaced(key, stored, QStringLiteral("not a number"), numberText(fallback));
        return fallback;
    }
    // Clamp, then round: with range 0 to 10, whole, "3.6" gives 4 (not a whole number) and "12.2"
    // gives 10 (out of range).
    double used = value < range.lowest    ? range.lowest
                  : value > range.highest ? range.highest
                                          : value;
    if (range.whole)
        used = std::round(used);
    if (used != value) {
        const char *why =
            value < range.lowest || value > range.highest ? "out of range" : "not a whole number";
        warnReplaced(
            key, stored,
            QStringLiteral("%1, accepted %2 to %3")
                .arg(QLatin1String(why), numberText(range.lowest), numberText(range.highest)),
            numberText(used));
    }
    return used;
}

bool flag(const QSettings &settings, const QString &key, bool fallback)
{
    const QVariant stored = settings.value(key);
    if (!stored.isValid())
        return fallback;
    if (stored.typeId() == QMetaType::Bool)
        return stored.toBool();
    const QString text = storedText(stored).trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("0"))
        return false;
    warnReplaced(key, stored, QStringLiteral("not true or false"),
                 fallback ? QStringLiteral("true") : QStringLiteral("false"));
    return fallback;
}

void checkAccess(QSettings &settings, bool &reported)
{
    // A file that could not be read keeps its status, and QSettings then refuses to write it.
    const bool unreadable = settings.status() != QSettings::NoError;
    // The sync only runs when the status is clean, and its result is then read back from status().
    if (!unreadable)
        settings.sync();
    if (reported || settings.status() == QSettings::NoError)
        return;
    reported = true;
    // There are three cases: a format error, an error present before syncing, or an error the sync
    // itself raised, which means writing failed.
    const char *what = settings.status() == QSettings::FormatError
                           ? "is not a valid settings file; using the defaults, and changes are "
                             "not kept"
                       : unreadable
                           ? "cannot be read; using the defaults, and changes are not kept"
                           : "cannot be written; changes are kept only until Zorbulon ends";
    qWarning().noquote() << "Settings:" << settings.fileName() << what;
}

} // namespace StoredSetting
