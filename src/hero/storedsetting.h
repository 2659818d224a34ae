#pragma once

#include <QString>

class QSettings;

// Reading stored settings defensively: the settings file is the user's to edit, and a value
// that hides the hero or floods the log must not survive a start.
namespace StoredSetting {

// The accepted values of one numeric setting: lowest to highest, whole numbers only or not.
struct Range
{
    double lowest;
    double highest;
    bool whole = false;
};

// The number stored under `key`, or `fallback` when the key is absent or holds no number; a
// number outside `range` gives the nearest accepted value (a whole range rounds). Every
// replaced value is logged as one warning naming the key, the stored text and the value used.
double number(const QSettings &settings, const QString &key, double fallback, Range range);

// The switch stored under `key` ("true"/"false", or 1/0), else `fallback` (logged as above).
bool flag(const QSettings &settings, const QString &key, bool fallback);

// Writes pending changes and says once, through `reported`, that the store cannot be read or
// written (a read-only folder, a folder where the file belongs): the program goes on with what
// it holds in memory.
void checkAccess(QSettings &settings, bool &reported);

} // namespace StoredSetting
