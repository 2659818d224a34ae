#pragma once

#include <QDBusConnection>
#include <QJsonObject>
#include <QString>

// Zorbulon's scripts inside KWin, loaded through KWin's scripting interface on the session bus
// (org.kde.KWin /Scripting org.kde.kwin.Scripting): "zorbulon" reports the pointer and holds
// the two chords as KWin shortcuts; "zorbulon-arrows" holds the arrow keys while a snake game
// runs. Both are one script (data/kwin/zorbulon, compiled in) written with its settings into a
// private runtime folder. A script of the same name is unloaded before each load, so that one
// left behind by a run that crashed never piles up; the destructor unloads both.
class KWinScripts
{
public:
    static const char *const MainScript;
    static const char *const ArrowScript;

    explicit KWinScripts(const QDBusConnection &bus);
    ~KWinScripts();
    KWinScripts(const KWinScripts &) = delete;
    KWinScripts &operator=(const KWinScripts &) = delete;

    // (Re)loads the main script with the chords as the user reads them ("Left Shift + Left
    // Ctrl + Left Alt + X"). False, with errorString(), when KWin refused.
    bool loadMain(const QString &pointerOnOffChord, const QString &stopGameChord);
    // Loads or unloads the arrow keys' script.
    bool setArrowKeys(bool wanted);
    QString errorString() const { return m_error; }

    // A chord in KWin's form ("Shift+Ctrl+Alt+X"): KWin does not tell left and right modifiers
    // apart. Empty for a text that names no chord.
    static QString kwinKeys(const QString &chordText);

private:
    bool load(const QString &name, const QJsonObject &config);
    void unload(const QString &name);
    QDBusMessage callScripting(const QString &method, const QVariantList &args);

    QDBusConnection m_bus;
    QString m_folder;
    bool m_mainLoaded = false;
    bool m_arrowsLoaded = false;
    QString m_error;
};
