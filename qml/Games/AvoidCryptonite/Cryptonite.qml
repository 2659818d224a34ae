import QtQuick
import ".."

// Moves 6 px to the right every step. A hit does not stop it: it goes on scoring on every step
// that still touches the cursor until it goes, 500 ms after the first hit.
GameItem {
    pictures: ["qrc:/res/cryptonite1.png", "qrc:/res/cryptonite2.png"]
    onStep: {
        x += 6;
        spin();
        if (x < -11 || x > parent.width || y < 0 || y > parent.height) {
            leave();
            return;
        }
        if (touchesHero()) {
            explode();
            score();
        }
    }
}
