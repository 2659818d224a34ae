/*
 * Tests the logging module: the file it creates, the layout of each entry, file naming and
 * pruning, and its behaviour under threads and failures. In this process the module is initialized
 * once, in initTestCase, on a temporary folder. Each in-process test first calls newText() to skip
 * what earlier tests wrote, then parses only the text its own messages appended. Cases that depend
 * on process-wide state (before initialization, abort, file size limits, logging rules, default
 * location) rerun this executable with "--child <mode> <module>". main routes those runs to
 * childMain before any QCoreApplication exists, and the parent then inspects the child's log
 * files, exit status and standard streams.
 */
#include "common/logmodule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <thread>

namespace {

// One entry as parseEntries splits it out of log text.
struct Entry
{
    // The level word, from DEBUG to FATAL.
    QString word;
    // Parsed to the millisecond from the "dd.MM.yyyy hh:mm:ss.zzz" stamp.
    QDateTime when;
    QString message;
    // Only the name after the last folder, or empty when the context had no file.
    QString file;
    QString function;
    // parseEntries always overwrites this; the pattern also admits negative numbers.
    int line = -1;
};

// Splits log text into entries; fails the test if any byte is not part of a whole entry.
QList<Entry> parseEntries(const QString &text)
{
    // The file group is lazy, so the first "::" ends it and a function such as "void
    // Hero::step(int)" stays whole. Without a dot-matches-newline option, "." stops at line ends,
    // so the message cannot run past its own line into the " \n\n" that closes the entry.
    static const QRegularExpression entryPattern(
        QStringLiteral("(DEBUG|INFO|WARNING|CRITICAL|FATAL): "
                       "(\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d\\.\\d{3}) \\| (.*) \\| "
                       "\\((.*?)::(.*) Line:(-?\\d+)\\) \\n\\n"));
    QList<Entry> entries;
    qsizetype offset = 0;
    while (offset < text.size()) {
        // Anchoring at the offset makes any stray byte between entries a failure instead of being
        // skipped by the search.
        const QRegularExpressionMatch m =
            entryPattern.match(text, offset, QRegularExpression::NormalMatch,
                               QRegularExpression::AnchorAtOffsetMatchOption);
        if (!m.hasMatch()) {
            QTest::qFail(qPrintable(QStringLiteral("not a whole entry at offset %1: %2")
                                        .arg(offset)
                                        .arg(text.mid(offset, 120))),
                         __FILE__, __LINE__);
            // An empty list means the caller's size checks see no partial result.
            return {};
        }
        entries.append(
            {m.captured(1),
             QDateTime::fromString(m.captured(2), QStringLiteral("dd.MM.yyyy hh:mm:ss.zzz")),
             m.captured(3), m.captured(4), m.captured(5), m.captured(6).toInt()});
        // The next entry must begin exactly where this one ended.
        offset = m.capturedEnd();
    }
    return entries;
}

// A file that cannot be opened reads as empty text.
QString readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

QStringList logsIn(const QString &folder, const QString &baseName)
{
    // Only names of the form "<base>_*.log", sorted as text, e.g. "unit_07-12-2026_16-46-00.log".
    return QDir(folder).entryList({baseName + QStringLiteral("_*.log")}, QDir::Files, QDir::Name);
}

// The "old\n" content lets takenNameGetsACounter tell these files apart from the ones the child
// writes.
void touch(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("old\n");
}

} // namespace

// The cases that need a process of their own: argv is "--child <mode> <module name>".
static int childMain(const char *mode, const QString &module)
{
    // The first warning comes before initialize and must reach only standard error; only the
    // second may land in the file.
    if (!std::strcmp(mode, "before-init")) {
        qWarning("child: before initialize");
        LogModule::initialize(module);
        qWarning("child: after initialize");
    } else if (!std::strcmp(mode, "unopenable")) {
        LogModule::initialize(module);
        qWarning("child: kept on standard error");
    } else if (!std::strcmp(mode, "default")) {
        // The module argument is ignored here; the parent points XDG_DATA_HOME at a temporary
        // folder, and the default name resolves under it.
        LogModule::initialize(LogModule::defaultModuleName());
        qInfo("child: default location");
    } else if (!std::strcmp(mode, "fatal")) {
        LogModule::initialize(module);
        // qFatal ends the process, so the parent expects a crash exit and the entry already on
        // disk.
        qFatal("child: fatal end");
    } else if (!std::strcmp(mode, "full")) {
        // No byte fits into any file any more, as on a full disk (EFBIG instead of ENOSPC).
        std::signal(SIGXFSZ, SIG_IGN);
        // With SIGXFSZ ignored, exceeding the size limit makes write fail instead of killing the
        // process; a limit of zero makes the first byte exceed it.
        const struct rlimit none = {0, 0};
        setrlimit(RLIMIT_FSIZE, &none);
        LogModule::initialize(module);
        // Two entries, so the parent can check the failure is reported once and not per entry.
        qWarning("child: first entry");
        qWarning("child: second entry");
    } else if (!std::strcmp(mode, "taken")) {
        // Another start has the names of this second and the next two.
        const QDateTime now = QDateTime::currentDateTime();
        // Names for this second and the next two are taken, so the child's file needs a counter
        // even if the clock ticks over before initialize.
        for (int s = 0; s < 3; ++s)
            touch(LogModule::logFileName(module, now.addSecs(s)));
        LogModule::initialize(module);
        qInfo("child: own file");
    } else if (!std::strcmp(mode, "trace")) {
        LogModule::initialize(module);
        // Both trace categories are off unless QT_LOGGING_RULES enables them; the plain debug line
        // is the control.
        qCDebug(lcHeroTrace) << "child: trace sample";
        qCDebug(lcKeyTrace) << "child: key sample";
        qDebug("child: plain debug");
    } else {
        // An unknown mode exits with 2, which the parent's exit-code checks reject.
        return 2;
    }
    return 0;
}

// The slots from messageBeforeInitializeStaysOutOfFile on each start a child process and leave
// this process's log untouched.
class TestLogModule : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void entryInFile_data();
    void entryInFile();
    void exactLayout();
    void throughQtMessageFunctions();
    void twoThreadsWriteWholeEntries();
    void fileName_data();
    void fileName();
    void pruneKeepsNewestAndForeignFiles();

    void messageBeforeInitializeStaysOutOfFile();
    void unopenableFileStillReachesStandardError();
    void defaultLocationWithoutApplicationAndPruned();
    void takenNameGetsACounter();
    void fatalEntryIsOnDiskBeforeAbort();
    void fullDiskIsSaidOnce();
    void traceCategory_data();
    void traceCategory();

private:
    QString newText();
    QProcess *runChild(const QString &mode, const QString &module,
                       const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment());

    // Holds this process's log file for the whole run.
    QTemporaryDir m_dir;
    // Set once by initTestCase to the single file initialize created.
    QString m_logPath;
    // How many characters of the decoded log newText has already handed out.
    qsizetype m_readChars = 0;
};

// Text appended to this process's log file since the last call.
QString TestLogModule::newText()
{
    // The whole file is reread and decoded each time, so the count and the offset use the same
    // character units.
    const QString all = readAll(m_logPath);
    const QString fresh = all.mid(m_readChars);
    m_readChars = all.size();
    return fresh;
}

QProcess *TestLogModule::runChild(const QString &mode, const QString &module,
                                  const QProcessEnvironment &env)
{
    // Parented to the test object, so every child's QProcess lives until the test object is
    // destroyed.
    auto *process = new QProcess(this);
    process->setProcessEnvironment(env);
    // Relative paths in the child resolve inside the temporary folder.
    process->setWorkingDirectory(m_dir.path());
    // The same executable; main sees "--child" and runs childMain instead of the tests.
    process->start(QCoreApplication::applicationFilePath(), {"--child", mode, module});
    // A child still running after 30 s is only reported; the caller's exit checks then fail.
    if (!process->waitForFinished(30000))
        qWarning("child %s did not finish", qPrintable(mode));
    return process;
}

void TestLogModule::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Before initialize nothing is set up and logging is disabled.
    QVERIFY(!LogModule::isInitialized());
    QVERIFY(!LogModule::getEnabled());

    // One second of slack on each side of initialize, since the name carries whole seconds only.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    LogModule::initialize(m_dir.filePath(QStringLiteral("unit")));
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);
    QVERIFY(LogModule::isInitialized());
    QVERIFY(LogModule::getEnabled());

    const QStringList logs = logsIn(m_dir.path(), QStringLiteral("unit"));
    QCOMPARE(logs.size(), 1);
    // mid(5, 19) skips "unit_" (5 characters) and takes the 19-character "dd-MM-yyyy_hh-mm-ss".
    const QDateTime named =
        QDateTime::fromString(logs.first().mid(5, 19), QStringLiteral("dd-MM-yyyy_hh-mm-ss"));
    // The lower bound drops its milliseconds because the name has none: 16:45:59.734 becomes
    // 16:45:59.000.
    QVERIFY2(named >= before.addMSecs(-before.time().msec()) && named <= after,
             qPrintable(logs.first()));
    m_logPath = m_dir.filePath(logs.first());
}

void TestLogModule::entryInFile_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("function");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("expectedMessage");

    // The build machine's folders stay out of the log: only the file's name is written.
    const QByteArray file("/home/builder/zorbulon/src/hero/hero.cpp");
    const QByteArray function("void Hero::step(int)");
    QTest::newRow("debug") << int(QtDebugMsg) << "hello" << file << function << 12 << "DEBUG"
                           << "hello";
    QTest::newRow("info") << int(QtInfoMsg) << "hello" << file << function << 12 << "INFO"
                          << "hello";
    QTest::newRow("warning") << int(QtWarningMsg) << "hello" << file << function << 12 << "WARNING"
                             << "hello";
    QTest::newRow("critical") << int(QtCriticalMsg) << "hello" << file << function << 12
                              << "CRITICAL"
                              << "hello";
    QTest::newRow("fatal") << int(QtFatalMsg) << "hello" << file << function << 12 << "FATAL"
                           << "hello";
    QTest::newRow("placeholders verbatim")
        << int(QtWarningMsg) << "%1 of %3, %2%4 %5 %%1" << file << function << 345 << "WARNING"
        << "%1 of %3, %2%4 %5 %%1";
    // The explicit length of 12 keeps the NUL inside the string; only the text before it is
    // expected in the file.
    QTest::newRow("NUL ends the message")
        << int(QtDebugMsg) << QString::fromUtf8("before\0after", 12) << file << function << 7
        << "DEBUG"
        << "before";
    // A message that starts with NUL is written as empty.
    QTest::newRow("NUL first") << int(QtDebugMsg) << QString::fromUtf8("\0after", 6) << file
                               << function << 7 << "DEBUG"
                               << "";
    // Null arrays become null pointers in the context, as for a message without a source location;
    // file and function are expected empty.
    QTest::newRow("no source location")
        << int(QtInfoMsg) << "qml says hi" << QByteArray() << QByteArray() << 0 << "INFO"
        << "qml says hi";
    QTest::newRow("UTF-8") << int(QtDebugMsg) << QString::fromUtf8("Grüße ✓ 日本") << file
                           << function << 1 << "DEBUG" << QString::fromUtf8("Grüße ✓ 日本");
    QTest::newRow("relative path")
        << int(QtInfoMsg) << "hello" << QByteArray("src/hero.cpp") << function << 3 << "INFO"
        << "hello";
    QTest::newRow("Windows path") << int(QtInfoMsg) << "hello"
                                  << QByteArray("C:\\build\\src\\hero.cpp") << function << 3
                                  << "INFO"
                                  << "hello";
    // A scene URL: the name after the last "/" is "SettingsWindow.qml", and a null function gives
    // an empty one.
    QTest::newRow("scene document")
        << int(QtWarningMsg) << "from the scene"
        << QByteArray("qrc:/qml/Windows/SettingsWindow.qml") << QByteArray() << 40 << "WARNING"
        << "from the scene";
}

void TestLogModule::entryInFile()
{
    QFETCH(int, type);
    QFETCH(QString, message);
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, function);
    QFETCH(int, line);
    QFETCH(QString, word);
    QFETCH(QString, expectedMessage);

    // Discards whatever earlier tests appended, so only this row's entry is parsed.
    newText();
    const QDateTime before = QDateTime::currentDateTime();
    const QMessageLogContext context(file.isNull() ? nullptr : file.constData(), line,
                                     function.isNull() ? nullptr : function.constData(), "default");
    // Calls the handler directly with a hand-built context, so file, function and line are exactly
    // the row's.
    LoggerMessageOutput(QtMsgType(type), context, message);
    const QDateTime after = QDateTime::currentDateTime();

    const QList<Entry> entries = parseEntries(newText());
    QCOMPARE(entries.size(), 1);
    const Entry &e = entries.first();
    QCOMPARE(e.word, word);
    QCOMPARE(e.message, expectedMessage);
    // The name after the last folder separator; a context without a file writes none.
    const QString expectedFile = file.isNull()           ? QString()
                                 : file.endsWith(".qml") ? QStringLiteral("SettingsWindow.qml")
                                                         : QStringLiteral("hero.cpp");
    QCOMPARE(e.file, expectedFile);
    QCOMPARE(e.function, QString::fromUtf8(function));
    QCOMPARE(e.line, line);
    QVERIFY2(e.when >= before.addMSecs(-1) && e.when <= after,
             qPrintable(e.when.toString(Qt::ISODateWithMs)));
}

void TestLogModule::exactLayout()
{
    const QMessageLogContext context("a", 12, "void A::b()", "default");
    // A fixed time, so the whole line can be compared character by character.
    const QDateTime when(QDate(2026, 12, 7), QTime(16, 46, 0, 123));
    // formatEntry takes the time as an argument; "a" has no folder, so it appears unchanged before
    // "::".
    QCOMPARE(LogModule::formatEntry(QtDebugMsg, context, QStringLiteral("hello"), when),
             QStringLiteral("DEBUG: 07.12.2026 16:46:00.123 | hello | (a::void A::b() Line:12) "
                            "\n\n"));
    // Single digits are padded and the hour runs to 23.
    const QDateTime late(QDate(2027, 1, 2), QTime(23, 4, 5, 6));
    QCOMPARE(LogModule::formatEntry(QtCriticalMsg, context, QStringLiteral("x"), late),
             QStringLiteral("CRITICAL: 02.01.2027 23:04:05.006 | x | (a::void A::b() Line:12) "
                            "\n\n"));
}

void TestLogModule::throughQtMessageFunctions()
{
    newText();
    // noquote keeps the stream from quoting the string; "%1" must stay literal because nothing
    // substitutes into the message.
    QMessageLogger("b.cpp", 99, "int main()").warning().noquote() << "via %1 the logger";
    QMessageLogger("b.cpp", 100, "int main()").info().noquote() << "second";
    // As the program's own messages carry it: the compiler's full path of this file.
    qInfo("third");
    const QList<Entry> entries = parseEntries(newText());
    QCOMPARE(entries.size(), 3);
    // __FILE__ is the full build path here; only "tst_logmodule.cpp" may reach the log.
    QCOMPARE(entries[2].file, QStringLiteral("tst_logmodule.cpp"));
    QCOMPARE(entries[0].word, QStringLiteral("WARNING"));
    QCOMPARE(entries[0].message, QStringLiteral("via %1 the logger"));
    QCOMPARE(entries[0].file, QStringLiteral("b.cpp"));
    QCOMPARE(entries[0].function, QStringLiteral("int main()"));
    QCOMPARE(entries[0].line, 99);
    QCOMPARE(entries[1].message, QStringLiteral("second"));
}

void TestLogModule::twoThreadsWriteWholeEntries()
{
    // 1000 long entries give two writers many chances to interleave; a torn entry breaks
    // parseEntries.
    constexpr int perThread = 500;
    const QString payload(300, QLatin1Char('x'));
    newText();
    auto work = [&payload](int thread) {
        for (int i = 0; i < perThread; ++i) {
            // The line number carries the thread's number, so each entry tells which thread wrote
            // it.
            QMessageLogger("t.cpp", thread, "void work()").debug().noquote()
                << QStringLiteral("thread %1 message %2 ").arg(thread).arg(i) + payload;
        }
    };
    std::thread first(work, 1);
    std::thread second(work, 2);
    first.join();
    second.join();

    const QList<Entry> entries = parseEntries(newText());
    QCOMPARE(entries.size(), 2 * perThread);
    // Indexed by thread number 1 or 2; slot 0 is unused.
    int next[3] = {0, 0, 0};
    for (const Entry &e : entries) {
        QVERIFY(e.line == 1 || e.line == 2);
        // Each thread's messages must appear complete and in its own order, whatever the
        // interleaving between threads.
        QCOMPARE(e.message,
                 QStringLiteral("thread %1 message %2 ").arg(e.line).arg(next[e.line]) + payload);
        ++next[e.line];
    }
    QCOMPARE(next[1], perThread);
    QCOMPARE(next[2], perThread);
}

void TestLogModule::fileName_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<int>("counter");
    QTest::addColumn<QString>("expected");

    // The 999 milliseconds never appear in a name.
    const QDateTime when(QDate(2026, 12, 7), QTime(16, 46, 0, 999));
    QTest::newRow("data location")
        << "/home/u/.local/share/Quenwick/Zorbulon/logs/zorbulon" << when << 1
        << "/home/u/.local/share/Quenwick/Zorbulon/logs/zorbulon_07-12-2026_16-46-00.log";
    // A module of "/" leaves an empty base, so the name starts with "_".
    QTest::newRow("root folder") << "/" << when << 1 << "/_07-12-2026_16-46-00.log";
    QTest::newRow("padding and 24 hours") << "tool" << QDateTime(QDate(2027, 1, 2), QTime(23, 4, 5))
                                          << 1 << "tool_02-01-2027_23-04-05.log";
    // Counter 1 adds nothing; from 2 on, "_<counter>" goes before ".log".
    QTest::newRow("second name of a second")
        << "tool" << when << 2 << "tool_07-12-2026_16-46-00_2.log";
    QTest::newRow("counter past 9") << "tool" << when << 12 << "tool_07-12-2026_16-46-00_12.log";
}

void TestLogModule::fileName()
{
    QFETCH(QString, module);
    QFETCH(QDateTime, when);
    QFETCH(int, counter);
    QFETCH(QString, expected);
    QCOMPARE(LogModule::logFileName(module, when, counter), expected);
}

void TestLogModule::pruneKeepsNewestAndForeignFiles()
{
    // A folder of its own, so this process's log file is not pruned.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Chronological order differs from the order of the names as text.
    const QStringList byAge = {
        "zorbulon_31-12-2024_23-59-59.log",   "zorbulon_01-01-2025_00-00-00.log",
        "zorbulon_15-06-2025_08-00-00.log",   "zorbulon_02-07-2025_08-00-00.log",
        "zorbulon_30-11-2025_10-00-00.log",   "zorbulon_01-12-2025_09-59-59.log",
        "zorbulon_01-12-2025_10-00-00.log",   "zorbulon_01-12-2025_10-00-00_2.log",
        "zorbulon_01-12-2025_10-00-00_10.log"};
    // Names that do not fit "<base>_dd-MM-yyyy_hh-mm-ss[_n].log" exactly: another or longer base,
    // no date, an impossible date, a non-numeric counter, an extra extension. All must survive
    // both prunes.
    const QStringList foreign = {"zorbulon.log",
                                 "zorbulon_notes.log",
                                 "notes.txt",
                                 "zorbulon_01-01-2020_00-00-00.log.bak",
                                 "other_01-01-2020_00-00-00.log",
                                 "zorbulonx_01-01-2020_00-00-00.log",
                                 "zorbulon_99-99-2020_00-00-00.log",
                                 "zorbulon_01-01-2020_00-00-00_x.log"};
    for (const QString &name : byAge + foreign)
        touch(dir.filePath(name));

    // The oldest stands for the file of this run: never deleted, and it counts towards the 4.
    const QString current = dir.filePath(byAge.first());
    // Nine own files with a limit of 4: the current file plus the three newest (byAge[6], [7],
    // [8]) remain, and byAge[1] to [5] are deleted.
    LogModule::pruneLogFiles(dir.filePath(QStringLiteral("zorbulon")), 4, current);

    QStringList expected = foreign + QStringList{byAge[0], byAge[6], byAge[7], byAge[8]};
    expected.sort();
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name), expected);

    // Without a current file the two newest remain; "_10" counts as newer than "_2" although it
    // sorts before it as text.
    LogModule::pruneLogFiles(dir.filePath(QStringLiteral("zorbulon")), 2);
    expected = foreign + QStringList{byAge[7], byAge[8]};
    expected.sort();
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name), expected);
}

void TestLogModule::messageBeforeInitializeStaysOutOfFile()
{
    QTemporaryDir dir;
    // The child writes into its own temporary folder, apart from m_dir.
    QProcess *child = runChild("before-init", dir.filePath("child"));
    QCOMPARE(child->exitCode(), 0);
    // The warning from before initialize still reaches the user on standard error.
    QVERIFY(child->readAllStandardError().contains("child: before initialize"));

    const QStringList logs = logsIn(dir.path(), "child");
    QCOMPARE(logs.size(), 1);
    const QList<Entry> entries = parseEntries(readAll(dir.filePath(logs.first())));
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.first().word, QStringLiteral("WARNING"));
    QCOMPARE(entries.first().message, QStringLiteral("child: after initialize"));
}

void TestLogModule::unopenableFileStillReachesStandardError()
{
    QTemporaryDir dir;
    // The folder does not exist, so the log file cannot be created.
    QProcess *child = runChild("unopenable", dir.filePath("missing/folder/child"));
    QCOMPARE(child->exitCode(), 0);
    QVERIFY(child->readAllStandardOutput().contains("Log file is not initialized!"));
    // The module's own report of the failed open and the later warning both arrive as whole
    // entries on standard error.
    const QList<Entry> entries = parseEntries(QString::fromUtf8(child->readAllStandardError()));
    QCOMPARE(entries.size(), 2);
    QVERIFY2(entries[0].message.startsWith("Log File could not be open! Reason: "),
             qPrintable(entries[0].message));
    QCOMPARE(entries[1].word, QStringLiteral("WARNING"));
    QCOMPARE(entries[1].message, QStringLiteral("child: kept on standard error"));
    // initialize creates none of the missing folders.
    QVERIFY(!QFileInfo::exists(dir.filePath("missing")));
}

void TestLogModule::defaultLocationWithoutApplicationAndPruned()
{
    QTemporaryDir dataHome;
    // The child is expected to put its file under this path of its data home.
    const QString logs = dataHome.filePath("Quenwick/Zorbulon/logs");
    QVERIFY(QDir().mkpath(logs));
    QStringList old;
    // Twelve old files, days 01 to 12 of one month; here the text order matches the date order.
    for (int day = 1; day <= 12; ++day)
        old << QStringLiteral("zorbulon_%1-03-2020_12-00-00.log").arg(day, 2, 10, QLatin1Char('0'));
    for (const QString &name : old + QStringList{"readme.txt"})
        touch(logs + '/' + name);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", dataHome.path());
    // The module argument is empty because the "default" mode ignores it.
    QProcess *child = runChild("default", QString(), env);
    QCOMPARE(child->exitCode(), 0);

    const QStringList after = logsIn(logs, "zorbulon");
    // With 10 kept, the new file and the nine newest old ones remain: days 4 to 12 stay, days 1 to
    // 3 go.
    QCOMPARE(LogModule::keptLogFiles, 10);
    QCOMPARE(after.size(), 10);
    // A file that is not a log is left alone.
    QVERIFY(QFileInfo::exists(logs + "/readme.txt"));
    // The nine newest of the old ones survive next to the new one.
    for (int day = 1; day <= 12; ++day)
        QCOMPARE(after.contains(old[day - 1]), day > 3);
    QStringList fresh = after;
    for (const QString &name : old)
        fresh.removeAll(name);
    QCOMPARE(fresh.size(), 1);
    const QList<Entry> entries = parseEntries(readAll(logs + '/' + fresh.first()));
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.first().message, QStringLiteral("child: default location"));
}

void TestLogModule::takenNameGetsACounter()
{
    QTemporaryDir dir;
    QProcess *child = runChild("taken", dir.filePath("child"));
    QCOMPARE(child->exitCode(), 0);
    const QStringList logs = logsIn(dir.path(), "child");
    // The three touched names plus the child's own file.
    QCOMPARE(logs.size(), 4);
    QStringList own;
    for (const QString &name : logs) {
        const QString text = readAll(dir.filePath(name));
        // Files still holding "old\n" are the touched ones and must be left unchanged.
        if (text == QStringLiteral("old\n"))
            continue;
        // The name of the second taken by the touched files, with counter 2.
        QVERIFY2(name.endsWith(QStringLiteral("_2.log")), qPrintable(name));
        own << name;
        const QList<Entry> entries = parseEntries(text);
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.first().message, QStringLiteral("child: own file"));
    }
    QCOMPARE(own.size(), 1);
}

void TestLogModule::fatalEntryIsOnDiskBeforeAbort()
{
    QTemporaryDir dir;
    QProcess *child = runChild("fatal", dir.filePath("child"));
    // qFatal aborts the child, so it counts as a crash.
    QCOMPARE(child->exitStatus(), QProcess::CrashExit);
    const QStringList logs = logsIn(dir.path(), "child");
    QCOMPARE(logs.size(), 1);
    // The entry reached the file although the process aborted right after writing it.
    const QList<Entry> entries = parseEntries(readAll(dir.filePath(logs.first())));
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.first().word, QStringLiteral("FATAL"));
    QCOMPARE(entries.first().message, QStringLiteral("child: fatal end"));
    // The reason for the end also reaches the user.
    const QList<Entry> said = parseEntries(QString::fromUtf8(child->readAllStandardError()));
    QCOMPARE(said.size(), 1);
    QCOMPARE(said.first().message, QStringLiteral("child: fatal end"));
}

void TestLogModule::fullDiskIsSaidOnce()
{
    QTemporaryDir dir;
    QProcess *child = runChild("full", dir.filePath("child"));
    // Failing writes neither stop the program nor change its exit code.
    QCOMPARE(child->exitStatus(), QProcess::NormalExit);
    QCOMPARE(child->exitCode(), 0);
    const QString said = QString::fromUtf8(child->readAllStandardError());
    // Anchored at both ends, so standard error must hold exactly one line naming the child's file
    // and a reason in parentheses, though two entries failed.
    static const QRegularExpression line(QStringLiteral(
        "^Zorbulon cannot write its log file .*/child_[0-9_-]+\\.log \\(.+\\); later entries "
        "may be lost\\.\n$"));
    QVERIFY2(line.match(said).hasMatch(), qPrintable(said));
}

void TestLogModule::traceCategory_data()
{
    QTest::addColumn<QString>("rules");
    QTest::addColumn<QStringList>("expected");
    // A null rule string leaves QT_LOGGING_RULES unset.
    QTest::newRow("off by default") << QString() << QStringList{"child: plain debug"};
    QTest::newRow("on by rule") << "zorbulon.hero.trace.debug=true"
                                << QStringList{"child: trace sample", "child: plain debug"};
    QTest::newRow("keys on by rule") << "zorbulon.keys.trace.debug=true"
                                     << QStringList{"child: key sample", "child: plain debug"};
    // Info rules or a general debug rule must not switch on the trace categories' debug output.
    QTest::newRow("other rules leave them off")
        << "zorbulon.hero.trace.info=true;zorbulon.keys.trace.info=true;default.debug=true"
        << QStringList{"child: plain debug"};
}

void TestLogModule::traceCategory()
{
    QFETCH(QString, rules);
    QFETCH(QStringList, expected);
    // The rules in the rows depend on these exact category names.
    QCOMPARE(lcHeroTrace().categoryName(), "zorbulon.hero.trace");
    QCOMPARE(lcKeyTrace().categoryName(), "zorbulon.keys.trace");

    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Rules inherited from the test's own environment would otherwise decide the result.
    env.remove("QT_LOGGING_RULES");
    if (!rules.isEmpty())
        env.insert("QT_LOGGING_RULES", rules);
    QProcess *child = runChild("trace", dir.filePath("child"), env);
    QCOMPARE(child->exitCode(), 0);
    const QStringList logs = logsIn(dir.path(), "child");
    QCOMPARE(logs.size(), 1);
    QStringList messages;
    for (const Entry &e : parseEntries(readAll(dir.filePath(logs.first())))) {
        QCOMPARE(e.word, QStringLiteral("DEBUG"));
        messages << e.message;
    }
    // Also checks the order in which the child wrote them.
    QCOMPARE(messages, expected);
}

int main(int argc, char **argv)
{
    // Checked before QCoreApplication exists, so childMain creates the only application state the
    // child has, through LogModule.
    if (argc == 4 && !std::strcmp(argv[1], "--child"))
        return childMain(argv[2], QString::fromLocal8Bit(argv[3]));

    QCoreApplication app(argc, argv);
    TestLogModule test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_logmodule.moc"
