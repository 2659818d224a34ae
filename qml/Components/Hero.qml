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
    // Places to keep off (the program's own windows, where the user reads and types), in the
    // coordinates of the hero's parent.
    property var avoidRects: []
    // No place beside those windows is free: the hero fades out until one is.
    property bool crowdedOut: false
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
    readonly property bool jokeMissing: !!appController.contentError && !appController.jodText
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

    // The bubble with the day's joke once more, for as long as it takes to read, while the hero
    // goes on reacting. Without a joke there is nothing to tell.
    function tellJoke() {
        const joke = String(appController.jodText);
        if (joke === "")
            return;
        if (quoteChangeTimer.running || qodTimer.running) {
            // Still in the start-up bubble: it ends now, as it would have.
            quoteChangeTimer.stop();
            qodTimer.stop();
            qodTimer.triggered();
        }
        bubbleLoader.active = true;
        bubbleLoader.item.text = joke;
        retellTimer.interval = bubbleLoader.item.showTime(joke);
        retellTimer.restart();
    }

    // The start-up bubble is over (or never began): the hero reacts from now on.
    function endGreeting() {
        quoteChangeTimer.stop();
        bubbleLoader.active = false;
        controllerConnection.enabled = true;
        stillSample.follow();
    }

    function gameStarted() {
        hero.img = gameStartImg;
    }

    // The dizzy picture after a bite or a round without a point; the rest picture after a
    // good round.
    function gameOver(dizzy) {
        hero.img = dizzy ? gameOverImg : boredImg;
    }

    // The hero's place nearest (x, y) at which no pixel of it, turned as far as it turns, lies
    // on a place to keep off: it waits at the window's edge while the cursor is on the window.
    // Null where there is no such place on the screen (a window as large as the screen).
    function clearOf(x, y) {
        const rects = avoidRects;
        if (!rects || rects.length === 0)
            return Qt.point(x, y);
        const w = hero.width, h = hero.height;
        // A turned sprite reaches beyond its box by up to a fifth of its size.
        const m = 4 + 0.21 * Math.max(w, h);
        const hit = function (px, py) {
            for (let i = 0; i < rects.length; ++i) {
                const r = rects[i];
                if (px - m < r.x + r.width && px + w + m > r.x && py - m < r.y + r.height && py + h + m > r.y)
                    return r;
            }
            return null;
        };
        const r = hit(x, y);
        if (!r)
            return Qt.point(x, y);
        // Beside the window, up against it, and all on the screen the hero was headed for.
        const area = ScreenAreas.availableAt(x + root.x + w / 2, y + root.y + h / 2);
        const inside = function (px, py) {
            const left = area.x - root.x, top = area.y - root.y;
            return Qt.point(Math.max(left, Math.min(left + area.width - w, px)), Math.max(top, Math.min(top + area.height - h, py)));
        };
        const places = [inside(r.x - w - m, y), inside(r.x + r.width + m, y), inside(x, r.y - h - m), inside(x, r.y + r.height + m)].filter(p => !hit(p.x, p.y));
        if (places.length === 0)
            return null;
        places.sort((p, q) => (Math.abs(p.x - x) + Math.abs(p.y - y)) - (Math.abs(q.x - x) + Math.abs(q.y - y)));
        return places[0];
    }

    // Every move of the hero goes through here.
    function moveTo(x, y) {
        const p = clearOf(x, y);
        crowdedOut = p === null;
        if (p)
            glide.moveTo(p.x, p.y);
    }

    // A window that opens or moves onto the hero pushes it aside at once, asleep or greeting.
    onAvoidRectsChanged: {
        const p = clearOf(hero.x, hero.y);
        crowdedOut = p === null;
        if (p && (p.x !== hero.x || p.y !== hero.y))
            glide.moveTo(p.x, p.y);
        stillSample.follow();
    }
    // The content server answered that there is no joke while the greeting shows: the bubble
    // goes rather than promise a joke.
    onJokeMissingChanged: {
        if (jokeMissing && quoteChangeTimer.running)
            endGreeting();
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
            root.moveTo(standX(x), standY(y));
            break;
        case "leftdrag":
            root.moveTo(x - 55, y);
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
            // No joke will come (the content server cannot be reached): no bubble at all.
            if (jokeMissing)
                endGreeting();
            return;
        }
        quoteChangeTimer.stop();
        bubbleLoader.active = false;
        sleepAnim.stop();
        hero.img = boredImg;
        root.moveTo(standX(heroController.mouseX), standY(heroController.mouseY));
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

        // The image role chosen by the logic; a hero without a greeting picture greets at rest,
        // so that it is drawn while it speaks.
        property string img: root.quoteImg !== "" ? root.quoteImg : root.boredImg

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
    // It stands next to the hero wherever the hero goes, on the screen the hero is on.
    Loader {
        id: bubbleLoader
        objectName: "bubbleLoader"
        active: true
        sourceComponent: SpeechBubble {
            readonly property point heroCentre: Qt.point(hero.x + hero.width / 2, hero.y + hero.height / 2)

            heroRect: Qt.rect(hero.x, hero.y, hero.width, hero.height)
            screenArea: {
                ScreenAreas.revision;
                const area = ScreenAreas.availableAt(heroCentre.x + root.x, heroCentre.y + root.y);
                return Qt.rect(area.x - root.x, area.y - root.y, area.width, area.height);
            }
            text: qsTr("Here is today's joke of the day!")
        }
    }

    Timer {
        id: quoteChangeTimer
        objectName: "quoteChangeTimer"
        interval: 3000
        running: true
        onTriggered: {
            // A copy: a joke that arrives later does not replace the one shown.
            const joke = String(appController.jodText);
            const bubble = bubbleLoader.item;
            if (joke === "" || !bubble) {
                // No joke to tell: no empty bubble either.
                root.endGreeting();
                return;
            }
            bubble.text = joke;
            qodTimer.interval = bubble.showTime(joke);
            qodTimer.start();
        }
    }

    Timer {
        id: qodTimer
        objectName: "qodTimer"
        interval: 3000
        onTriggered: root.endGreeting()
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
        onTriggered: hero.opacity = Qt.binding(() => root.crowdedOut ? 0 : heroController.heroOpacity / 10)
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
            root.moveTo(pos.x - 50, pos.y - 50);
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
            root.moveTo(standX(heroController.mouseX), standY(heroController.mouseY));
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
            // Never sink below the bottom of the screen, nor onto one of the program's windows.
            const screenHeight = appController.mainScreenHeight;
            const sunk = hero.y + 200 <= screenHeight ? hero.y + 100 : screenHeight - 100;
            const free = clearOf(hero.x, sunk);
            sleepAnim.to = free && free.x === hero.x && free.y === sunk ? sunk : hero.y;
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
            root.moveTo(heroController.mouseX - hero.width / 3 + heroController.heroPunchOffsetX * heroController.heroSize, heroController.mouseY - hero.height / 2 + heroController.heroPunchOffsetY * heroController.heroSize);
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
