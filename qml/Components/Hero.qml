import QtQuick
import Zorbulon

// One hero: an animated sprite that follows the cursor reported by heroController, swaps its
// animation by what the cursor does, and opens with the joke bubble. The roster creates the shown
// one and fills in the image roles.
Item {
    id: root

    property string heroState: "idle"
    property int animSpeed: 15
    property int sizeMultiplier: 1
    property double boredX: 0
    property double boredY: 0
    // Read once, at creation: true opens with the joke bubble (the first hero of the run); false
    // starts at once at the cursor, at rest (a hero chosen later).
    property bool greet: true

    property string quoteImg: ""
    property string boredImg: ""
    property string leftMouseImg: ""
    property string rightMouseImg: ""
    property string leftMouseDrag: ""
    property string movingLeftImg: ""
    property string movingRightImg: ""
    property string leftWithLeg: ""
    property string rightWithLeg: ""
    property string goingUpImg: ""
    property string goingDownImg: ""
    property string upLeftArmImg: ""
    property string upRightArmImg: ""
    property string gameStartImg: ""
    property string gameOverImg: ""

    readonly property real k: heroController.heroSize * sizeMultiplier
    // On screen: visible, in a window that is shown (the overlay hides while no compositor runs)
    // and not faded out with the roster. Only a shown hero decodes, animates and draws.
    readonly property bool shown: hero.showing
    // Whether the sprite draws in the overlay's scene (where it has no window of its own).
    readonly property bool spriteInScene: !hero.outOfScene
    // Where the joke bubble shows, in the roster's coordinates, with a pixel or two for the
    // smoothed edges; empty without a bubble.
    readonly property rect bubbleRect: {
        const bubble = bubbleLoader.item;
        if (!bubble)
            return Qt.rect(0, 0, 0, 0);
        const r = bubble.area;
        return Qt.rect(x + r.x - 2, y + r.y - 2, r.width + 4, r.height + 4);
    }

    // The bubble with the day's joke once more, for six seconds, while the hero goes on reacting.
    function tellJoke() {
        if (quoteChangeTimer.running || qodTimer.running) {
            // Still in the start-up bubble: it ends now, as it would have.
            quoteChangeTimer.stop();
            qodTimer.stop();
            qodTimer.triggered();
        }
        bubbleLoader.active = true;
        bubbleLoader.item.jokeShown = true;
        bubbleLoader.item.text = String(appController.jodText);
        retellTimer.restart();
    }

    function gameStarted() {
        hero.img = gameStartImg;
    }

    function gameOver() {
        hero.img = gameOverImg;
    }

    // Where the hero stands for a cursor at (x, y): at the cursor by the hero's offsets, or
    // just below and right of it where its window would take the cursor's clicks.
    function standX(x) {
        return heroController.keepOffCursor ? x + 4 : x - heroController.heroPosOffsetX;
    }
    function standY(y) {
        return heroController.keepOffCursor ? y + 4 : y - heroController.heroPosOffsetY;
    }

    // What a cursor sample at (x, y) does to the hero's place, by state.
    function followCursor(x, y) {
        switch (heroState) {
        case "idle":
        case "moving":
            glide.moveTo(standX(x), standY(y));
            break;
        case "leftdrag":
            glide.moveTo(x - 55, y);
            break;
        case "bored":
            if (standX(x) !== boredX || standY(y) !== boredY)
                heroState = "idle";
            break;
        }
    }

    function runImage(left) {
        if (left)
            return heroController.mouseDist > heroController.movementThreshold ? movingLeftImg : leftWithLeg;
        return heroController.mouseDist > heroController.movementThreshold ? movingRightImg : rightWithLeg;
    }

    // A hero that wakes up or starts anything else stops sinking, so the fall does not drag it
    // away from the cursor it follows again.
    Component.onCompleted: {
        opacityTimer.start();
        if (greet) {
            initPosTimer.start();
            return;
        }
        quoteChangeTimer.stop();
        bubbleLoader.active = false;
        sleepAnim.stop();
        hero.img = boredImg;
        glide.moveTo(standX(heroController.mouseX), standY(heroController.mouseY));
        controllerConnection.enabled = true;
    }
    onHeroStateChanged: {
        if (heroState !== "bored")
            sleepAnim.stop();
        stillSample.follow();
    }

    // Decoded at the size it is shown; positions use the picture's natural size, known whether
    // it is shown or not.
    SpriteItem {
        id: hero
        objectName: "hero"

        // The image role chosen by the logic.
        property string img: root.quoteImg

        source: img
        smooth: true
        playing: true
        width: sourceSize.width / 10 * root.k
        height: sourceSize.height / 10 * root.k
        opacity: 0

        Behavior on opacity  {
            enabled: root.shown
            NumberAnimation {
                duration: 200
            }
        }
    }

    // The hero glides to where the logic puts it: linearly over the follow delay, and it turns
    // over 30 ms (full turn) or 100 ms, a step at each cursor sample. A hero that is not shown
    // jumps.
    Glide {
        id: glide
        objectName: "glide"

        target: hero
        followDelay: root.shown ? heroController.posFollowDelay : 0
        turnDuration: root.shown ? (heroController.fullCursorTurn ? 30 : 100) : 0
    }

    NumberAnimation {
        id: sleepAnim
        objectName: "sleepAnim"
        target: hero
        property: "y"
        to: 50
        duration: 1000
        running: true
    }

    // The start-up bubble, unloaded once the hero starts reacting; back for a joke told again.
    Loader {
        id: bubbleLoader
        objectName: "bubbleLoader"
        active: true
        sourceComponent: Item {
            property alias text: jodText.text
            property bool jokeShown: false
            // What it covers: the picture's box and that of the leaning text.
            readonly property rect area: {
                const turn = jodText.rotation * Math.PI / 180;
                const cos = Math.abs(Math.cos(turn));
                const sin = Math.abs(Math.sin(turn));
                const textWidth = jodText.width * cos + jodText.height * sin;
                const textHeight = jodText.width * sin + jodText.height * cos;
                const textX = jodText.x + (jodText.width - textWidth) / 2;
                const textY = jodText.y + (jodText.height - textHeight) / 2;
                const left = Math.min(quoteBubble.x, textX);
                const top = Math.min(quoteBubble.y, textY);
                const right = Math.max(quoteBubble.x + quoteBubble.width, textX + textWidth);
                const bottom = Math.max(quoteBubble.y + quoteBubble.height, textY + textHeight);
                return Qt.rect(left, top, right - left, bottom - top);
            }

            Image {
                id: quoteBubble
                objectName: "quoteBubble"
                source: "qrc:/res/talk-bubble.png"
                z: 4
                x: hero.x + 15 * root.k
                y: hero.y - 20 * root.k
                width: sourceSize.width / 6 * root.k
                height: sourceSize.height / 7 * root.k
            }

            FontLoader {
                id: kalam
                source: "qrc:/res/fonts/Kalam-Regular.ttf"
            }

            Text {
                id: jodText
                objectName: "jodText"
                z: 5
                x: quoteBubble.x + (parent.jokeShown ? 11.3 : 7) * root.k
                // A joke sits in the middle of the oval (centre 14 units down), never above the
                // first line's place: tilted, a top line would reach over the oval's edge.
                y: quoteBubble.y + (parent.jokeShown ? Math.max(6 * root.k, 14 * root.k - height / 2) : 10 * root.k)
                // A long joke wraps inside the bubble instead of running across the desktop.
                width: quoteBubble.width - 2 * (x - quoteBubble.x)
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                rotation: 6
                color: "#000000"
                font.family: kalam.name
                font.pixelSize: Math.max(1, 2.5 * root.k)
                text: qsTr("Here is today's joke of the day!")
            }
        }
    }

    Timer {
        id: quoteChangeTimer
        objectName: "quoteChangeTimer"
        interval: 3000
        running: true
        onTriggered: {
            const bubble = bubbleLoader.item;
            if (bubble) {
                bubble.jokeShown = true;
                // A copy: a joke that arrives later does not replace the one shown.
                bubble.text = String(appController.jodText);
            }
            qodTimer.start();
        }
    }

    Timer {
        id: qodTimer
        objectName: "qodTimer"
        interval: 3000
        onTriggered: {
            bubbleLoader.active = false;
            controllerConnection.enabled = true;
            stillSample.follow();
        }
    }

    Timer {
        id: retellTimer
        objectName: "retellTimer"
        interval: 6000
        onTriggered: bubbleLoader.active = false
    }

    Timer {
        id: opacityTimer
        objectName: "opacityTimer"
        interval: 50
        onTriggered: hero.opacity = Qt.binding(() => heroController.heroOpacity / 10)
    }

    Timer {
        id: initPosTimer
        objectName: "initPosTimer"
        interval: 50
        onTriggered: {
            hero.speed = 1;
            hero.playing = true;
            clickTimer.stop();
            movingTimer.stop();
            boredTimer.stop();
            sleepAnim.stop();
            const pos = heroController.setHeroPos();
            glide.moveTo(pos.x - 50, pos.y - 50);
            glide.turnTo(0);
            stillSample.follow();
        }
    }

    Timer {
        id: clickTimer
        objectName: "clickTimer"
        interval: 500
        onTriggered: {
            hero.img = boredImg;
            hero.speed = 1;
            glide.moveTo(standX(heroController.mouseX), standY(heroController.mouseY));
            hero.playing = true;
            glide.turnTo(0);
            heroState = "idle";
            boredTimer.start();
        }
    }

    Timer {
        id: dragTimer
        objectName: "dragTimer"
        interval: 1000
        onTriggered: {
            hero.img = boredImg;
            hero.speed = 1;
            glide.turnTo(0);
            heroState = "idle";
        }
    }

    // Restarted at every sample while the cursor moves.
    Countdown {
        id: movingTimer
        objectName: "movingTimer"
        interval: 400
        onTriggered: {
            glide.turnTo(0);
            hero.img = boredImg;
            hero.playing = true;
            heroState = "idle";
        }
    }

    // Restarted at every sample while the cursor moves.
    Countdown {
        id: boredTimer
        objectName: "boredTimer"
        interval: heroController.boredInterval
        onTriggered: {
            boredX = hero.x;
            boredY = hero.y;
            // Never sink below the bottom of the screen.
            const screenHeight = appController.mainScreenHeight;
            sleepAnim.to = hero.y + 200 <= screenHeight ? hero.y + 100 : screenHeight - 100;
            sleepAnim.restart();
            hero.img = boredImg;
            hero.playing = true;
            heroState = "bored";
        }
    }

    // The controller raises nothing for a sample in which nothing changed. Whatever makes such a
    // still sample act differently (a new state or position, the reactions switched on, new
    // offsets) replays one a sample period later, as the next sample would have done.
    Timer {
        id: stillSample
        objectName: "stillSample"

        // The position of the last sample raised: the controller's until the first arrives.
        property bool sampled: false
        property real lastX: 0
        property real lastY: 0

        function follow() {
            if (controllerConnection.enabled)
                restart();
        }

        interval: 20
        onTriggered: {
            if (sampled)
                root.followCursor(lastX, lastY);
            else
                root.followCursor(heroController.mouseX, heroController.mouseY);
        }
    }

    // Handlers in the order the controller raises them within one cursor sample.
    Connections {
        id: controllerConnection
        objectName: "controllerConnection"
        target: heroController
        enabled: false

        function onHeroPosOffsetXChanged() {
            stillSample.follow();
        }

        function onHeroPosOffsetYChanged() {
            stillSample.follow();
        }

        function onMouseMoved(x, y) {
            stillSample.lastX = x;
            stillSample.lastY = y;
            stillSample.sampled = true;
            root.followCursor(x, y);
        }

        function onMove(where, angle) {
            if (heroState !== "leftdrag") {
                if (heroController.fullCursorTurn) {
                    const headingLeft = (angle > -180 && angle < -90) || (angle > 90 && angle < 180);
                    hero.img = headingLeft ? upLeftArmImg : upRightArmImg;
                    glide.turnTo(angle);
                    movingTimer.restart();
                } else {
                    switch (where) {
                    case 1:
                        hero.img = goingUpImg;
                        glide.turnTo(0);
                        movingTimer.restart();
                        break;
                    case 2:
                        hero.img = goingDownImg;
                        glide.turnTo(0);
                        movingTimer.restart();
                        break;
                    case 3:
                        hero.img = runImage(true);
                        glide.turnTo(-20);
                        movingTimer.restart();
                        break;
                    case 4:
                        hero.img = runImage(false);
                        glide.turnTo(20);
                        movingTimer.restart();
                        break;
                    }
                }
            }
            heroState = "moving";
            boredTimer.restart();
        }

        function onStrafe(where) {
            // A punch is not interrupted by a diagonal twitch of the cursor.
            if (clickTimer.running)
                return;
            if (heroState !== "leftdrag") {
                switch (where) {
                case 1:
                    hero.img = runImage(true);
                    glide.turnTo(20);
                    movingTimer.restart();
                    break;
                case 2:
                    hero.img = runImage(true);
                    glide.turnTo(-80);
                    movingTimer.restart();
                    break;
                case 3:
                    hero.img = runImage(false);
                    glide.turnTo(-20);
                    movingTimer.restart();
                    break;
                case 4:
                    hero.img = runImage(false);
                    glide.turnTo(80);
                    movingTimer.restart();
                    break;
                }
            }
            heroState = "moving";
            boredTimer.restart();
        }

        function onLeftMouseDragged() {
            hero.img = leftMouseDrag;
            dragTimer.start();
            glide.turnTo(0);
            boredTimer.restart();
            heroState = "leftdrag";
        }

        function onLeftMouseClicked() {
            hero.speed = animSpeed;
            glide.turnTo(0);
            // The punch offsets scale with the controller's size only.
            glide.moveTo(heroController.mouseX - hero.width / 3 + heroController.heroPunchOffsetX * heroController.heroSize, heroController.mouseY - hero.height / 2 + heroController.heroPunchOffsetY * heroController.heroSize);
            clickTimer.interval = 500;
            clickTimer.restart();
            boredTimer.restart();
            movingTimer.stop();
            hero.img = leftMouseImg;
            hero.playing = true;
            heroState = "leftclick";
        }

        function onRightMouseClicked() {
            hero.img = rightMouseImg;
            hero.speed = 15;
            hero.playing = true;
            boredTimer.restart();
            clickTimer.restart();
            heroState = "rightclick";
        }
    }
}
