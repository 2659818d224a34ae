import QtQuick
import QtTest
import "qrc:/qml/Components"

// Pause makes the roster transparent: the hero still follows the cursor but neither decodes nor
// draws frames until it is shown again.
Item {
    id: stage

    width: 1280
    height: 1000

    HeroManager {
        id: roster
    }

    TestCase {
        name: "Pause"
        when: windowShown

        function test_pausedHeroDecodesNothing() {
            const zorbulon = findChild(roster, "zorbulon");
            const sprite = findChild(zorbulon, "hero");
            // The start-up bubble ends: the hero reacts to the cursor from now on.
            for (const name of ["quoteChangeTimer", "qodTimer"]) {
                const timer = findChild(zorbulon, name);
                timer.stop();
                timer.triggered();
            }
            tryCompare(findChild(zorbulon, "initPosTimer"), "running", false);
            verify(zorbulon.shown);
            verify(String(sprite.source) !== "");
            roster.opacity = 0;
            verify(!zorbulon.shown);
            compare(String(sprite.source), "");
            compare(sprite.frameCount, 0);
            // It keeps following the cursor while paused.
            heroController.mouseMoved(700, 400);
            tryCompare(sprite, "x", 700 - heroController.heroPosOffsetX);
            roster.opacity = 1;
            verify(zorbulon.shown);
            verify(String(sprite.source) !== "");
        }
    }
}
