#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

class SpriteSurface;

// The animations a sprite has shown, decoded once at the size it shows them. Frames are read
// with QImageReader::setScaledSize, so that a 427 px GIF shown at 128 px never holds a 427 px
// frame. Animations other than the one on show stay decoded up to a small budget, the least
// recently shown going first; a new size drops them all.
//
// With a surface, each frame goes to the surface as soon as it is read and is not kept here.
class AnimationCache
{
public:
    struct Animation
    {
        // Empty once a surface holds them.
        QList<QImage> frames;
        QSize size;
        int surfaceId = 0;
        QList<int> delays;
        qint64 bytes = 0;
        quint64 lastUse = 0;
    };

    AnimationCache() = default;
    ~AnimationCache();
    AnimationCache(const AnimationCache &) = delete;
    AnimationCache &operator=(const AnimationCache &) = delete;

    // Not owned; it must outlive the frames handed to it, or be unset (which forgets what it
    // holds) before it goes.
    void setSurface(SpriteSurface *surface);

    // The animation of `file` at `size`, decoded now unless held. Null when the file cannot be
    // decoded; `name` says which picture in the warnings.
    Animation *animation(const QString &file, const QSize &size, const QString &name);
    // Marks `shown` as the one on show and drops the least recently shown others beyond the
    // budget.
    void show(Animation *shown);
    // Frees every animation.
    void clear();

private:
    Animation *decode(const QString &file, const QSize &size, const QString &name, bool toSurface);
    void release(Animation *animation);

    QHash<QString, Animation *> _held;
    QSize _size;
    SpriteSurface *_surface = nullptr;
    quint64 _useCounter = 0;
};
