#pragma once

#include <QString>
#include <QStringList>

// Starting with the desktop the freedesktop way: a desktop entry in the user's autostart folder
// ($XDG_CONFIG_HOME/autostart, ~/.config/autostart by default) that the session starts at login.
namespace Autostart {

// The entry's path: <XDG config folder>/autostart/zorbulon.desktop.
QString entryPath();
// Whether the entry is there.
bool isEnabled();
// Writes the entry, starting `program`, or removes it. False (with a warning in the log) when
// the folder or file cannot be written or removed.
bool setEnabled(bool enabled, const QString &program);

// The argument the entry passes, by which the program knows the session started it.
QString marker();
// Whether `arguments` (the program's, its own name first) carry the marker.
bool startedBy(const QStringList &arguments);

// The text of the entry that starts `program` with the marker.
QString entryText(const QString &program);
// `program` as one argument of a desktop entry's Exec key, quoted and escaped as freedesktop.org
// desktop entries want (quoting, then the string escapes of the file format).
QString execArgument(const QString &program);

} // namespace Autostart
