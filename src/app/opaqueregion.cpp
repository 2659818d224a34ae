/*
 * Turns an image into the region of its pixels with alpha of at least 128, scanning each row for
 * runs of such pixels. Vertically repeated runs grow existing rectangles rather than adding new
 * ones. A null image gives an empty region, and one without alpha gives its whole rectangle.
 */
#include "app/opaqueregion.h"

#include <QList>
#include <QRect>

namespace OpaqueRegion {

QRegion of(const QImage &original)
{
    if (original.isNull())
        return QRegion();
    // ARGB32 lets each scan line be read as QRgb values.
    const QImage image =
        original.hasAlphaChannel() ? original.convertToFormat(QImage::Format_ARGB32) : original;
    if (!image.hasAlphaChannel())
        return QRegion(image.rect());

    // A row whose runs equal those of the row above stretches that row's rectangles (the last
    // ones made) instead of adding its own.
    QList<QRect> rects;
    qsizetype previousStart = 0;
    QList<QPair<int, int>> runs, previousRuns;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        runs.clear();
        for (int x = 0; x < image.width();) {
            while (x < image.width() && qAlpha(line[x]) < 128)
                ++x;
            const int start = x;
            while (x < image.width() && qAlpha(line[x]) >= 128)
                ++x;
            if (x > start)
                runs.append({start, x});
        }
        // An empty row never merges and resets previousRuns, so it breaks the chain. Example: rows
        // 0 to 2 each with the run [2,5) give one rectangle spanning x 2..4 and y 0..2.
        if (!runs.isEmpty() && runs == previousRuns) {
            for (qsizetype i = previousStart; i < rects.size(); ++i)
                rects[i].setBottom(y);
            continue;
        }
        previousStart = rects.size();
        for (const auto &run : std::as_const(runs))
            rects.append(QRect(QPoint(run.first, y), QPoint(run.second - 1, y)));
        previousRuns.swap(runs);
    }
    QRegion region;
    region.setRects(rects.constData(), int(rects.size()));
    return region;
}

} // namespace OpaqueRegion
