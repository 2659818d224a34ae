#include "platform/x11spritesurface.h"

#include <QDebug>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QtMath>

#include <X11/Xlib.h>
#include <xcb/render.h>
#include <xcb/shape.h>
#include <xcb/xcb.h>
#include <xcb/xproto.h>

#include <cmath>
#include <cstring>
#include <utility>

// One line per frame the server is asked to show (a move, a new picture or both); off unless
// switched on, for counting frames.
Q_LOGGING_CATEGORY(lcSpriteFrames, "zorbulon.sprite.frames", QtInfoMsg)

namespace {

// What every surface on the connection shares, found once.
struct ServerFormats
{
    bool usable = false;
    xcb_visualid_t visual = 0;
    xcb_colormap_t colormap = 0;
    xcb_render_pictformat_t argb32 = 0;
    // The screen's own visual (shaped mode) and its picture format, and one bit per pixel.
    xcb_visualid_t rootVisual = 0;
    uint8_t rootDepth = 0;
    xcb_colormap_t rootColormap = 0;
    xcb_render_pictformat_t rootFormat = 0;
    xcb_render_pictformat_t a1 = 0;
    xcb_window_t root = 0;
    QSize rootSize;
};

// The sprites' own connection: Qt's has a reader thread, and every request from this thread
// then hands the connection over and back (futex wake-ups at each cursor sample). Nothing is
// read here but errors, which are drained after each flush.
xcb_connection_t *spriteConnection()
{
    static xcb_connection_t *connection = nullptr;
    static bool tried = false;
    if (tried)
        return connection;
    tried = true;
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->display())
        return nullptr;
    // The display Qt uses, whatever -display or DISPLAY said.
    xcb_connection_t *c = xcb_connect(DisplayString(x11->display()), nullptr);
    if (xcb_connection_has_error(c)) {
        qWarning() << "X11SpriteSurface: cannot connect to the X server; sprites draw in the"
                      " overlay";
        xcb_disconnect(c);
        return nullptr;
    }
    connection = c;
    return connection;
}

void flushAndDrain(xcb_connection_t *c)
{
    xcb_flush(c);
    while (xcb_generic_event_t *event = xcb_poll_for_event(c)) {
        if (event->response_type == 0) {
            const auto *error = reinterpret_cast<xcb_generic_error_t *>(event);
            qWarning() << "X11SpriteSurface: X error" << error->error_code << "on request"
                       << error->major_code << error->minor_code;
        }
        free(event);
    }
}

const ServerFormats &serverFormats(xcb_connection_t *c)
{
    static ServerFormats formats;
    static bool looked = false;
    if (looked)
        return formats;
    looked = true;

    const xcb_query_extension_reply_t *render = xcb_get_extension_data(c, &xcb_render_id);
    if (!render || !render->present) {
        qWarning() << "X11SpriteSurface: the X server lacks XRender; sprites draw in the overlay";
        return formats;
    }
    const xcb_query_extension_reply_t *shape = xcb_get_extension_data(c, &xcb_shape_id);
    if (!shape || !shape->present) {
        qWarning() << "X11SpriteSurface: the X server lacks SHAPE; sprites draw in the overlay";
        return formats;
    }
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    formats.root = screen->root;
    formats.rootVisual = screen->root_visual;
    formats.rootDepth = screen->root_depth;
    formats.rootColormap = screen->default_colormap;
    formats.rootSize = QSize(screen->width_in_pixels, screen->height_in_pixels);
    for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem && !formats.visual;
         xcb_depth_next(&depths)) {
        if (depths.data->depth != 32)
            continue;
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
             xcb_visualtype_next(&visuals)) {
            if (visuals.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR) {
                formats.visual = visuals.data->visual_id;
                break;
            }
        }
    }
    xcb_render_query_pict_formats_reply_t *reply =
        xcb_render_query_pict_formats_reply(c, xcb_render_query_pict_formats(c), nullptr);
    if (reply) {
        for (auto f = xcb_render_query_pict_formats_formats_iterator(reply); f.rem;
             xcb_render_pictforminfo_next(&f)) {
            const xcb_render_directformat_t &d = f.data->direct;
            if (f.data->type != XCB_RENDER_PICT_TYPE_DIRECT)
                continue;
            if (f.data->depth == 32 && d.alpha_mask == 0xff && d.alpha_shift == 24
                && d.red_mask == 0xff && d.red_shift == 16 && d.green_shift == 8
                && d.blue_shift == 0)
                formats.argb32 = f.data->id;
            else if (f.data->depth == 1 && d.alpha_mask == 1 && d.red_mask == 0)
                formats.a1 = f.data->id;
        }
        // The format of the screen's own visual.
        for (auto s = xcb_render_query_pict_formats_screens_iterator(reply); s.rem;
             xcb_render_pictscreen_next(&s)) {
            for (auto d = xcb_render_pictscreen_depths_iterator(s.data); d.rem;
                 xcb_render_pictdepth_next(&d)) {
                for (auto v = xcb_render_pictdepth_visuals_iterator(d.data); v.rem;
                     xcb_render_pictvisual_next(&v)) {
                    if (v.data->visual == formats.rootVisual)
                        formats.rootFormat = v.data->format;
                }
            }
        }
        free(reply);
    }
    // Frames are uploaded as they lie in memory: premultiplied ARGB, least significant byte
    // first.
    const bool byteOrder = xcb_get_setup(c)->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
    if (!formats.visual || !formats.argb32 || !formats.a1 || !formats.rootFormat || !byteOrder) {
        qWarning() << "X11SpriteSurface: no 32-bit ARGB visual; sprites draw in the overlay";
        return formats;
    }
    formats.colormap = xcb_generate_id(c);
    xcb_create_colormap(c, XCB_COLORMAP_ALLOC_NONE, formats.colormap, formats.root, formats.visual);
    formats.usable = true;
    return formats;
}

xcb_render_fixed_t fixed(double value)
{
    return xcb_render_fixed_t(std::lround(value * 65536));
}

xcb_intern_atom_cookie_t askAtom(xcb_connection_t *c, const char *name)
{
    return xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name);
}

xcb_atom_t atom(xcb_connection_t *c, xcb_intern_atom_cookie_t cookie)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return found;
}

// Named, and typed as what it is for compositors: a picture that follows the pointer, as one
// dragged in drag and drop. Their usual rules draw no shadow round such a window, where a
// plain window would show a shadowed box round the sprite.
void setName(xcb_connection_t *c, xcb_window_t window)
{
    const xcb_intern_atom_cookie_t askType = askAtom(c, "_NET_WM_WINDOW_TYPE");
    const xcb_intern_atom_cookie_t askDnd = askAtom(c, "_NET_WM_WINDOW_TYPE_DND");
    const xcb_atom_t type = atom(c, askType);
    const xcb_atom_t dnd = atom(c, askDnd);
    if (type && dnd)
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, type, XCB_ATOM_ATOM, 32, 1, &dnd);
    static const char name[] = "Zorbulon hero";
    static const char windowClass[] = "zorbulon\0Zorbulon";
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        sizeof(name) - 1, name);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                        sizeof(windowClass), windowClass);
}

} // namespace

namespace {

// Every surface alive, for switching modes; and the mode new ones start in.
QList<X11SpriteSurface *> &liveSurfaces()
{
    static QList<X11SpriteSurface *> surfaces;
    return surfaces;
}
bool s_shaped = false;

} // namespace

X11SpriteSurface *X11SpriteSurface::create()
{
    xcb_connection_t *c = spriteConnection();
    if (!c)
        return nullptr;
    const ServerFormats &formats = serverFormats(c);
    if (!formats.usable)
        return nullptr;
    return new X11SpriteSurface(c);
}

X11SpriteSurface::X11SpriteSurface(xcb_connection_t *connection) : _connection(connection)
{
    makeWindow();
    liveSurfaces() << this;
}

void X11SpriteSurface::setShaped(bool shaped)
{
    if (shaped == s_shaped)
        return;
    s_shaped = shaped;
    for (X11SpriteSurface *surface : std::as_const(liveSurfaces()))
        surface->followMode();
}

void X11SpriteSurface::setWindowMade(std::function<void(quintptr)> made)
{
    _windowMade = std::move(made);
    if (_windowMade)
        _windowMade(_window);
}

// One top-level window exactly as large as the frame on show, so that the server and the
// compositor keep and paint nothing screen-sized: an override-redirect window (no window manager
// frame, no focus) that passes every click through (an empty input shape) and shows nothing
// until its first frame gives it a shape. It is made for the mode in force.
void X11SpriteSurface::makeWindow()
{
    xcb_connection_t *c = _connection;
    const ServerFormats &formats = serverFormats(c);
    _windowShaped = s_shaped;
    _window = xcb_generate_id(c);
    // In the order of their mask bits.
    const uint32_t values[] = {XCB_BACK_PIXMAP_NONE, 0, 1,
                               _windowShaped ? formats.rootColormap : formats.colormap};
    xcb_create_window(
        c, _windowShaped ? formats.rootDepth : 32, _window, formats.root, 0, 0, 1, 1, 0,
        XCB_WINDOW_CLASS_INPUT_OUTPUT, _windowShaped ? formats.rootVisual : formats.visual,
        XCB_CW_BACK_PIXMAP | XCB_CW_BORDER_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_COLORMAP,
        values);
    setName(c, _window);
    for (const xcb_shape_kind_t kind : {XCB_SHAPE_SK_INPUT, XCB_SHAPE_SK_BOUNDING})
        xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, kind, XCB_CLIP_ORDERING_UNSORTED, _window, 0, 0,
                             0, nullptr);
    _geometry = QRect();
    _drawn = false;
    // Another connection stacks it: the server must know it first.
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    flushAndDrain(c);
    if (_windowMade)
        _windowMade(_window);
}

// A new window for the new mode shows the frame on show before the old one goes, so that the
// sprite never vanishes or shows a black box on the way.
void X11SpriteSurface::followMode()
{
    if (_windowShaped == s_shaped)
        return;
    const xcb_window_t old = _window;
    const bool wasMapped = _mapped;
    makeWindow();
    _mapped = false;
    if (wasMapped)
        show(_shownId, _shownFrame, _shownTopLeft, _shownRotation, _shownOpacity);
    xcb_destroy_window(_connection, old);
    // The other mode's pictures are not needed now.
    freeScratch();
    flushAndDrain(_connection);
}

X11SpriteSurface::~X11SpriteSurface()
{
    liveSurfaces().removeAll(this);
    for (auto it = _frames.cbegin(); it != _frames.cend(); ++it) {
        for (const uint32_t picture : it->pictures)
            xcb_render_free_picture(_connection, picture);
        for (const uint32_t pixmap : it->pixmaps + it->masks)
            xcb_free_pixmap(_connection, pixmap);
    }
    freeScratch();
    if (_fade)
        xcb_render_free_picture(_connection, _fade);
    if (_gc)
        xcb_free_gc(_connection, _gc);
    xcb_destroy_window(_connection, _window);
    flushAndDrain(_connection);
}

int X11SpriteSurface::addFrame(int id, const QImage &original)
{
    if (original.isNull() || (id && !_frames.contains(id)))
        return 0;
    const QImage image = original.format() == QImage::Format_ARGB32_Premultiplied
                             ? original
                             : original.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QSize size = image.size();
    if (id && _frames.value(id).size != size)
        return 0;
    const ServerFormats &formats = serverFormats(_connection);
    const xcb_pixmap_t pixmap = xcb_generate_id(_connection);
    xcb_create_pixmap(_connection, 32, pixmap, formats.root, size.width(), size.height());
    if (!_gc) {
        _gc = xcb_generate_id(_connection);
        xcb_create_gc(_connection, _gc, pixmap, 0, nullptr);
    }
    // Large frames go up in bands that fit one request.
    const uint32_t maxRequest = xcb_get_maximum_request_length(_connection) * 4;
    const int stride = size.width() * 4;
    const int bandRows = qMax(1, int((maxRequest - 64) / uint32_t(stride)));
    for (int top = 0; top < size.height(); top += bandRows) {
        const int rows = qMin(bandRows, size.height() - top);
        // Rows of the picture are contiguous only without padding: copy row by row if not.
        QByteArray band;
        const uchar *data = image.constScanLine(top);
        if (image.bytesPerLine() != stride) {
            band.resize(stride * rows);
            for (int r = 0; r < rows; ++r)
                std::memcpy(band.data() + r * stride, image.constScanLine(top + r), stride);
            data = reinterpret_cast<const uchar *>(band.constData());
        }
        xcb_put_image(_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, _gc, size.width(), rows, 0,
                      top, 0, 32, stride * rows, data);
    }
    const xcb_render_picture_t picture = xcb_generate_id(_connection);
    xcb_render_create_picture(_connection, picture, pixmap, formats.argb32, 0, nullptr);
    static const char filter[] = "bilinear";
    xcb_render_set_picture_filter(_connection, picture, sizeof(filter) - 1, filter, 0, nullptr);
    // Its outline, thresholded by the server: alpha at least half is opaque.
    const xcb_pixmap_t mask = xcb_generate_id(_connection);
    xcb_create_pixmap(_connection, 1, mask, formats.root, size.width(), size.height());
    const xcb_render_picture_t maskPicture = xcb_generate_id(_connection);
    xcb_render_create_picture(_connection, maskPicture, mask, formats.a1, 0, nullptr);
    xcb_render_composite(_connection, XCB_RENDER_PICT_OP_SRC, picture, XCB_RENDER_PICTURE_NONE,
                         maskPicture, 0, 0, 0, 0, 0, 0, uint16_t(size.width()),
                         uint16_t(size.height()));
    xcb_render_free_picture(_connection, maskPicture);
    flushAndDrain(_connection);
    if (!id) {
        id = _nextId++;
        _frames[id].size = size;
    }
    Frames &frames = _frames[id];
    frames.pixmaps << pixmap;
    frames.pictures << picture;
    frames.masks << mask;
    return id;
}

void X11SpriteSurface::removeFrames(int id)
{
    const Frames frames = _frames.take(id);
    if (frames.pixmaps.isEmpty())
        return;
    if (id == _shownId) {
        // The window's background may be one of them.
        const uint32_t none = XCB_BACK_PIXMAP_NONE;
        xcb_change_window_attributes(_connection, _window, XCB_CW_BACK_PIXMAP, &none);
        _drawn = false;
    }
    for (const uint32_t picture : frames.pictures)
        xcb_render_free_picture(_connection, picture);
    for (const uint32_t pixmap : frames.pixmaps + frames.masks)
        xcb_free_pixmap(_connection, pixmap);
    flushAndDrain(_connection);
}

void X11SpriteSurface::show(int id, int frame, QPointF topLeft, qreal rotation, qreal opacity)
{
    const auto found = _frames.constFind(id);
    if (found == _frames.constEnd() || frame < 0 || frame >= found->pixmaps.size()) {
        hide();
        return;
    }
    // Without a compositor nothing is translucent: shown whole, or not at all.
    if (_windowShaped && opacity <= 0) {
        hide();
        return;
    }
    const qreal drawnOpacity = _windowShaped ? 1.0 : opacity;
    const Frames &frames = *found;
    const QSize size = frames.size;
    _shownTopLeft = topLeft;
    rotation = std::remainder(rotation, 360.0);
    const bool turned = std::abs(rotation) > 0.01;
    QSize area = size;
    if (turned) {
        const qreal radians = qDegreesToRadians(rotation);
        const qreal c = std::abs(std::cos(radians)), s = std::abs(std::sin(radians));
        area = QSize(qCeil(size.width() * c + size.height() * s),
                     qCeil(size.width() * s + size.height() * c));
    }
    // Turned about its centre, as in the scene.
    const QPointF centre = topLeft + QPointF(size.width() / 2.0, size.height() / 2.0);
    const QRect geometry(qRound(centre.x() - area.width() / 2.0),
                         qRound(centre.y() - area.height() / 2.0), area.width(), area.height());

    const bool moved = geometry != _geometry;
    if (moved) {
        uint16_t mask = 0;
        uint32_t values[4];
        int n = 0;
        if (geometry.x() != _geometry.x() || !_geometry.isValid()) {
            mask |= XCB_CONFIG_WINDOW_X;
            values[n++] = uint32_t(geometry.x());
        }
        if (geometry.y() != _geometry.y() || !_geometry.isValid()) {
            mask |= XCB_CONFIG_WINDOW_Y;
            values[n++] = uint32_t(geometry.y());
        }
        if (geometry.size() != _geometry.size()) {
            mask |= XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT;
            values[n++] = uint32_t(area.width());
            values[n++] = uint32_t(area.height());
        }
        xcb_configure_window(_connection, _window, mask, values);
        _geometry = geometry;
    }
    const bool redrawn = !_drawn || id != _shownId || frame != _shownFrame
                         || rotation != _shownRotation || opacity != _shownOpacity;
    if (moved || redrawn)
        qCDebug(lcSpriteFrames) << "Sprite frame shown";
    if (redrawn) {
        draw(frames, frame, area, turned ? rotation : 0, drawnOpacity);
        _drawn = true;
        _shownId = id;
        _shownFrame = frame;
        _shownRotation = rotation;
        _shownOpacity = opacity;
    }
    if (!_mapped) {
        xcb_map_window(_connection, _window);
        _mapped = true;
        // Once per run: the moment a user first sees the hero (start-up is measured by it).
        static bool first = true;
        if (first)
            qInfo() << "X11SpriteSurface: first frame shown";
        first = false;
    }
    flushAndDrain(_connection);
}

// Sets the window's background to the frame (turned, faded, or without its alpha channel for
// the screen's visual, composed on the server) and its shape to the frame's outline, and lets
// the server repaint the window with it.
void X11SpriteSurface::draw(const Frames &frames, int frame, QSize area, qreal rotation,
                            qreal opacity)
{
    uint32_t background = frames.pixmaps.at(frame);
    uint32_t outline = frames.masks.at(frame);
    if (rotation != 0 || opacity < 1 || _windowShaped) {
        ensureScratch(area);
        if (opacity < 1 && (!_fade || opacity != _fadeOpacity)) {
            if (_fade)
                xcb_render_free_picture(_connection, _fade);
            _fade = xcb_generate_id(_connection);
            const uint16_t alpha = uint16_t(qBound(0.0, opacity, 1.0) * 0xffff);
            xcb_render_create_solid_fill(_connection, _fade, {0, 0, 0, alpha});
            _fadeOpacity = opacity;
        }
        // The transform maps the window's pixels back to the frame's: turn back about the
        // centres.
        const qreal radians = qDegreesToRadians(rotation);
        const qreal c = std::cos(radians), s = std::sin(radians);
        const qreal cx = area.width() / 2.0, cy = area.height() / 2.0;
        const qreal sx = frames.size.width() / 2.0, sy = frames.size.height() / 2.0;
        const xcb_render_transform_t transform = {
            fixed(c),  fixed(s), fixed(sx - (c * cx + s * cy)),
            fixed(-s), fixed(c), fixed(sy - (-s * cx + c * cy)),
            fixed(0),  fixed(0), fixed(1)};
        const xcb_render_picture_t source = frames.pictures.at(frame);
        xcb_render_set_picture_transform(_connection, source, transform);
        // Src over the whole area: whatever the frame does not cover becomes transparent (or
        // black without an alpha channel, outside the shape).
        const auto compose = [&](xcb_render_picture_t mask, xcb_render_picture_t target) {
            xcb_render_composite(_connection, XCB_RENDER_PICT_OP_SRC, source, mask, target, 0, 0, 0,
                                 0, 0, 0, uint16_t(area.width()), uint16_t(area.height()));
        };
        if (_windowShaped) {
            compose(XCB_RENDER_PICTURE_NONE, _opaqueScratchPicture);
            background = _opaqueScratch;
        } else {
            compose(opacity < 1 ? _fade : uint32_t(XCB_RENDER_PICTURE_NONE), _scratchPicture);
            background = _scratch;
        }
        if (rotation != 0) {
            compose(XCB_RENDER_PICTURE_NONE, _maskScratchPicture);
            outline = _maskScratch;
        }
    }
    // The picture first, then the shape: what the new shape uncovers is painted with the new
    // picture, so that no pixel outside a frame's outline ever shows.
    xcb_change_window_attributes(_connection, _window, XCB_CW_BACK_PIXMAP, &background);
    xcb_shape_mask(_connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, _window, 0, 0, outline);
    xcb_clear_area(_connection, 0, _window, 0, 0, 0, 0);
}

// Room for composing a picture of `area`, for the window in use and its shape.
void X11SpriteSurface::ensureScratch(QSize area)
{
    if (_scratchSize.width() < area.width() || _scratchSize.height() < area.height()) {
        freeScratch();
        // Some room to spare, so that a turn does not make a new one at every step.
        _scratchSize = area.expandedTo(_scratchSize) + QSize(16, 16);
    }
    const ServerFormats &formats = serverFormats(_connection);
    const auto make = [&](uint32_t &pixmap, uint32_t &picture, uint8_t depth, uint32_t format) {
        if (pixmap)
            return;
        pixmap = xcb_generate_id(_connection);
        xcb_create_pixmap(_connection, depth, pixmap, formats.root, _scratchSize.width(),
                          _scratchSize.height());
        picture = xcb_generate_id(_connection);
        xcb_render_create_picture(_connection, picture, pixmap, format, 0, nullptr);
    };
    if (_windowShaped)
        make(_opaqueScratch, _opaqueScratchPicture, formats.rootDepth, formats.rootFormat);
    else
        make(_scratch, _scratchPicture, 32, formats.argb32);
    make(_maskScratch, _maskScratchPicture, 1, formats.a1);
}

void X11SpriteSurface::freeScratch()
{
    for (auto [pixmap, picture] : {std::pair{&_scratch, &_scratchPicture},
                                   std::pair{&_opaqueScratch, &_opaqueScratchPicture},
                                   std::pair{&_maskScratch, &_maskScratchPicture}}) {
        if (*picture)
            xcb_render_free_picture(_connection, std::exchange(*picture, 0));
        if (*pixmap)
            xcb_free_pixmap(_connection, std::exchange(*pixmap, 0));
    }
}

void X11SpriteSurface::hide()
{
    if (!_mapped)
        return;
    xcb_unmap_window(_connection, _window);
    flushAndDrain(_connection);
    _mapped = false;
}
