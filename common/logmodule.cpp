#include "common/logmodule.h"

#include <QDir>
#include <QFileInfo>
#include <QGlobalStatic>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <cstdio>
#include <vector>

Q_LOGGING_CATEGORY(lcHeroTrace, "zorbulon.hero.trace", QtInfoMsg)
Q_LOGGING_CATEGORY(lcKeyTrace, "zorbulon.keys.trace", QtInfoMsg)

namespace {

// The one lock of the handler. FileLogger::initialize takes it too while it swaps the file, so
// no entry is written into a file that is being closed.
QMutex &handlerMutex()
{
    static QMutex mutex;
    return mutex;
}

// A Qt warning raised while an entry is being written (from inside the handler) would wait for
// the lock its own thread holds.
thread_local bool insideHandler = false;

QString levelWord(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return QStringLiteral("DEBUG: ");
    case QtWarningMsg:
        return QStringLiteral("WARNING: ");
    case QtCriticalMsg:
        return QStringLiteral("CRITICAL: ");
    case QtFatalMsg:
        return QStringLiteral("FATAL: ");
    case QtInfoMsg:
        return QStringLiteral("INFO: ");
    }
    return QString();
}

void writeToStream(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

Q_GLOBAL_STATIC(FileLogger, loggerInstance)

FileLogger::~FileLogger()
{
    if (m_logFile.isOpen())
        m_logFile.close();
}

void FileLogger::initialize(QString moduleName)
{
    const QDateTime now = QDateTime::currentDateTime();
    qInstallMessageHandler(LoggerMessageOutput);

    bool opened = false;
    QString reason;
    QString fileName;
    {
        QMutexLocker locker(&handlerMutex());
        if (m_logFile.isOpen())
            m_logFile.close();
        m_writeFailed = false;
        // Each run gets a file of its own, also when another start took this second's name:
        // NewOnly creates the file atomically, so two processes never share one.
        for (int counter = 1; counter < 1000; ++counter) {
            fileName = LogModule::logFileName(moduleName, now, counter);
            m_logFile.setFileName(fileName);
            // Unbuffered: each entry is one write, and a failed one is not kept in memory.
            opened = m_logFile.open(QIODevice::Append | QIODevice::Text | QIODevice::NewOnly
                                    | QIODevice::Unbuffered);
            if (opened || !QFileInfo::exists(fileName))
                break;
        }
        reason = m_logFile.errorString();
        setEnabled(true);
    }

    // Enabled first so that the reason reaches standard error instead of being dropped.
    if (!opened)
        qWarning().noquote() << "Log File could not be open! Reason:" << reason;
    else
        LogModule::pruneLogFiles(moduleName, LogModule::keptLogFiles, fileName);
}

bool FileLogger::isInitialized() const
{
    return m_logFile.isOpen();
}

void FileLogger::writeMessage(const QString &message)
{
    const QByteArray bytes = message.toUtf8();
    if (m_logFile.write(bytes) == bytes.size() || m_writeFailed)
        return;
    m_writeFailed = true;
    writeToStream(stderr, QStringLiteral("Zorbulon cannot write its log file %1 (%2); later "
                                         "entries may be lost.\n")
                              .arg(m_logFile.fileName(), m_logFile.errorString()));
}

void FileLogger::setEnabled(const bool &value)
{
    m_isEnabled.store(value);
}

bool FileLogger::getEnabled() const
{
    return m_isEnabled.load();
}

namespace LogModule {

void initialize(QString moduleName)
{
    loggerInstance()->initialize(moduleName);
}

bool isInitialized()
{
    FileLogger *logger = loggerInstance();
    return logger && logger->isInitialized();
}

void writeMessageToFile(const QString &message)
{
    if (FileLogger *logger = loggerInstance())
        logger->writeMessage(message);
}

void setEnabled(const bool &value)
{
    if (FileLogger *logger = loggerInstance())
        logger->setEnabled(value);
}

bool getEnabled()
{
    // After the instance is gone at process exit every message is dropped.
    FileLogger *logger = loggerInstance();
    return logger && logger->getEnabled();
}

QString defaultModuleName()
{
    // The program is started from the home folder, where a log file does not belong; the data
    // location needs no application object, so this works before one exists.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                           + QStringLiteral("/Quenwick/Zorbulon/logs");
    QDir().mkpath(folder);
    return folder + QStringLiteral("/zorbulon");
}

QString logFileName(const QString &moduleName, const QDateTime &when, int counter)
{
    const QString taken = counter > 1 ? QStringLiteral("_%1").arg(counter) : QString();
    return moduleName + when.toString(QStringLiteral("_dd-MM-yyyy_hh-mm-ss")) + taken
           + QStringLiteral(".log");
}

QString formatEntry(QtMsgType type, const QMessageLogContext &context, const QString &msg,
                    const QDateTime &when)
{
    QString text = msg;
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    if (nul >= 0)
        text.truncate(nul);
    // The file's name alone: the folders are those of the machine that built the program.
    QString file = context.file ? QString::fromUtf8(context.file) : QString();
    file = file.mid(std::max(file.lastIndexOf(u'/'), file.lastIndexOf(u'\\')) + 1);
    const QString function = context.function ? QString::fromUtf8(context.function) : QString();

    // Plain concatenation: a "%1" in the message must stay text, not become a placeholder.
    return levelWord(type) + when.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss.zzz"))
           + QStringLiteral(" | ") + text + QStringLiteral(" | (") + file + QStringLiteral("::")
           + function + QStringLiteral(" Line:") + QString::number(context.line)
           + QStringLiteral(") \n") + QStringLiteral("\n");
}

void pruneLogFiles(const QString &moduleName, int keep, const QString &keepFile)
{
    const qsizetype slash = moduleName.lastIndexOf(u'/');
    const QDir folder(slash < 0 ? QStringLiteral(".") : moduleName.left(slash + 1));
    const QRegularExpression pattern(
        QStringLiteral("^") + QRegularExpression::escape(moduleName.mid(slash + 1))
        + QStringLiteral("_(\\d\\d-\\d\\d-\\d\\d\\d\\d_\\d\\d-\\d\\d-\\d\\d)(?:_(\\d+))?\\.log$"));
    const QString kept = keepFile.isEmpty() ? QString() : QFileInfo(keepFile).absoluteFilePath();

    struct Log
    {
        QDateTime when;
        int counter;
        QString path;
    };
    std::vector<Log> logs;
    const QFileInfoList entries = folder.entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo &info : entries) {
        const QRegularExpressionMatch match = pattern.match(info.fileName());
        if (!match.hasMatch() || info.absoluteFilePath() == kept)
            continue;
        const QDateTime when =
            QDateTime::fromString(match.captured(1), QStringLiteral("dd-MM-yyyy_hh-mm-ss"));
        if (when.isValid())
            logs.push_back({when, qMax(1, match.captured(2).toInt()), info.absoluteFilePath()});
    }

    // The names hold day before year, so they do not sort by time as text.
    std::sort(logs.begin(), logs.end(), [](const Log &a, const Log &b) {
        if (a.when != b.when)
            return a.when > b.when;
        return a.counter != b.counter ? a.counter > b.counter : a.path > b.path;
    });
    const int others = std::max(0, kept.isEmpty() ? keep : keep - 1);
    for (size_t i = size_t(others); i < logs.size(); ++i)
        QFile::remove(logs[i].path);
}

} // namespace LogModule

void LoggerMessageOutput(QtMsgType type, const QMessageLogContext &context, const QString &msg)
{
    if (!LogModule::getEnabled())
        return;
    if (insideHandler) {
        writeToStream(stderr,
                      LogModule::formatEntry(type, context, msg, QDateTime::currentDateTime()));
        return;
    }

    QMutexLocker locker(&handlerMutex());
    insideHandler = true;
    const QString finalMessage =
        LogModule::formatEntry(type, context, msg, QDateTime::currentDateTime());
    if (LogModule::isInitialized()) {
        LogModule::writeMessageToFile(finalMessage);
        // The process ends after this entry: the user sees why, not only the log.
        if (type == QtFatalMsg)
            writeToStream(stderr, finalMessage);
    } else {
        std::fputs("Log file is not initialized!", stdout);
        std::fflush(stdout);
        // The file could not be opened; the entry still reaches the user.
        writeToStream(stderr, finalMessage);
    }
    insideHandler = false;
}
