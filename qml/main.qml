import QtQuick
import QtQuick.Window
import Qt.labs.platform as Platform
import Zorbulon
import "Components"
import "Games"

Window {
    id: mainWindow

    // Entries of the tray menu (and of the fallback menu window without a tray), in order.
    readonly property var menuEntries: [{
            "text": qsTr("Settings"),
            "action": () => mainWindow.showSettings()
        }, {
            "text": qsTr("Game Probability"),
            "action": () => mainWindow.showWindow("Windows/GameProbabilityWindow")
        }, {
            "text": qsTr("Offsets"),
            "action": () => mainWindow.showWindow("Windows/OffsetsWindow")
        }, {
            "text": qsTr("Hero Manager"),
            "action": () => mainWindow.showWindow("Windows/HeroManagerWindow")
        }, {
            "text": qsTr("Shortcuts"),
            "action": () => mainWindow.showWindow("Windows/ShortcutsWindow")
        }, {
            "text": qsTr("Joke Manager"),
            "action": () => mainWindow.showWindow("Windows/JokeManagerWindow")
        }, {
            "separator": true
        }, {
            "text": qsTr("Quit"),
            "action": () => Qt.quit()
        }]
    property bool permissionsShown: false
    // The screen a game plays on: the one the cursor is on when it starts.
    property rect gameScreen: Qt.rect(0, 0, appController.mainScreenWidth, appController.mainScreenHeight)
    // Windows of their own, not children of the overlay (they must show while it is hidden), and
    // made on first use: a user who never opens one pays neither for it nor for QtQuick.Controls.
    // Held here by file name, which also keeps them from the garbage collector.
    property var windows: ({})
    // Counts the windows made, for the bindings that go through `windows`.
    property int windowsMade: 0
    // Where the program's own shown windows stand, frames included: the hero keeps off them.
    readonly property var ownWindowRects: {
        windowsMade;
        const rects = [];
        for (const name in windows) {
            const shown = windows[name];
            // Read for the binding: a window that moves, grows or hides places anew.
            const place = [shown.x, shown.y, shown.width, shown.height];
            if (shown.visible && shown.visibility !== Window.Minimized && place[2] > 0)
                rects.push(ScreenAreas.frameOf(shown));
        }
        return rects;
    }
    // The part of the desktop the overlay covers: all of it for a dialog, the game's screen
    // during a game, the joke bubble's place while only the bubble shows (the hero has a window
    // of its own where the desktop allows), and one pixel in the corner while nothing shows. Its
    // picture is as large as the window (4 MB for all of 1280x800). It stays mapped and on top,
    // so that the hero's window keeps its place just below it.
    readonly property rect coveredRect: {
        const width = Screen.desktopAvailableWidth;
        const height = Screen.desktopAvailableHeight;
        if (permissionsShown || heroManager.spriteInScene)
            return Qt.rect(0, 0, width, height);
        if (gameManager.drawsInScene)
            return gameScreen;
        const bubble = heroManager.bubbleRect;
        const left = Math.max(0, Math.floor(bubble.x));
        const top = Math.max(0, Math.floor(bubble.y));
        const right = Math.min(width, Math.ceil(bubble.x + bubble.width));
        const bottom = Math.min(height, Math.ceil(bubble.y + bubble.height));
        if (bubble.width <= 0 || right <= left || bottom <= top)
            return Qt.rect(0, 0, 1, 1);
        return Qt.rect(left, top, right - left, bottom - top);
    }

    // The window of the document `name` ("Windows/SettingsWindow"), made on first use.
    function window(name) {
        let made = windows[name];
        if (made)
            return made;
        const component = Qt.createComponent(name + ".qml");
        made = component.createObject(null);
        if (!made) {
            console.warn("Cannot make the window", name + ":", component.errorString());
            return null;
        }
        if (name.startsWith("Windows/"))
            placeWindow(name, made, Object.keys(windows).filter(n => n.startsWith("Windows/")).length);
        windows[name] = made;
        ++windowsMade;
        connectWindow(name, made);
        return made;
    }

    // A settings window opens where the user left it, or a step beside the one opened before
    // it; its place is stored whenever it goes (hidden, closed, or at quit). The menu window
    // keeps the place the desktop gives it.
    function placeWindow(name, made, order) {
        const place = appController.windowPlace(name, made.width, made.height, order);
        made.x = place.x;
        made.y = place.y;
        made.visibleChanged.connect(() => {
                if (!made.visible)
                    appController.storeWindowPlace(name, made.x, made.y);
            });
    }

    // What the main scene does on each window's signals.
    function connectWindow(name, made) {
        switch (name) {
        case "Windows/SettingsWindow":
            made.pauseHero.connect(() => heroManager.opacity = made.heroPaused ? 1 : 0);
            made.playGames.connect(() => {
                    gameManager.startGame();
                    made.hide();
                });
            made.stopGame.connect(() => gameManager.stopGame());
            break;
        case "Windows/HeroManagerWindow":
            made.heroChanged.connect(heroNr => heroManager.currHero = heroNr);
            break;
        case "Windows/JokeManagerWindow":
            made.tellJoke.connect(() => heroManager.tellJoke());
            break;
        case "Components/MenuWindow":
            made.entries = menuEntries;
            break;
        }
    }

    // Shows a window in its normal state above the others.
    function showWindow(name) {
        const shown = window(name);
        if (shown) {
            shown.showNormal();
            shown.raise();
            shown.requestActivate();
        }
        return shown;
    }

    function showSettings() {
        return showWindow("Windows/SettingsWindow");
    }

    // It steps aside while a full-screen window, the screen saver or a lock covers the desktop.
    // (Without a compositor the window is shaped to what it draws, so it never blackens the
    // desktop.)
    function updateOverlay() {
        visible = permissionsShown || !appController.steppedAside;
    }

    x: coveredRect.x
    y: coveredRect.y
    width: coveredRect.width
    height: coveredRect.height
    visible: false
    title: qsTr("Zorbulon")
    color: "transparent"
    flags: Qt.WindowStaysOnTopHint | Qt.FramelessWindowHint | Qt.WindowTransparentForInput | Qt.WindowDoesNotAcceptFocus | Qt.X11BypassWindowManagerHint
    Component.onCompleted: {
        // Shown once the application controller has the window (and, without a compositor, has
        // shaped it to nothing yet).
        Qt.callLater(updateOverlay);
        trayCheck.start();
    }

    // The scene is the desktop, wherever the window stands (see coveredRect).
    Item {
        id: scene

        x: -mainWindow.x
        y: -mainWindow.y
        width: Screen.desktopAvailableWidth
        height: Screen.desktopAvailableHeight

        HeroManager {
            id: heroManager

            avoidRects: mainWindow.ownWindowRects

            // The stored hero shows from the start; later selections come from the hero manager
            // window.
            Component.onCompleted: currHero = heroController.currentHero
        }

        // The game layer goes with the hero: while the pointer chord has it off, the layer is
        // hidden, its game stopped, and the automatic timer starts none. A hidden overlay (stepped
        // aside for a full-screen window or the screen saver) ends its game the same way.
        GameManager {
            id: gameManager

            x: mainWindow.gameScreen.x
            y: mainWindow.gameScreen.y
            width: mainWindow.gameScreen.width
            height: mainWindow.gameScreen.height
            // The card of a round ended by the hide chord still shows.
            visible: enabled || resultShown
            autoStartAllowed: enabled
            // Without a compositor a game would need a shape for every piece at every frame.
            composited: !appController.shapedMode
            onAboutToStart: mainWindow.gameScreen = appController.screenAt(heroController.mouseX, heroController.mouseY)
            onGameStarted: heroManager.gameStarted()
            onGameFinished: heroManager.gameOver(lastResult && lastResult.dizzy)
        }

        CustomDialog {
            id: messageDialog

            x: scene.width / 2 - 400
            y: scene.height / 2 - 250
            z: 5
            title: qsTr("Permissions Error")
            message: qsTr("Zorbulon cannot read the keyboard on this desktop.\nIt needs an X11 session (or XWayland) with the XInput2 extension.")
            visible: false
            onCompleted: Qt.exit(-1)
        }
    }

    Connections {
        function onPermissionsError() {
            console.warn("Global input cannot be captured: showing the permissions dialog");
            // The window covers the desktop (or the dialog) before it turns into a normal one.
            mainWindow.permissionsShown = true;
            mainWindow.flags = Qt.FramelessWindowHint;
            if (!appController.compositorRunning) {
                // No compositor: shrink the window to the dialog instead of blackening the desktop.
                mainWindow.width = messageDialog.width;
                mainWindow.height = messageDialog.height;
                messageDialog.x = (Screen.width - messageDialog.width) / 2;
                messageDialog.y = (Screen.height - messageDialog.height) / 2;
                mainWindow.x = messageDialog.x;
                mainWindow.y = messageDialog.y;
            }
            messageDialog.visible = true;
            mainWindow.updateOverlay();
        }

        function onPointerOnOff() {
            heroManager.enabled = !heroManager.enabled;
            heroManager.visible = !heroManager.visible;
            gameManager.enabled = !gameManager.enabled;
        }

        target: heroController
    }

    Connections {
        function onAboutToQuit() {
            for (const name in mainWindow.windows) {
                const shown = mainWindow.windows[name];
                if (name.startsWith("Windows/") && shown.visible)
                    appController.storeWindowPlace(name, shown.x, shown.y);
            }
        }

        target: Qt.application
    }

    Connections {
        function onSteppedAsideChanged() {
            mainWindow.updateOverlay();
        }

        function onTrayHostRunningChanged() {
            trayCheck.restart();
        }

        // Said once per text: what the desktop session lacks and how to give it.
        function onSessionNoticeChanged() {
            const dialog = mainWindow.window("Components/SessionNoticeDialog");
            dialog.text = appController.sessionNotice;
            dialog.show();
            dialog.raise();
        }

        // A second start (a double click on the launcher) brings up the settings.
        function onShowSettingsRequested() {
            mainWindow.showSettings();
        }

        target: appController
    }

    // A tray host started together with Zorbulon may appear a moment later, and a panel that
    // restarts is back within a moment: the menu moves into its window only after that time.
    Timer {
        id: trayCheck

        property bool menuInWindow: false

        interval: 3000
        onTriggered: {
            if (!trayIcon.available && !menuInWindow) {
                console.warn("No system tray available: the menu is shown in its own window");
                menuInWindow = true;
                mainWindow.window("Components/MenuWindow").show();
            } else if (trayIcon.available && menuInWindow) {
                console.info("The system tray is back: the menu returns to the tray icon");
                menuInWindow = false;
                mainWindow.window("Components/MenuWindow").hide();
            }
        }
    }

    Platform.SystemTrayIcon {
        id: trayIcon

        // The image is set once the icon is complete, when it loads at once, and only then
        // the icon is shown: shown first, the tray would get an icon without an image.
        visible: false
        Component.onCompleted: {
            icon.source = "qrc:/res/icon.png";
            visible = true;
        }
        tooltip: qsTr("Zorbulon")
        onActivated: smth.open()

        menu: Platform.Menu {
            id: smth

            Instantiator {
                model: mainWindow.menuEntries
                onObjectAdded: (index, object) => smth.insertItem(index, object)
                onObjectRemoved: (index, object) => smth.removeItem(object)

                delegate: Platform.MenuItem {
                    text: modelData.text || ""
                    separator: !!modelData.separator
                    onTriggered: modelData.action()
                }
            }
        }
    }
}
