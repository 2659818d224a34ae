#include "platform/kwinscripts.h"

#include "hero/keychords.h"

#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeySequence>
#include <QSaveFile>
#include <QStandardPaths>

const char *const KWinScripts::MainScript = "zorbulon";
const char *const KWinScripts::ArrowScript = "zorbulon-arrows";

namespace {

const int CallTimeoutMs = 5000;

QJsonObject shortcut(const char *id, const QString &name, const QString &keys)
{
    // KWin remembers a shortcut by its name and would bring back the keys stored under it: the
    // keys are part of the name, so a changed chord is a new shortcut.
    return QJsonObject{{QStringLiteral("id"), QLatin1String(id)},
                       {QStringLiteral("name"), QStringLiteral("%1 (%2)").arg(name, keys)},
                       {QStringLiteral("keys"), keys}};
}

QByteArray readResource(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

KWinScripts::KWinScripts(const QDBusConnection &bus) : m_bus(bus)
{
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        runtime = QDir::tempPath();
    m_folder = runtime + QStringLiteral("/zorbulon-kwin");
}

KWinScripts::~KWinScripts()
{
    if (m_arrowsLoaded)
        unload(QLatin1String(ArrowScript));
    if (m_mainLoaded)
        unload(QLatin1String(MainScript));
}

QString KWinScripts::kwinKeys(const QString &chordText)
{
    const KeyChords::Chord chord = KeyChords::parse(chordText);
    if (chord.isEmpty())
        return QString();
    Qt::KeyboardModifiers modifiers;
    if (chord.modifiers & (KeyChords::ShiftLeft | KeyChords::ShiftRight))
        modifiers |= Qt::ShiftModifier;
    if (chord.modifiers & (KeyChords::ControlLeft | KeyChords::ControlRight))
        modifiers |= Qt::ControlModifier;
    if (chord.modifiers & (KeyChords::AltLeft | KeyChords::AltRight))
        modifiers |= Qt::AltModifier;
    if (chord.modifiers & (KeyChords::SuperLeft | KeyChords::SuperRight))
        modifiers |= Qt::MetaModifier;
    return QKeySequence(QKeyCombination(modifiers, Qt::Key(chord.key)))
        .toString(QKeySequence::PortableText);
}

bool KWinScripts::loadMain(const QString &pointerOnOffChord, const QString &stopGameChord)
{
    const QString hide = kwinKeys(pointerOnOffChord);
    const QString stop = kwinKeys(stopGameChord);
    QJsonArray shortcuts;
    if (!hide.isEmpty())
        shortcuts.append(
            shortcut("pointerOnOff", QStringLiteral("Zorbulon: hide or show the hero"), hide));
    if (!stop.isEmpty())
        shortcuts.append(shortcut("stopGame", QStringLiteral("Zorbulon: stop the game"), stop));
    m_mainLoaded =
        load(QLatin1String(MainScript), QJsonObject{{QStringLiteral("pointer"), true},
                                                    {QStringLiteral("shortcuts"), shortcuts}});
    return m_mainLoaded;
}

bool KWinScripts::setArrowKeys(bool wanted)
{
    if (wanted == m_arrowsLoaded)
        return true;
    if (!wanted) {
        unload(QLatin1String(ArrowScript));
        m_arrowsLoaded = false;
        return true;
    }
    const QString name = QStringLiteral("Zorbulon: snake ");
    const QJsonArray shortcuts{
        shortcut("left", name + QStringLiteral("left"), QStringLiteral("Left")),
        shortcut("right", name + QStringLiteral("right"), QStringLiteral("Right")),
        shortcut("up", name + QStringLiteral("up"), QStringLiteral("Up")),
        shortcut("down", name + QStringLiteral("down"), QStringLiteral("Down"))};
    m_arrowsLoaded =
        load(QLatin1String(ArrowScript), QJsonObject{{QStringLiteral("pointer"), false},
                                                     {QStringLiteral("shortcuts"), shortcuts}});
    return m_arrowsLoaded;
}

QDBusMessage KWinScripts::callScripting(const QString &method, const QVariantList &args)
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(QStringLiteral("org.kde.KWin"), QStringLiteral("/Scripting"),
                                       QStringLiteral("org.kde.kwin.Scripting"), method);
    call.setArguments(args);
    return m_bus.call(call, QDBus::Block, CallTimeoutMs);
}

// The script is written in KWin's package layout, its settings in a line before the code.
bool KWinScripts::load(const QString &name, const QJsonObject &config)
{
    m_error.clear();
    const QByteArray code = readResource(QStringLiteral(":/kwin/zorbulon/contents/code/main.js"));
    const QByteArray metadata = readResource(QStringLiteral(":/kwin/zorbulon/metadata.json"));
    const QString codeFolder =
        m_folder + QLatin1Char('/') + name + QStringLiteral("/contents/code");
    const QString codePath = codeFolder + QStringLiteral("/main.js");
    QSaveFile codeFile(codePath);
    QSaveFile metadataFile(m_folder + QLatin1Char('/') + name + QStringLiteral("/metadata.json"));
    if (!QDir().mkpath(codeFolder) || !codeFile.open(QIODevice::WriteOnly)
        || !metadataFile.open(QIODevice::WriteOnly)) {
        m_error = QStringLiteral("cannot write the KWin script to %1").arg(codeFolder);
        return false;
    }
    codeFile.write("var zorbulonConfig = " + QJsonDocument(config).toJson(QJsonDocument::Compact)
                   + ";\n" + code);
    metadataFile.write(metadata);
    if (!codeFile.commit() || !metadataFile.commit()) {
        m_error = QStringLiteral("cannot write the KWin script to %1").arg(codeFolder);
        return false;
    }

    unload(name);
    const QDBusMessage loaded = callScripting(QStringLiteral("loadScript"), {codePath, name});
    if (loaded.type() != QDBusMessage::ReplyMessage || loaded.arguments().isEmpty()
        || loaded.arguments().first().toInt() < 0) {
        m_error = loaded.type() == QDBusMessage::ErrorMessage
                      ? loaded.errorMessage()
                      : QStringLiteral("KWin did not load %1").arg(codePath);
        return false;
    }
    const QDBusMessage started = callScripting(QStringLiteral("start"), {});
    if (started.type() == QDBusMessage::ErrorMessage) {
        m_error = started.errorMessage();
        unload(name);
        return false;
    }
    return true;
}

void KWinScripts::unload(const QString &name)
{
    callScripting(QStringLiteral("unloadScript"), {name});
}
