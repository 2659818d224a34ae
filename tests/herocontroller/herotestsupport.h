#pragma once

#include "hero/cursorsource.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QMetaMethod>
#include <QObject>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QVariant>

// Cursor and buttons as a test sets them.
struct FakeCursor : CursorSource
{
    QPointF pos;
    bool left = false;
    bool right = false;

    QPointF position() override { return pos; }
    bool leftButtonDown() override { return left; }
    bool rightButtonDown() override { return right; }
};

// Records every signal of one object, in emission order, as "name(arg,...)" or "name" when it
// has no arguments. Connected through the meta-object so that no signal can be forgotten.
class SignalRecorder : public QObject
{
public:
    explicit SignalRecorder(QObject *target)
    {
        const QMetaObject *mo = target->metaObject();
        for (int i = QObject::staticMetaObject.methodCount(); i < mo->methodCount(); ++i) {
            const QMetaMethod method = mo->method(i);
            if (method.methodType() != QMetaMethod::Signal)
                continue;
            const int slot = QObject::staticMetaObject.methodCount() + int(m_signals.size());
            m_signals.append(method);
            QMetaObject::connect(target, i, this, slot, Qt::DirectConnection);
        }
    }

    QStringList entries;

    // Only the entries whose signal name is one of `names`.
    QStringList only(const QStringList &names) const
    {
        QStringList out;
        for (const QString &e : entries)
            if (names.contains(e.section(QLatin1Char('('), 0, 0)))
                out << e;
        return out;
    }
    QStringList take()
    {
        QStringList out = entries;
        entries.clear();
        return out;
    }

    int qt_metacall(QMetaObject::Call call, int id, void **args) override
    {
        id = QObject::qt_metacall(call, id, args);
        if (id < 0 || call != QMetaObject::InvokeMetaMethod)
            return id;
        const QMetaMethod &method = m_signals.at(id);
        QString entry = QString::fromLatin1(method.name());
        if (method.parameterCount() > 0) {
            QStringList values;
            for (int i = 0; i < method.parameterCount(); ++i)
                values << QVariant(method.parameterMetaType(i), args[i + 1]).toString();
            entry += QLatin1Char('(') + values.join(QLatin1Char(',')) + QLatin1Char(')');
        }
        entries << entry;
        return -1;
    }

private:
    QList<QMetaMethod> m_signals;
};

// The warnings raised while some work runs, in order.
class WarningCapture
{
public:
    template <typename Work> static QStringList during(Work work)
    {
        captured().clear();
        const QtMessageHandler previous = qInstallMessageHandler(collect);
        work();
        qInstallMessageHandler(previous);
        return captured();
    }

private:
    static QStringList &captured()
    {
        static QStringList list;
        return list;
    }
    static void collect(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        if (type == QtWarningMsg)
            captured() << message;
    }
};

// The real settings file of one test case, in a folder of its own. QSettings works out the
// per-user folder from XDG_CONFIG_HOME only once per process, so every case also points it at
// its own folder; the file is read and written as text, independently of QSettings.
class SettingsStore
{
public:
    SettingsStore()
    {
        qputenv("XDG_CONFIG_HOME", m_dir.path().toLocal8Bit());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
    }

    QString fileName() const { return m_dir.filePath(QStringLiteral("Quenwick/Zorbulon.conf")); }

    // Keys as QSettings names them ("heroSettings/0/size") with their text in the file.
    QMap<QString, QString> read() const
    {
        QMap<QString, QString> values;
        QFile file(fileName());
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return values;
        QString group;
        QTextStream in(&file);
        while (!in.atEnd()) {
            const QString line = in.readLine().trimmed();
            if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
                group = line.mid(1, line.size() - 2);
            } else if (line.contains(QLatin1Char('='))) {
                QString key = line.section(QLatin1Char('='), 0, 0);
                key.replace(QLatin1Char('\\'), QLatin1Char('/'));
                values.insert(group.isEmpty() || group == QLatin1String("General")
                                  ? key
                                  : group + QLatin1Char('/') + key,
                              line.section(QLatin1Char('='), 1));
            }
        }
        return values;
    }

    // Replaces the file by these keys ("group/key", or "group/N/key" for a per-hero key).
    void write(const QMap<QString, QString> &values) const
    {
        QDir().mkpath(m_dir.filePath(QStringLiteral("Quenwick")));
        QFile file(fileName());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
        QTextStream out(&file);
        QString group;
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            QString key = it.key();
            QVERIFY(key.contains(QLatin1Char('/')));
            if (key.section(QLatin1Char('/'), 0, 0) != group) {
                group = key.section(QLatin1Char('/'), 0, 0);
                out << '[' << group << "]\n";
            }
            key = key.section(QLatin1Char('/'), 1);
            key.replace(QLatin1Char('/'), QLatin1Char('\\'));
            out << key << '=' << it.value() << '\n';
        }
    }

private:
    QTemporaryDir m_dir;
};
