import QtQuick

// A speech bubble next to a hero: an oval as large as its text needs (within bounds), the text
// centred in it at a size anyone can read, and a tail whose tip rests on the hero. It stands
// above and to the right of the hero, flips to the left or below where the screen ends there, and
// moves in so that all of it stays on the screen. Placed in the coordinates the hero's box and
// the screen area are given in; the item itself has no size.
Item {
    id: bubble

    // The hero's box, which the tail points at.
    property rect heroRect: Qt.rect(0, 0, 0, 0)
    // The free part of the screen the hero stands on: all of the bubble stays inside it.
    property rect screenArea: Qt.rect(0, 0, 1280, 800)
    // The text as given; line breaks in it are its sender's, and the bubble wraps anew.
    property string text: ""
    // Where the bubble shows: the oval, its outline and the tail.
    readonly property rect area: Qt.rect(shape.x, shape.y, shape.width, shape.height)
    // The oval (without its outline) and the tail's tip, for whoever checks the layout.
    readonly property rect oval: Qt.rect(layout.cx - layout.a, layout.cy - layout.b, 2 * layout.a, 2 * layout.b)
    readonly property point tailTip: Qt.point(layout.tipX, layout.tipY)
    readonly property alias label: label

    // Widths of the text block: the longest joke wraps into a few lines of at most maxTextWidth.
    readonly property real minTextWidth: 90
    readonly property real maxTextWidth: Math.max(minTextWidth, Math.min(380, screenArea.width * 0.45))
    // Room between the text and the outline, the outline's width and the tail's length.
    readonly property real padding: 10
    readonly property real outline: 3.5
    readonly property real tailLength: 24

    // How long a text shows: 3 s for a short line, about 60 ms more for each further character,
    // at most 12 s.
    function showTime(shown) {
        const extra = Math.max(0, String(shown).length - 40);
        return Math.min(12000, 3000 + 60 * extra);
    }

    FontLoader {
        id: kalam

        source: "qrc:/res/fonts/Kalam-Regular.ttf"
    }

    TextMetrics {
        id: natural

        font: label.font
        text: label.text
    }

    // Where everything goes, from the text's size, the hero's box and the screen.
    QtObject {
        id: layout

        // The text block: about five times as wide as high, within the widths above, its lines
        // about equally long (with room for the words to break where they may).
        readonly property real lineHeight: label.fontInfo.pixelSize * 1.6
        readonly property real blockWidth: Math.max(bubble.minTextWidth, Math.min(bubble.maxTextWidth, Math.sqrt(natural.advanceWidth * lineHeight * 5)))
        readonly property int lines: Math.max(1, Math.ceil(natural.advanceWidth / blockWidth))
        readonly property real wrapWidth: Math.ceil(lines === 1 ? natural.advanceWidth + 2 : Math.min(bubble.maxTextWidth, natural.advanceWidth / lines * 1.15 + 10))
        // Half-axes of the oval: the text block's corners lie on an oval √2 times its size; the
        // padding keeps them off the outline, and the oval is never flatter than 3.2 to 1.
        readonly property real a: Math.max(label.contentWidth / Math.SQRT2 + bubble.padding, 40)
        readonly property real b: Math.max(label.contentHeight / Math.SQRT2 + bubble.padding, a / 3.2)
        readonly property real boxWidth: 2 * a + bubble.outline
        readonly property real boxHeight: 2 * b + bubble.outline
        readonly property rect screen: bubble.screenArea
        readonly property rect hero: bubble.heroRect
        // Right of the hero unless the screen ends there (and there is more room on the left).
        readonly property bool right: {
            const tip = hero.x + hero.width * 0.6;
            return tip - boxWidth * 0.15 + boxWidth <= screen.x + screen.width || hero.x + hero.width / 2 < screen.x + screen.width / 2;
        }
        // Above the hero unless the screen ends there.
        readonly property bool above: hero.y + Math.min(hero.height * 0.15, 20) - tailLengthUsed - boxHeight >= screen.y
        readonly property real tailLengthUsed: bubble.tailLength
        // The tip rests on the hero's box, near its top (or bottom) corner on the bubble's side.
        readonly property real tipX: hero.x + hero.width * (right ? 0.6 : 0.4)
        readonly property real tipY: above ? hero.y + Math.min(hero.height * 0.15, 20) : hero.y + hero.height - Math.min(hero.height * 0.15, 20)
        // The oval's box, moved in to stay on the screen.
        readonly property real boxX: Math.max(screen.x + 1, Math.min(screen.x + screen.width - boxWidth - 1, right ? tipX - boxWidth * 0.15 : tipX - boxWidth * 0.85))
        readonly property real boxY: Math.max(screen.y + 1, Math.min(screen.y + screen.height - boxHeight - 1, above ? tipY - tailLengthUsed - boxHeight : tipY + tailLengthUsed))
        readonly property real cx: boxX + boxWidth / 2
        readonly property real cy: boxY + boxHeight / 2
        // Whether the tip lies outside the oval (a tail is drawn).
        readonly property bool tail: Math.pow((tipX - cx) / a, 2) + Math.pow((tipY - cy) / b, 2) > 1
    }

    // The oval and the tail, drawn as one outline.
    Canvas {
        id: shape

        objectName: "bubbleShape"

        readonly property real margin: bubble.outline
        readonly property real fromX: Math.min(layout.boxX, layout.tail ? layout.tipX - margin : layout.boxX)
        readonly property real fromY: Math.min(layout.boxY, layout.tail ? layout.tipY - margin : layout.boxY)
        readonly property real toX: Math.max(layout.boxX + layout.boxWidth, layout.tail ? layout.tipX + margin : 0)
        readonly property real toY: Math.max(layout.boxY + layout.boxHeight, layout.tail ? layout.tipY + margin : 0)
        // Everything the drawing depends on, in its own coordinates: a bubble that only moves
        // along with its hero is not drawn again.
        readonly property string drawn: [layout.cx - x, layout.cy - y, layout.a, layout.b, layout.tipX - x, layout.tipY - y, layout.tail, width, height].join(" ")

        x: Math.floor(fromX)
        y: Math.floor(fromY)
        width: Math.ceil(toX) - x
        height: Math.ceil(toY) - y
        onDrawnChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d");
            ctx.reset();
            const cx = layout.cx - x, cy = layout.cy - y;
            const a = layout.a, b = layout.b;
            const tipX = layout.tipX - x, tipY = layout.tipY - y;
            // The tail leaves the oval where it faces the tip.
            const toward = Math.atan2((tipY - cy) / b, (tipX - cx) / a);
            const half = layout.tail ? 0.2 : 0;
            const steps = 72;
            ctx.beginPath();
            for (let i = 0; i <= steps; ++i) {
                const t = toward + half + (2 * Math.PI - 2 * half) * i / steps;
                const px = cx + a * Math.cos(t), py = cy + b * Math.sin(t);
                if (i === 0)
                    ctx.moveTo(px, py);
                else
                    ctx.lineTo(px, py);
            }
            if (layout.tail)
                ctx.lineTo(tipX, tipY);
            ctx.closePath();
            ctx.fillStyle = "#ffffff";
            ctx.fill();
            ctx.lineJoin = "round";
            ctx.lineWidth = bubble.outline;
            ctx.strokeStyle = "#221a26";
            ctx.stroke();
        }
    }

    Text {
        id: label

        objectName: "bubbleText"
        x: layout.cx - width / 2
        y: layout.cy - contentHeight / 2
        width: layout.wrapWidth
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        text: bubble.text.replace(/\s*\n\s*/g, " ").trim()
        textFormat: Text.PlainText
        color: "#000000"
        font.family: kalam.name
        font.pixelSize: 17
        lineHeight: 1.0
    }
}
