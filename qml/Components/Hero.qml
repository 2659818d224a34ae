import QtQuick

// One hero: an animated sprite that follows the cursor reported by heroController, swaps its
// animation by what the cursor does, and opens with the joke bubble. The roster creates one per
// hero and fills in the image roles; every instance runs its logic whether shown or not, so a
// newly shown hero appears at once where its own logic has taken it.
Item {
    id: root

    property string heroState: "idle"
    property int animSpeed: 15
    property int sizeMultiplier: 1
    property double boredX: 0
    property double boredY: 0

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
    // On screen: visible itself and in a window that is shown (the overlay hides while no
    // compositor runs). Only a shown hero decodes and draws its animation.
    readonly property bool shown: visible && Window.visibility !== Window.Hidden

    function gameStarted() {
        hero.img = gameStartImg;
    }

    function gameOver() {
        hero.img = gameOverImg;
    }

    // What a cursor sample at (x, y) does to the hero's place, by state.
    function followCursor(x, y) {
        switch (heroState) {
        case "idle":
        case "moving":
            hero.x = x - heroController.heroPosOffsetX;
            hero.y = y - heroController.heroPosOffsetY;
            break;
        case "leftdrag":
            hero.x = x - 55;
            hero.y = y;
            break;
        case "bored":
            if (x - heroController.heroPosOffsetX !== boredX || y - heroController.heroPosOffsetY !== boredY)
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
    onHeroStateChanged: {
        if (heroState !== "bored")
            sleepAnim.stop();
        stillSample.follow();
    }
    onShownChanged: sizeProbe.measure()

    AnimatedImage {
        id: hero
        objectName: "hero"

        // The image role chosen by the logic. Only a shown hero hands it to the decoder:
        // hidden heroes keep their state but neither decode nor draw frames.
        property string img: root.quoteImg
        // Natural size of the chosen image while hidden, so that positions computed from it
        // match a shown hero's.
        property size hiddenSize: Qt.size(0, 0)
        readonly property size naturalSize: root.shown ? sourceSize : hiddenSize

        source: root.shown ? img : ""
        mipmap: true
        smooth: true
        cache: true
        playing: true
        width: naturalSize.width / 10 * root.k
        height: naturalSize.height / 10 * root.k
        opacity: 0

        Behavior on x  {
            enabled: root.shown
            NumberAnimation {
                duration: heroController.posFollowDelay
                easing.type: Easing.Linear
            }
        }
        Behavior on y  {
            enabled: root.shown
            NumberAnimation {
                duration: heroController.posFollowDelay
                easing.type: Easing.Linear
            }
        }
        Behavior on rotation  {
            enabled: root.shown
            NumberAnimation {
                duration: heroController.fullCursorTurn ? 30 : 100
            }
        }
        Behavior on opacity  {
            enabled: root.shown
            NumberAnimation {
                duration: 200
            }
        }

        onImgChanged: sizeProbe.measure()
        Component.onCompleted: {
            opacityTimer.start();
            initPosTimer.start();
        }
    }

    // Reads the size of a hidden hero's image once per picture and lets the picture go again,
    // so that hidden heroes hold no decoded frames.
    Image {
        id: sizeProbe
        objectName: "sizeProbe"

        property var known: ({})

        function measure() {
            if (root.shown)
                return;
            const url = hero.img;
            if (url === "") {
                hero.hiddenSize = Qt.size(0, 0);
                return;
            }
            let size = known[url];
            if (!size) {
                source = url;
                size = Qt.size(sourceSize.width, sourceSize.height);
                if (status === Image.Ready)
                    known[url] = size;
                source = "";
            }
            hero.hiddenSize = size;
        }

        visible: false
        cache: false
        // Pictures load only once the probe is complete.
        Component.onCompleted: measure()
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

    // The start-up bubble; unloaded for good once the hero starts reacting.
    Loader {
        id: bubbleLoader
        objectName: "bubbleLoader"
        active: true
        sourceComponent: Item {
            property alias text: jodText.text
            property bool jokeShown: false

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
                y: quoteBubble.y + (parent.jokeShown ? 6 : 10) * root.k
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
            hero.x = pos.x - 50;
            hero.y = pos.y - 50;
            hero.rotation = 0;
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
            hero.y = heroController.mouseY - heroController.heroPosOffsetY;
            hero.x = heroController.mouseX - heroController.heroPosOffsetX;
            hero.playing = true;
            hero.rotation = 0;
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
            hero.rotation = 0;
            heroState = "idle";
        }
    }

    Timer {
        id: movingTimer
        objectName: "movingTimer"
        interval: 400
        onTriggered: {
            hero.rotation = 0;
            hero.img = boredImg;
            hero.playing = true;
            heroState = "idle";
        }
    }

    Timer {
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
        property var last: null

        function follow() {
            if (controllerConnection.enabled)
                restart();
        }

        interval: 20
        onTriggered: {
            if (last)
                root.followCursor(last.x, last.y);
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
            stillSample.last = Qt.point(x, y);
            root.followCursor(x, y);
        }

        function onMove(where, angle) {
            if (heroState !== "leftdrag") {
                if (heroController.fullCursorTurn) {
                    const headingLeft = (angle > -180 && angle < -90) || (angle > 90 && angle < 180);
                    hero.img = headingLeft ? upLeftArmImg : upRightArmImg;
                    hero.rotation = angle;
                    movingTimer.restart();
                } else {
                    switch (where) {
                    case 1:
                        hero.img = goingUpImg;
                        hero.rotation = 0;
                        movingTimer.restart();
                        break;
                    case 2:
                        hero.img = goingDownImg;
                        hero.rotation = 0;
                        movingTimer.restart();
                        break;
                    case 3:
                        hero.img = runImage(true);
                        hero.rotation = -20;
                        movingTimer.restart();
                        break;
                    case 4:
                        hero.img = runImage(false);
                        hero.rotation = 20;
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
                    hero.rotation = 20;
                    movingTimer.restart();
                    break;
                case 2:
                    hero.img = runImage(true);
                    hero.rotation = -80;
                    movingTimer.restart();
                    break;
                case 3:
                    hero.img = runImage(false);
                    hero.rotation = -20;
                    movingTimer.restart();
                    break;
                case 4:
                    hero.img = runImage(false);
                    hero.rotation = 80;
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
            hero.rotation = 0;
            boredTimer.restart();
            heroState = "leftdrag";
        }

        function onLeftMouseClicked() {
            hero.speed = animSpeed;
            hero.rotation = 0;
            // The punch offsets scale with the controller's size only.
            hero.y = heroController.mouseY - hero.height / 2 + heroController.heroPunchOffsetY * heroController.heroSize;
            hero.x = heroController.mouseX - hero.width / 3 + heroController.heroPunchOffsetX * heroController.heroSize;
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
