import QtQuick
import ".."
import "../GameFunctions.js" as GameFunctions

// Drifts by (randX, randY) every step until it leaves the overlay or is hit; a hit meteor
// stops, explodes and scores once.
GameItem {
    id: meteor

    // Pixels per step, truncated toward zero: from -9 to 9, never 0.
    property int randX: Math.trunc(GameFunctions.produceRandomPosition(-10, 10))
    property int randY: Math.trunc(GameFunctions.produceRandomPosition(-10, 10))

    pictures: ["qrc:/res/meteor1.png", "qrc:/res/meteor2.png"]
    onStep: {
        x += randX;
        y += randY;
        spin();
        if (x > parent.width || x < 0 || y < 0 || y > parent.height) {
            leave();
            return;
        }
        if (touchesHero()) {
            stop();
            explode();
            score();
            console.log("overlap");
        }
    }
}
