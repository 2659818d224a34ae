#include "hero/animationcache.h"

#include "hero/spritesurface.h"

#include <QDebug>
#include <QImageReader>

namespace {

// Animations other than the one shown stay decoded up to this many bytes: enough for all of a
// hero's animations at the usual sizes, so that a cursor going round does not decode again.
const qint64 BudgetBytes = 8 * 1024 * 1024;
// No animation frame shows shorter than one cursor sample.
const int ShortestFrameMs = 20;

} // namespace

AnimationCache::~AnimationCache()
{
    clear();
}

void AnimationCache::setSurface(SpriteSurface *surface)
{
    clear();
    _surface = surface;
}

AnimationCache::Animation *AnimationCache::animation(const QString &file, const QSize &size,
                                                     const QString &name)
{
    if (size != _size) {
        // Another size: every decoded animation is the wrong size now.
        clear();
        _size = size;
    }
    Animation *found = _held.value(file);
    if (found)
        return found;
    found = decode(file, size, name, true);
    if (found)
        _held.insert(file, found);
    return found;
}

void AnimationCache::show(Animation *shown)
{
    if (shown)
        shown->lastUse = ++_useCounter;
    qint64 total = 0;
    for (const Animation *a : std::as_const(_held))
        total += a == shown ? 0 : a->bytes;
    while (total > BudgetBytes) {
        QString oldest;
        quint64 oldestUse = ~quint64(0);
        for (auto it = _held.cbegin(); it != _held.cend(); ++it) {
            if (it.value() != shown && it.value()->lastUse < oldestUse) {
                oldest = it.key();
                oldestUse = it.value()->lastUse;
            }
        }
        Animation *dropped = _held.take(oldest);
        total -= dropped->bytes;
        release(dropped);
    }
}

void AnimationCache::clear()
{
    for (Animation *animation : std::as_const(_held))
        release(animation);
    _held.clear();
    _size = QSize();
}

AnimationCache::Animation *AnimationCache::decode(const QString &file, const QSize &size,
                                                  const QString &name, bool toSurface)
{
    QImageReader reader(file);
    reader.setScaledSize(size);
    auto *animation = new Animation;
    // On a surface each frame goes to the server as soon as it is read, so that a large picture
    // never holds all its frames here; frames the surface cannot keep stay here.
    toSurface = toSurface && _surface;
    QImage frame;
    while (reader.read(&frame)) {
        if (frame.size() != size)
            frame = frame.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        frame.convertTo(QImage::Format_ARGB32_Premultiplied);
        animation->size = frame.size();
        animation->delays << qMax(ShortestFrameMs, reader.nextImageDelay());
        // Frames on the server count too: they are the desktop's memory.
        animation->bytes += frame.sizeInBytes();
        if (toSurface) {
            const int id = _surface->addFrame(animation->surfaceId, frame);
            if (id) {
                animation->surfaceId = id;
            } else {
                qWarning().noquote() << "SpriteItem: the surface cannot keep the frames of" << name;
                release(animation);
                return decode(file, size, name, false);
            }
        } else {
            animation->frames << frame;
        }
        if (!reader.supportsAnimation())
            break;
    }
    if (animation->delays.isEmpty()) {
        qWarning().noquote() << "SpriteItem: cannot decode" << name << ":" << reader.errorString();
        delete animation;
        return nullptr;
    }
    return animation;
}

void AnimationCache::release(Animation *animation)
{
    if (animation->surfaceId && _surface)
        _surface->removeFrames(animation->surfaceId);
    delete animation;
}
