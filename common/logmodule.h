#pragma once

#include <QDateTime>
#include <QFile>
#include <QLoggingCategory>
#include <QString>
#include <atomic>

// The hero controller's trace of every cursor sample (50 entries a second). Off unless a
// logging rule such as QT_LOGGING_RULES="zorbulon.hero.trace.debug=true" switches it on.
Q_DECLARE_LOGGING_CATEGORY(lcHeroTrace)
// Arrow keys seen by the global key listener: what a user types in other programs stays out of
// the log unless QT_LOGGING_RULES="zorbulon.keys.trace.debug=true" asks for it.
Q_DECLARE_LOGGING_CATEGORY(lcKeyTrace)

// The log file of one run. Reached through the LogModule functions, never directly.
class FileLogger
{
public:
    FileLogger() = default;
    ~FileLogger();
    FileLogger(const FileLogger &) = delete;
    FileLogger &operator=(const FileLogger &) = delete;

    void initialize(QString moduleName);
    bool isInitialized() const;
    void writeMessage(const QString &message);
    void setEnabled(const bool &value);
    bool getEnabled() const;

private:
    QFile m_logFile;
    // A write that fails (a full disk) is said once on standard error.
    bool m_writeFailed = false;
    // Read by the handler on whatever thread a message comes from.
    std::atomic<bool> m_isEnabled{false};
};

namespace LogModule {

// How many log files of one module name stay in their folder.
constexpr int keptLogFiles = 10;

void initialize(QString moduleName);
bool isInitialized();
void writeMessageToFile(const QString &message);
void setEnabled(const bool &value);
bool getEnabled();

// <data location>/Quenwick/Zorbulon/logs/zorbulon, folder created. Works before the application
// object exists.
QString defaultModuleName();

// moduleName followed directly by "_dd-MM-yyyy_hh-mm-ss.log" for the given time; a counter
// above 1 (the name of that second is taken) goes before ".log" as "_2", "_3", ...
QString logFileName(const QString &moduleName, const QDateTime &when, int counter = 1);

// One complete entry, two line ends included; the source file by its name alone.
QString formatEntry(QtMsgType type, const QMessageLogContext &context, const QString &msg,
                    const QDateTime &when);

// Deletes all but the newest `keep` log files of moduleName (judged by the time in their names)
// except keepFile. Files whose names do not follow the log file pattern are left alone.
void pruneLogFiles(const QString &moduleName, int keep, const QString &keepFile = QString());

} // namespace LogModule

void LoggerMessageOutput(QtMsgType type, const QMessageLogContext &context, const QString &msg);
