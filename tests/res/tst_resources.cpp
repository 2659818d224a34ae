/*
 * Checks the program's pictures and fonts in its compiled resources. kHeroes, the default hero's
 * role table, the wraith table and kPrefixed are expanded by rosterEntries into one row per role
 * and file. heroTableMatchesTheProgram first proves those tables agree with the real hero
 * controller and the QML roster. The other tests then check each file: it decodes, has transparent
 * corners, shows at a bounded height, animates, and shares one size per hero. Separate tests cover
 * every picture a scene document names literally, the game pictures, the explosion's timing, the
 * bubble font and the updater's icon.
 */
#include "hero/herocontroller.h"
#include "hero/spriteitem.h"

#include <QDirIterator>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QImageReader>
#include <QMovie>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlPropertyMap>
#include <QQuickItem>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

namespace {

// One hero of the roster; index must equal its position in kHeroes, which
// heroTableMatchesTheProgram checks.
struct HeroFiles
{
    int index;
    const char *folder;
    const char *prefix; // empty for the heroes whose files are listed one by one
    float size;         // default hero size
    int multiplier;     // the roster's extra scale
};

// Sizes and multipliers are compared with the program's own values, so a change there must be made
// here too.
const HeroFiles kHeroes[] = {
    {0, "zorbulon", "", 3.0f, 1},
    {1, "wraith", "", 2.0f, 1},
    {2, "wraith_purple", "", 2.0f, 1},
    {3, "cat", "cat", 7.0f, 2},
    {4, "dog", "dog", 7.0f, 2},
    {5, "knight", "knight", 10.0f, 1},
    {6, "pirate", "pirate", 4.0f, 1},
    {7, "snowman", "snowman", 2.0f, 1},
    {8, "predator", "predator", 1.5f, 1},
    {9, "alien", "alien", 1.5f, 1},
    {10, "orc", "orc", 2.0f, 1},
    {11, "pirate_2", "pirate_2", 2.0f, 1},
    {12, "knight_2", "knight_2", 4.0f, 1},
    {13, "troll", "troll", 3.0f, 1},
    {14, "troll_2", "troll_2", 3.0f, 1},
    {15, "candy", "candy", 3.0f, 1},
    {16, "bird", "bird", 7.0f, 2},
    {17, "kunoichi", "kunoichi", 5.0f, 2},
    {18, "ninja", "ninja", 5.0f, 2},
};

struct RoleFile
{
    const char *role;
    const char *file;
};

// The default hero has a file of its own for every role.
const RoleFile kZorbulon[] = {
    {"quoteImg", "quote.gif"},
    {"boredImg", "bored.gif"},
    {"leftMouseImg", "leftmousedown.gif"},
    {"rightMouseImg", "rightmousedown.gif"},
    {"leftMouseDrag", "leftmousedrag.gif"},
    {"movingLeftImg", "moving-left.gif"},
    {"movingRightImg", "moving-right.gif"},
    {"gameStartImg", "gamestart.png"},
    {"gameOverImg", "gameover.png"},
    {"upLeftArmImg", "up-left-arm.gif"},
    {"upRightArmImg", "up-right-arm.gif"},
    {"goingDownImg", "down.gif"},
    {"goingUpImg", "up.gif"},
    {"leftWithLeg", "left-leg.gif"},
    {"rightWithLeg", "right-leg.gif"},
};

// Heroes 3 to 18: the file suffix behind each role.
const RoleFile kPrefixed[] = {
    {"boredImg", "_idle.gif"},           {"leftMouseImg", "_click.gif"},
    {"rightMouseImg", "_run_right.gif"}, {"movingRightImg", "_run_right.gif"},
    {"rightWithLeg", "_run_right.gif"},  {"upRightArmImg", "_run_right.gif"},
    {"goingUpImg", "_run_right.gif"},    {"goingDownImg", "_run_right.gif"},
    {"gameStartImg", "_run_right.gif"},  {"gameOverImg", "_run_right.gif"},
    {"leftMouseDrag", "_run_left.gif"},  {"movingLeftImg", "_run_left.gif"},
    {"leftWithLeg", "_run_left.gif"},    {"upLeftArmImg", "_run_left.gif"},
};

// One role's file; hero points into kHeroes and supplies the size and multiplier for the height
// check.
struct Entry
{
    QString role;
    QString folder;
    QString file;
    const HeroFiles *hero;
};

// Three layouts: index 0 has a file per role; 1 and 2 share the wraith files; the rest join prefix
// and suffix, e.g. "cat" + "_idle.gif" for boredImg.
QList<Entry> rosterEntries()
{
    QList<Entry> out;
    for (const HeroFiles &h : kHeroes) {
        const QString folder = QString::fromLatin1(h.folder);
        if (h.index == 0) {
            for (const RoleFile &r : kZorbulon)
                out.append({QString::fromLatin1(r.role), folder, QString::fromLatin1(r.file), &h});
        } else if (h.index <= 2) {
            const char *idle = "wraith_idle.gif", *left = "wraith_left.gif",
                       *right = "wraith_right.gif";
            const RoleFile wraith[] = {
                {"boredImg", idle},
                {"goingUpImg", idle},
                {"goingDownImg", idle},
                {"leftMouseImg", left},
                {"leftMouseDrag", left},
                {"movingLeftImg", left},
                {"leftWithLeg", left},
                {"upLeftArmImg", left},
                {"rightMouseImg", right},
                {"movingRightImg", right},
                {"rightWithLeg", right},
                {"upRightArmImg", right},
                {"gameStartImg", h.index == 1 ? "wraith_gamestart.png" : idle},
                {"gameOverImg", h.index == 1 ? "wraith_gameover.png" : idle},
            };
            for (const RoleFile &r : wraith)
                out.append({QString::fromLatin1(r.role), folder, QString::fromLatin1(r.file), &h});
        } else {
            const QString prefix = QString::fromLatin1(h.prefix);
            for (const RoleFile &r : kPrefixed) {
                QString file = prefix + QString::fromLatin1(r.file);
                // Two heroes use another file for the left click than the suffix table gives.
                if (qstrcmp(r.role, "leftMouseImg") == 0) {
                    if (folder == QLatin1String("predator"))
                        file = QStringLiteral("predator_click_2.gif");
                    else if (folder == QLatin1String("candy"))
                        file = QStringLiteral("candy_idle.gif");
                }
                out.append({QString::fromLatin1(r.role), folder, file, &h});
            }
        }
    }
    // in the set although no role shows it
    out.append({QStringLiteral("(spare)"), QStringLiteral("predator"),
                QStringLiteral("predator_click.gif"), &kHeroes[8]});
    return out;
}

struct Frame
{
    QImage image;
    int delay;
};

// The frames of an animation with their delays as stored in the file (QMovie shortens
// the delay by its decoding time, so it is no measure of the file).
QList<Frame> readFrames(const QString &path)
{
    QList<Frame> frames;
    QImageReader reader(path);
    while (reader.canRead()) {
        QImage image = reader.read();
        if (image.isNull())
            break;
        // Converted to one format, so rosterFile can compare frames by their raw bytes.
        frames.append({image.convertToFormat(QImage::Format_ARGB32), reader.nextImageDelay()});
    }
    return frames;
}

QString qrcToPath(const QString &url)
{
    return url.mid(3); // "qrc:/res/x" -> ":/res/x"
}

// The roster as the program builds it, next to a real hero controller's defaults.
class Roster
{
public:
    // The types are registered before the document loads, and both context properties are set
    // before create, so the document finds them when it is created.
    Roster()
    {
        qml_register_types_Zorbulon();
        controller = new HeroController(HeroController::Sampling::Manual, &engine);
        auto *app = new QQmlPropertyMap(&engine);
        app->insert(QStringLiteral("jodText"), QString());
        app->insert(QStringLiteral("mainScreenHeight"), 1000);
        engine.rootContext()->setContextProperty(QStringLiteral("heroController"), controller);
        engine.rootContext()->setContextProperty(QStringLiteral("appController"), app);
        QQmlComponent component(&engine,
                                QUrl(QStringLiteral("qrc:/qml/Components/HeroManager.qml")));
        manager.reset(component.create());
        // A document that fails to load leaves its errors in the test log, and hero() then returns
        // null.
        if (!manager)
            qWarning() << component.errors();
    }

    // The hero the roster makes for this index.
    QObject *hero(int index)
    {
        if (!manager)
            return nullptr;
        // The roster shows the hero for currHero after showSelected; the shown object is read back
        // from shownHero.
        manager->setProperty("currHero", index);
        QMetaObject::invokeMethod(manager.get(), "showSelected");
        return manager->property("shownHero").value<QObject *>();
    }

    QQmlEngine engine;
    HeroController *controller = nullptr;
    // Declared after engine, so it is destroyed before the engine that created it.
    std::unique_ptr<QObject> manager;
};

} // namespace

class TestResources : public QObject
{
    Q_OBJECT

private slots:
    void heroTableMatchesTheProgram_data();
    void heroTableMatchesTheProgram();
    void rosterFile_data();
    void rosterFile();
    void heroFilesShareOneSize_data();
    void heroFilesShareOneSize();
    void sceneReference_data();
    void sceneReference();
    void gamePicture_data();
    void gamePicture();
    void explosionTiming();
    void bubbleFont();
    void updaterIcon();
};

void TestResources::heroTableMatchesTheProgram_data()
{
    QTest::addColumn<int>("index");
    for (const HeroFiles &h : kHeroes)
        QTest::addRow("%d %s", h.index, h.folder) << h.index;
}

// This test's table of sizes, multipliers and files is checked against the program's own: the
// hero controller's default sizes and the roster's heroes.
void TestResources::heroTableMatchesTheProgram()
{
    QFETCH(int, index);
    // Static, so the document loads once for all rows.
    static Roster roster;
    const HeroFiles &h = kHeroes[index];
    QCOMPARE(h.index, index);
    // An exact float comparison: the table must hold the same literal as the program.
    QCOMPARE(roster.controller->getDefaultSizeForHero(index), h.size);
    QObject *hero = roster.hero(index);
    QVERIFY(hero);
    QCOMPARE(hero->property("sizeMultiplier").toInt(), h.multiplier);
    for (const Entry &e : rosterEntries()) {
        if (e.hero == &h && e.role != QLatin1String("(spare)"))
            QCOMPARE(hero->property(qPrintable(e.role)).toString(),
                     QStringLiteral("qrc:/res/%1/%2").arg(e.folder, e.file));
    }
}

void TestResources::rosterFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<double>("scale");
    for (const Entry &e : rosterEntries()) {
        const QString row = QStringLiteral("%1 %2 %3").arg(e.hero->index).arg(e.folder, e.role);
        // Scale is size × multiplier / 10; for the cat, 7 × 2 / 10 = 1.4, so its pictures must be
        // 65 to 100 pixels tall.
        QTest::newRow(qPrintable(row)) << QStringLiteral(":/res/%1/%2").arg(e.folder, e.file)
                                       << double(e.hero->size) * e.hero->multiplier / 10.0;
    }
}

// Each role's file is compiled in, decodes, is animated where it is a GIF, has a
// transparent background, and shows 90 to 140 pixels tall at the hero's default size.
void TestResources::rosterFile()
{
    QFETCH(QString, path);
    QFETCH(double, scale);
    QVERIFY2(QFile::exists(path), qPrintable(path + " is not in the resources"));

    QImageReader reader(path);
    const QImage first = reader.read();
    QVERIFY2(!first.isNull(), qPrintable(path + ": " + reader.errorString()));
    QVERIFY2(first.hasAlphaChannel(), qPrintable(path + " has no transparency"));
    // Top-left and bottom-right corners must be fully transparent, since the heroes are drawn over
    // the desktop.
    QCOMPARE(qAlpha(first.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(first.pixel(first.width() - 1, first.height() - 1)), 0);

    const double shown = first.height() * scale;
    QVERIFY2(shown >= 90 && shown <= 140,
             qPrintable(QStringLiteral("%1 shows %2 px tall").arg(path).arg(shown)));

    if (path.endsWith(QLatin1String(".gif"))) {
        QVERIFY(QMovie(path).isValid());
        const QList<Frame> frames = readFrames(path);
        QVERIFY2(frames.size() >= 4, qPrintable(QStringLiteral("%1 frames").arg(frames.size())));
        // the frames really differ: a frozen "animation" fails here
        QSet<size_t> seen;
        for (const Frame &f : frames) {
            // Every frame must have a positive delay and the first frame's size.
            QVERIFY(f.delay > 0);
            QCOMPARE(f.image.size(), first.size());
            seen.insert(qHash(QByteArray::fromRawData(
                reinterpret_cast<const char *>(f.image.constBits()), f.image.sizeInBytes())));
        }
        QVERIFY2(seen.size() >= 4,
                 qPrintable(QStringLiteral("only %1 distinct frames").arg(seen.size())));
    }
}

void TestResources::heroFilesShareOneSize_data()
{
    QTest::addColumn<QStringList>("paths");
    // A QMap groups the files by folder and orders the rows by folder name.
    QMap<QString, QStringList> byFolder;
    for (const Entry &e : rosterEntries())
        byFolder[e.folder].append(QStringLiteral(":/res/%1/%2").arg(e.folder, e.file));
    for (auto it = byFolder.cbegin(); it != byFolder.cend(); ++it)
        QTest::newRow(qPrintable(it.key())) << it.value();
}

// The scene swaps a hero's images in place; pictures of one size keep it from jumping.
void TestResources::heroFilesShareOneSize()
{
    QFETCH(QStringList, paths);
    // QImageReader reports the size from the file's header.
    const QSize expected = QImageReader(paths.first()).size();
    QVERIFY(expected.isValid());
    for (const QString &p : paths)
        QCOMPARE(QImageReader(p).size(), expected);
}

void TestResources::sceneReference_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("path");
    // A URL ends at a quote or white space.
    static const QRegularExpression literal(QStringLiteral("qrc:/res/[^\"'\\s]+"));
    int documents = 0;
    QDirIterator it(QStringLiteral(":/qml"), QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString doc = it.next();
        QFile f(doc);
        // Folders and unreadable entries are skipped and not counted.
        if (!it.fileInfo().isFile() || !f.open(QIODevice::ReadOnly))
            continue;
        ++documents;
        const QString text = QString::fromUtf8(f.readAll());
        auto matches = literal.globalMatch(text);
        while (matches.hasNext()) {
            const QString url = matches.next().captured();
            if (url.endsWith(QLatin1Char('/')))
                continue; // a folder prefix that the roster completes
            // mid(6) drops ":/qml/" and mid(9) drops "qrc:/res/" to keep the row names short.
            QTest::newRow(qPrintable(doc.mid(6) + ' ' + url.mid(9))) << doc << qrcToPath(url);
        }
    }
    // Guards against an empty resource tree passing with no rows at all.
    QVERIFY2(documents > 0, "no scene documents in the resources");
}

// Every picture or font a scene document names literally is there and decodes.
void TestResources::sceneReference()
{
    QFETCH(QString, document);
    QFETCH(QString, path);
    QVERIFY2(QFile::exists(path), qPrintable(document + " names a missing " + path));
    // Fonts go through the font database, since the image reader cannot decode them.
    if (path.endsWith(QLatin1String(".ttf"))) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(QFontDatabase::addApplicationFontFromData(f.readAll()) >= 0);
        return;
    }
    QImageReader reader(path);
    QVERIFY2(!reader.read().isNull(), qPrintable(path + ": " + reader.errorString()));
}

void TestResources::gamePicture_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::newRow("meteor1") << ":/res/meteor1.png" << QSize(150, 150);
    QTest::newRow("meteor2") << ":/res/meteor2.png" << QSize(150, 150);
    QTest::newRow("cryptonite1") << ":/res/cryptonite1.png" << QSize(50, 50);
    QTest::newRow("cryptonite2") << ":/res/cryptonite2.png" << QSize(50, 50);
    QTest::newRow("star") << ":/res/star.png" << QSize(50, 50);
    QTest::newRow("perm-error") << ":/res/perm-error.png" << QSize(520, 200);
    QTest::newRow("explosion") << ":/res/explosion.gif" << QSize(275, 275);
    // An invalid size skips the size check; the icon need only be square.
    QTest::newRow("icon") << ":/res/icon.png" << QSize();
}

void TestResources::gamePicture()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    QImageReader reader(path);
    const QImage img = reader.read();
    QVERIFY2(!img.isNull(), qPrintable(path + ": " + reader.errorString()));
    if (size.isValid())
        QCOMPARE(img.size(), size);
    if (path.endsWith(QLatin1String("icon.png")))
        QCOMPARE(img.width(), img.height());
    // drawn over the desktop: the corners must let it through
    QVERIFY(img.hasAlphaChannel());
    QCOMPARE(qAlpha(img.pixel(0, 0)), 0);
}

// The games show the explosion for its ten frames of 60 ms.
void TestResources::explosionTiming()
{
    QVERIFY(QMovie(QStringLiteral(":/res/explosion.gif")).isValid());
    const QList<Frame> frames = readFrames(QStringLiteral(":/res/explosion.gif"));
    QCOMPARE(frames.size(), 10);
    for (const Frame &f : frames) {
        QCOMPARE(f.image.size(), QSize(275, 275));
        QCOMPARE(f.delay, 60);
    }
}

void TestResources::bubbleFont()
{
    const int id =
        QFontDatabase::addApplicationFont(QStringLiteral(":/res/fonts/Kalam-Regular.ttf"));
    QVERIFY(id >= 0);
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    QVERIFY2(families.contains(QStringLiteral("Kalam")), qPrintable(families.join(',')));
}

// The updater keeps its icon in its own resource collection; until that is linked here,
// the source file itself is checked.
void TestResources::updaterIcon()
{
    // ZORB_SOURCE_DIR must be defined by the build.
    const QString onDisk = QStringLiteral(ZORB_SOURCE_DIR "/updater/src/icons/update.png");
    QVERIFY2(QFile::exists(onDisk), qPrintable(onDisk));
    QImage img(onDisk);
    QVERIFY(!img.isNull());
    QVERIFY(img.width() >= 96 && img.height() >= 96);
    // Checked only when the collection is present in this binary.
    if (QFile::exists(QStringLiteral(":/icons/update.png")))
        QVERIFY(!QImage(QStringLiteral(":/icons/update.png")).isNull());
}

QTEST_MAIN(TestResources)
#include "tst_resources.moc"
