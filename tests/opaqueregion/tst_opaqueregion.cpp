/*
 * Tests OpaqueRegion::of, which turns a picture into the region of its pixels with alpha of at
 * least 128. Small pictures are drawn from rows of characters, and each pixel's expected place
 * follows from its character. Rows cover holes, islands, the 127/128 threshold, a premultiplied
 * format and an empty result; a picture without alpha and a null one are checked separately.
 */
#include "app/opaqueregion.h"

#include <QTest>

// Pictures drawn from rows of characters: '#' opaque, '+' mostly opaque (alpha 128), '-' mostly
// transparent (alpha 127), '.' transparent.
static QImage picture(const QStringList &rows)
{
    // Width comes from the first row, so every row must be as long.
    QImage image(int(rows.first().size()), int(rows.size()), QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QChar c = rows.at(y).at(x);
            // 128 and 127 lie on either side of the threshold the region uses.
            const int alpha = c == '#' ? 255 : c == '+' ? 128 : c == '-' ? 127 : 0;
            image.setPixel(x, y, qRgba(200, 40, 40, alpha));
        }
    }
    return image;
}

class TestOpaqueRegion : public QObject
{
    Q_OBJECT

private slots:
    void pixelsInsideAndOutside_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("format");
        // Every pixel's expected place: the character itself says it ('#' and '+' inside).
        QTest::newRow("frame with a hole")
            << QStringList{"#####", "#####", "##.##", "#####"} << "argb32";
        QTest::newRow("hole in the premultiplied format")
            << QStringList{"#####", "##.##", "#####"} << "premultiplied";
        QTest::newRow("two islands and a gap in one row")
            << QStringList{"##...", "##..#", "....#", "#.#.#"} << "argb32";
        QTest::newRow("smoothed edge: half opacity counts, less does not")
            << QStringList{"-+##+-", "-+##+-", "..--.."} << "argb32";
        QTest::newRow("all transparent") << QStringList{"...", "..."} << "argb32";
    }

    void pixelsInsideAndOutside()
    {
        QFETCH(QStringList, rows);
        QFETCH(QString, format);
        QImage image = picture(rows);
        // The conversion keeps each pixel's alpha, so the expected region stays the same.
        if (format == "premultiplied")
            image.convertTo(QImage::Format_ARGB32_Premultiplied);

        const QRegion region = OpaqueRegion::of(image);
        for (int y = 0; y < rows.size(); ++y) {
            for (int x = 0; x < rows.at(y).size(); ++x) {
                const bool opaque = rows.at(y).at(x) == '#' || rows.at(y).at(x) == '+';
                QVERIFY2(region.contains(QPoint(x, y)) == opaque,
                         qPrintable(QStringLiteral("pixel %1,%2 ('%3') %4 the region")
                                        .arg(x)
                                        .arg(y)
                                        .arg(rows.at(y).at(x))
                                        .arg(opaque ? "outside" : "inside")));
            }
        }
        // Nothing beyond the picture.
        QVERIFY(!region.intersects(QRect(-1, -1, image.width() + 2, 1)));
        // The column just right of the picture.
        QVERIFY(!region.intersects(QRect(image.width(), 0, 1, image.height())));
    }

    void pictureWithoutAlphaIsWhole()
    {
        // A format without alpha makes the whole rectangle opaque.
        QImage image(7, 3, QImage::Format_RGB32);
        image.fill(Qt::black);
        QCOMPARE(OpaqueRegion::of(image), QRegion(0, 0, 7, 3));
        // A null image gives an empty region.
        QVERIFY(OpaqueRegion::of(QImage()).isEmpty());
    }
};

QTEST_APPLESS_MAIN(TestOpaqueRegion)
#include "tst_opaqueregion.moc"
