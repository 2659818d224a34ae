/*
 * Keeps the session's autostart entry for Zorbulon: the entry's presence under the generic config
 * folder is the only "enabled" state. setEnabled writes the text built by entryText, whose Exec
 * line is the quoted program followed by the marker, or removes the file. startedBy later finds
 * that marker among the arguments of the program the session started.
 */
#include "app/autostart.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace Autostart {

QString entryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/autostart/zorbulon.desktop");
}

bool isEnabled()
{
    return QFileInfo::exists(entryPath());
}

QString marker()
{
    return QStringLiteral("--autostart");
}

bool startedBy(const QStringList &arguments)
{
    // mid(1) skips the program's own name, so only a real argument counts as the marker.
    return arguments.mid(1).contains(marker());
}

// Shell-style quoting comes first and the file format's escapes last, so backslashes added by
// quoting are doubled too. Example: a"b is quoted to "a\"b", then written as "a\\"b".
QString execArgument(const QString &program)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // An empty program is still quoted, giving "" as one empty argument.
    bool quote = program.isEmpty();
    for (const QChar c : program)
        quote = quote || reserved.contains(c);
    QString argument;
    if (quote) {
        argument = QStringLiteral("\"");
        for (const QChar c : program) {
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
                argument += u'\\';
            argument += c;
        }
        argument += u'"';
    } else {
        argument = program;
    }
    // Field codes start with %; a literal one is doubled.
    argument.replace(QStringLiteral("%"), QStringLiteral("%%"));
    // The file format's own escapes come last: a backslash is written twice.
    argument.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
    return argument;
}

QString entryText(const QString &program)
{
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Zorbulon\n"
                          "Comment=An animated hero on your desktop\n"
                          "Exec=%1 %2\n"
                          "Icon=zorbulon\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(execArgument(program), marker());
}

bool setEnabled(bool enabled, const QString &program)
{
    const QString path = entryPath();
    if (!enabled) {
        // Disabling succeeds when the entry is already gone.
        if (!QFileInfo::exists(path) || QFile::remove(path))
            return true;
        qWarning().noquote() << "Cannot remove the autostart entry" << path;
        return false;
    }
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        qWarning().noquote() << "Cannot make the autostart folder for" << path;
        return false;
    }
    // QSaveFile writes to a temporary file that commit() moves over the entry, so a failed write
    // leaves any old entry as it was.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(entryText(program).toUtf8()) >= 0
        && file.commit())
        return true;
    qWarning().noquote() << "Cannot write the autostart entry" << path << ":" << file.errorString();
    return false;
}

} // namespace Autostart
