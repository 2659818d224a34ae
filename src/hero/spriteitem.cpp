#include "hero/spriteitem.h"

#include <QImageReader>
#include <QQmlContext>
#include <QQmlFile>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>
#include <QtMath>

namespace {

// Frames are drawn in bands of at most this many device rows: Qt's raster engine hands every
// blend of 96 rows or more to its thread pool, whose wake-ups cost more than the drawing.
const int BandRows = 48;

// The bands of one frame, sharing the frame's texture.
class FrameNode : public QSGNode
{
public:
    ~FrameNode() override { delete texture; }
    QSGTexture *texture = nullptr;
};

// The natural size of every picture read so far: the header is read once per file.
QHash<QString, QSize> &naturalSizes()
{
    static QHash<QString, QSize> sizes;
    return sizes;
}

SpriteSurface::Factory &surfaceFactory()
{
    static SpriteSurface::Factory factory;
    return factory;
}

} // namespace

void SpriteItem::setSurfaceFactory(SpriteSurface::Factory factory)
{
    surfaceFactory() = std::move(factory);
}

SpriteItem::SpriteItem(QQuickItem *parent) : QQuickItem(parent)
{
    m_onSurface = bool(surfaceFactory());
    if (!m_onSurface)
        setFlag(ItemHasContents);
    m_frameTimer.setSingleShot(true);
    connect(&m_frameTimer, &QTimer::timeout, this, &SpriteItem::nextFrame);
    m_surfaceFlush.setSingleShot(true);
    m_surfaceFlush.setInterval(0);
    connect(&m_surfaceFlush, &QTimer::timeout, this, &SpriteItem::flushSurface);
    m_surfaceTimer.setSingleShot(true);
    m_surfaceTimer.setInterval(0);
    connect(&m_surfaceTimer, &QTimer::timeout, this, [this] {
        if (!m_sceneParent)
            leaveScene();
        else
            updatePolish();
    });
    // Where it stands, turned and faded, is all a surface needs to hear.
    connect(this, &QQuickItem::rotationChanged, this, &SpriteItem::updateSurface);
    connect(this, &QQuickItem::opacityChanged, this, &SpriteItem::updateSurface);
    // Made with a parent (from C++), it joined the scene before this class could hear of it.
    if (parent) {
        watchWindow(window());
        watchAncestors();
    }
}

SpriteItem::~SpriteItem()
{
    // The frames held on the surface go before the surface does.
    m_animation = nullptr;
    m_animations.clear();
}

QSize SpriteItem::frameSize() const
{
    return m_animation ? m_animation->size : QSize();
}

QString SpriteItem::localFile() const
{
    return QQmlFile::urlToLocalFileOrQrc(m_source);
}

void SpriteItem::setSource(const QUrl &source)
{
    const QQmlContext *context = qmlContext(this);
    const QUrl resolved = context && source.isRelative() ? context->resolvedUrl(source) : source;
    if (m_source == resolved)
        return;
    m_source = resolved;

    QSize natural;
    Status status = Null;
    if (!m_source.isEmpty()) {
        const QString file = localFile();
        auto known = naturalSizes().constFind(file);
        if (known != naturalSizes().constEnd()) {
            natural = *known;
        } else {
            natural = QImageReader(file).size();
            if (natural.isValid())
                naturalSizes().insert(file, natural);
        }
        status = natural.isValid() ? Ready : Error;
        if (status == Error)
            qWarning().noquote() << "SpriteItem: cannot read" << m_source.toString();
    }
    useAnimation(nullptr);
    emit sourceChanged();
    if (m_sourceSize != natural) {
        m_sourceSize = natural;
        emit sourceSizeChanged();
    }
    if (m_status != status) {
        m_status = status;
        emit statusChanged();
    }
    requestFrames();
}

void SpriteItem::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    emit activeChanged();
    updateShowing();
}

void SpriteItem::setPlaying(bool playing)
{
    if (m_playing == playing)
        return;
    m_playing = playing;
    emit playingChanged();
    scheduleNextFrame();
}

void SpriteItem::setPaused(bool paused)
{
    if (m_paused == paused)
        return;
    m_paused = paused;
    emit pausedChanged();
    scheduleNextFrame();
}

void SpriteItem::setSpeed(qreal speed)
{
    if (qFuzzyCompare(m_speed, speed) || speed <= 0)
        return;
    m_speed = speed;
    emit speedChanged();
    // The frame on show keeps its remaining time at the old speed; the next ones use the new.
}

void SpriteItem::setCurrentFrame(int frame)
{
    if (frameCount() > 0)
        frame = qBound(0, frame, frameCount() - 1);
    if (m_currentFrame == frame)
        return;
    m_currentFrame = frame;
    m_frameDirty = true;
    emit currentFrameChanged();
    update();
    updateSurface();
    scheduleNextFrame();
}

int SpriteItem::frameDelay(int frame) const
{
    if (!m_animation || frame < 0 || frame >= m_animation->delays.size())
        return 0;
    return m_animation->delays.at(frame);
}

QSize SpriteItem::targetSize() const
{
    const QQuickWindow *shownIn = sceneWindow();
    const qreal ratio = shownIn ? shownIn->effectiveDevicePixelRatio() : 1.0;
    return QSize(qRound(width() * ratio), qRound(height() * ratio));
}

// Visible (its own and its ancestors' visibility), in a shown window, under ancestors that are
// not fully transparent, and active.
void SpriteItem::updateShowing()
{
    const QQuickWindow *shownIn = sceneWindow();
    bool showing = m_active && isVisible() && shownIn && shownIn->isVisible();
    if (m_sceneParent)
        showing = showing && m_sceneParent->isVisible();
    for (QQuickItem *item = sceneParent(); showing && item; item = item->parentItem())
        showing = item->opacity() > 0;
    if (m_showing == showing) {
        updateSurface();
        return;
    }
    m_showing = showing;
    emit showingChanged();
    if (showing) {
        if (m_onSurface && !m_surface) {
            m_surface.reset(surfaceFactory()());
            m_animations.setSurface(m_surface.get());
            if (!m_surface) {
                // The desktop offers none after all: draw in the scene.
                m_onSurface = false;
                setFlag(ItemHasContents);
            }
        }
        if (m_surface && !m_sceneParent)
            m_surfaceTimer.start(); // leaves the scene once this change is over
        requestFrames();
    } else {
        dropFrames();
        update();
    }
    updateSurface();
}

void SpriteItem::watchAncestors()
{
    for (const QMetaObject::Connection &c : std::as_const(m_ancestorConnections))
        disconnect(c);
    m_ancestorConnections.clear();
    if (m_sceneParent)
        m_ancestorConnections << connect(m_sceneParent, &QQuickItem::visibleChanged, this,
                                         &SpriteItem::updateShowing);
    for (QQuickItem *item = sceneParent(); item; item = item->parentItem()) {
        m_ancestorConnections << connect(item, &QQuickItem::opacityChanged, this,
                                         &SpriteItem::updateShowing);
        // Reparenting further up changes the chain.
        m_ancestorConnections << connect(item, &QQuickItem::parentChanged, this,
                                         &SpriteItem::watchAncestors);
    }
    updateShowing();
}

void SpriteItem::watchWindow(QQuickWindow *shownIn)
{
    for (const QMetaObject::Connection &c : std::as_const(m_windowConnections))
        disconnect(c);
    m_windowConnections.clear();
    if (!shownIn)
        return;
    m_windowConnections << connect(shownIn, &QWindow::visibleChanged, this,
                                   &SpriteItem::updateShowing);
    m_windowConnections << connect(shownIn, &QWindow::xChanged, this, &SpriteItem::updateSurface);
    m_windowConnections << connect(shownIn, &QWindow::yChanged, this, &SpriteItem::updateSurface);
}

// On a surface, the item leaves its scene: a scene item that moves makes its window draw a
// frame, even with nothing of it to draw. It keeps its place in the object tree, and its old
// parent stands in for the scene: its window, visibility, opacity and coordinates.
void SpriteItem::leaveScene()
{
    if (m_sceneParent || !m_surface || !parentItem())
        return;
    m_sceneParent = parentItem();
    QQuickWindow *shownIn = window();
    setParentItem(nullptr);
    watchWindow(shownIn);
    watchAncestors();
    requestFrames();
    emit outOfSceneChanged();
}

void SpriteItem::itemChange(ItemChange change, const ItemChangeData &value)
{
    switch (change) {
    case ItemSceneChange:
        QQuickItem::itemChange(change, value);
        if (!m_sceneParent) {
            watchWindow(value.window);
            updateShowing();
        }
        return;
    case ItemParentHasChanged:
        QQuickItem::itemChange(change, value);
        watchAncestors();
        return;
    case ItemVisibleHasChanged:
        QQuickItem::itemChange(change, value);
        updateShowing();
        return;
    default:
        QQuickItem::itemChange(change, value);
        return;
    }
}

void SpriteItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) {
        m_frameDirty = true;
        requestFrames();
        update();
    }
    if (newGeometry.topLeft() != oldGeometry.topLeft())
        m_lastMove.start();
    updateSurface();
}

// Frames are decoded in the polish step before the next frame is drawn, once the source and the
// size it brings along have both settled.
void SpriteItem::requestFrames()
{
    if (!m_showing || m_status != Ready)
        return;
    m_awaitingFrames = true;
    // Out of the scene there is no polish step: the frames are decoded at the next turn of the
    // event loop instead.
    if (m_sceneParent)
        m_surfaceTimer.start();
    else
        polish();
}

void SpriteItem::updatePolish()
{
    m_awaitingFrames = false;
    if (!m_showing || m_status != Ready)
        return;
    const QSize size = targetSize();
    if (size.isEmpty()) {
        useAnimation(nullptr);
        return;
    }
    if (m_animation && m_animation->size != size)
        useAnimation(nullptr); // about to be freed with every other one of the old size
    AnimationCache::Animation *animation =
        m_animations.animation(localFile(), size, m_source.toString());
    if (!animation) {
        if (m_status != Error) {
            m_status = Error;
            emit statusChanged();
        }
        return;
    }
    if (animation != m_animation)
        useAnimation(animation);
    m_animations.show(m_animation);
}

void SpriteItem::useAnimation(AnimationCache::Animation *animation)
{
    const int oldCount = frameCount();
    const QSize oldSize = frameSize();
    m_animation = animation;
    m_frameDirty = true;
    m_frameTimer.stop();
    if (oldCount != frameCount())
        emit frameCountChanged();
    if (oldSize != frameSize())
        emit frameSizeChanged();
    if (m_currentFrame != 0) {
        m_currentFrame = 0;
        emit currentFrameChanged();
    }
    update();
    updateSurface();
    scheduleNextFrame();
}

void SpriteItem::dropFrames()
{
    useAnimation(nullptr);
    m_animations.clear();
}

// Tells the surface the frame on show and where the item stands on the desktop: its top-left
// corner before turning, in device pixels.
void SpriteItem::updateSurface()
{
    if (!m_surface || (m_surfaceDirty && m_surfaceFlush.interval() == 0))
        return;
    // Told once per turn of the event loop, however many of place, turn and frame changed.
    m_surfaceDirty = true;
    m_surfaceFlush.start(0);
}

// While the item moves (a cursor sample every 20 ms), its next frame waits for the next move, so
// that the X server and the compositor get one change instead of two; it shows anyway when no
// move comes.
void SpriteItem::updateSurfaceFrame()
{
    if (!m_surface || m_surfaceDirty)
        return;
    const bool moving = m_lastMove.isValid() && m_lastMove.elapsed() < 40;
    m_surfaceDirty = true;
    m_surfaceFlush.start(moving ? 25 : 0);
}

void SpriteItem::flushSurface()
{
    if (!m_surface || !m_surfaceDirty)
        return;
    m_surfaceDirty = false;
    QQuickWindow *shownIn = sceneWindow();
    // A new picture being decoded: the last frame stays until it comes, rather than the hero
    // vanishing for a moment at every change of animation.
    if (m_showing && shownIn && !m_animation && m_awaitingFrames)
        return;
    if (!m_showing || !m_animation || !m_animation->surfaceId || !shownIn) {
        m_surface->hide();
        return;
    }
    QQuickItem *parent = sceneParent();
    const QPointF inScene = parent ? parent->mapToScene(position()) : position();
    qreal opacity = this->opacity();
    for (QQuickItem *item = parent; item; item = item->parentItem())
        opacity *= item->opacity();
    const qreal ratio = shownIn->devicePixelRatio();
    m_surface->show(m_animation->surfaceId, m_currentFrame,
                    (inScene + QPointF(shownIn->position())) * ratio, rotation(), opacity);
}

void SpriteItem::scheduleNextFrame()
{
    if (!m_showing || !m_playing || m_paused || frameCount() < 2) {
        m_frameTimer.stop();
        return;
    }
    if (!m_frameTimer.isActive())
        m_frameTimer.start(qMax(1, qRound(m_animation->delays.at(m_currentFrame) / m_speed)));
}

void SpriteItem::nextFrame()
{
    if (frameCount() < 2)
        return;
    m_currentFrame = (m_currentFrame + 1) % frameCount();
    m_frameDirty = true;
    emit currentFrameChanged();
    update();
    updateSurfaceFrame();
    scheduleNextFrame();
}

QSGNode *SpriteItem::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    auto *node = static_cast<FrameNode *>(oldNode);
    const QImage *frame = m_showing && m_animation && !m_animation->frames.isEmpty()
                              ? &m_animation->frames.at(m_currentFrame)
                              : nullptr;
    if (!frame || width() <= 0 || height() <= 0) {
        delete node;
        return nullptr;
    }
    if (!node) {
        node = new FrameNode;
        m_frameDirty = true;
    }
    // The bands let go of the frame before only once they all hold the new one.
    QSGTexture *previous = nullptr;
    if (m_frameDirty) {
        previous = node->texture;
        node->texture = window()->createTextureFromImage(*frame);
        m_frameDirty = false;
    }

    const int rows = frame->height();
    const int bands = qMax(1, (rows + BandRows - 1) / BandRows);
    while (node->childCount() > bands)
        delete node->lastChild();
    const qreal scale = height() / rows;
    const auto place = [&](QSGImageNode *image, int band) {
        const int top = band * BandRows;
        const int bandRows = qMin(BandRows, rows - top);
        image->setTexture(node->texture);
        image->setFiltering(smooth() ? QSGTexture::Linear : QSGTexture::Nearest);
        image->setSourceRect(QRectF(0, top, frame->width(), bandRows));
        image->setRect(QRectF(0, top * scale, width(), bandRows * scale));
    };
    int band = 0;
    for (QSGNode *child = node->firstChild(); child; child = child->nextSibling())
        place(static_cast<QSGImageNode *>(child), band++);
    // A band joins the tree only once it has its texture: the renderer looks at it at once.
    for (; band < bands; ++band) {
        QSGImageNode *image = window()->createImageNode();
        place(image, band);
        node->appendChildNode(image);
    }
    delete previous;
    return node;
}

void SpriteItem::releaseResources()
{
    m_frameDirty = true;
}
