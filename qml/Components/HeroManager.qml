import QtQuick

// The roster: one hero per index, all alive for the whole run; only the one whose index is
// currHero is shown.
Item {
    id: heroManager

    property int currHero: 0

    // The shown hero tells the day's joke again.
    function tellJoke() {
        for (let i = 0; i < children.length; ++i) {
            if (children[i].enabled && children[i].tellJoke)
                children[i].tellJoke();
        }
    }

    function gameStarted() {
        zorbulon.gameStarted();
        wraithEmerald.gameStarted();
        wraithPurple.gameStarted();
        cat.gameStarted();
        dog.gameStarted();
        knight.gameStarted();
        pirate.gameStarted();
        snowman.gameStarted();
        predator.gameStarted();
        alien.gameStarted();
        orc.gameStarted();
        pirate2.gameStarted();
        knight2.gameStarted();
        troll.gameStarted();
        troll2.gameStarted();
        candy.gameStarted();
        bird.gameStarted();
        kunoichi.gameStarted();
        ninja.gameStarted();
    }

    function gameOver() {
        zorbulon.gameOver();
        wraithEmerald.gameOver();
        wraithPurple.gameOver();
        cat.gameOver();
        dog.gameOver();
        knight.gameOver();
        pirate.gameOver();
        snowman.gameOver();
        predator.gameOver();
        alien.gameOver();
        orc.gameOver();
        pirate2.gameOver();
        knight2.gameOver();
        troll.gameOver();
        troll2.gameOver();
        candy.gameOver();
        bird.gameOver();
        kunoichi.gameOver();
        ninja.gameOver();
    }

    Hero {
        id: zorbulon
        objectName: "zorbulon"
        enabled: heroManager.currHero === 0
        visible: enabled
        quoteImg: "qrc:/res/zorbulon/quote.gif"
        boredImg: "qrc:/res/zorbulon/bored.gif"
        leftMouseImg: "qrc:/res/zorbulon/leftmousedown.gif"
        rightMouseImg: "qrc:/res/zorbulon/rightmousedown.gif"
        leftMouseDrag: "qrc:/res/zorbulon/leftmousedrag.gif"
        movingLeftImg: "qrc:/res/zorbulon/moving-left.gif"
        movingRightImg: "qrc:/res/zorbulon/moving-right.gif"
        leftWithLeg: "qrc:/res/zorbulon/left-leg.gif"
        rightWithLeg: "qrc:/res/zorbulon/right-leg.gif"
        goingUpImg: "qrc:/res/zorbulon/up.gif"
        goingDownImg: "qrc:/res/zorbulon/down.gif"
        upLeftArmImg: "qrc:/res/zorbulon/up-left-arm.gif"
        upRightArmImg: "qrc:/res/zorbulon/up-right-arm.gif"
        gameStartImg: "qrc:/res/zorbulon/gamestart.png"
        gameOverImg: "qrc:/res/zorbulon/gameover.png"
    }

    Hero {
        id: wraithEmerald
        objectName: "wraithEmerald"
        enabled: heroManager.currHero === 1
        visible: enabled
        boredImg: "qrc:/res/wraith/wraith_idle.gif"
        leftMouseImg: "qrc:/res/wraith/wraith_left.gif"
        rightMouseImg: "qrc:/res/wraith/wraith_right.gif"
        leftMouseDrag: "qrc:/res/wraith/wraith_left.gif"
        movingLeftImg: "qrc:/res/wraith/wraith_left.gif"
        movingRightImg: "qrc:/res/wraith/wraith_right.gif"
        leftWithLeg: "qrc:/res/wraith/wraith_left.gif"
        rightWithLeg: "qrc:/res/wraith/wraith_right.gif"
        goingUpImg: "qrc:/res/wraith/wraith_idle.gif"
        goingDownImg: "qrc:/res/wraith/wraith_idle.gif"
        upLeftArmImg: "qrc:/res/wraith/wraith_left.gif"
        upRightArmImg: "qrc:/res/wraith/wraith_right.gif"
        gameStartImg: "qrc:/res/wraith/wraith_gamestart.png"
        gameOverImg: "qrc:/res/wraith/wraith_gameover.png"
    }

    Hero {
        id: wraithPurple
        objectName: "wraithPurple"
        enabled: heroManager.currHero === 2
        visible: enabled
        boredImg: "qrc:/res/wraith_purple/wraith_idle.gif"
        leftMouseImg: "qrc:/res/wraith_purple/wraith_left.gif"
        rightMouseImg: "qrc:/res/wraith_purple/wraith_right.gif"
        leftMouseDrag: "qrc:/res/wraith_purple/wraith_left.gif"
        movingLeftImg: "qrc:/res/wraith_purple/wraith_left.gif"
        movingRightImg: "qrc:/res/wraith_purple/wraith_right.gif"
        leftWithLeg: "qrc:/res/wraith_purple/wraith_left.gif"
        rightWithLeg: "qrc:/res/wraith_purple/wraith_right.gif"
        goingUpImg: "qrc:/res/wraith_purple/wraith_idle.gif"
        goingDownImg: "qrc:/res/wraith_purple/wraith_idle.gif"
        upLeftArmImg: "qrc:/res/wraith_purple/wraith_left.gif"
        upRightArmImg: "qrc:/res/wraith_purple/wraith_right.gif"
        gameStartImg: "qrc:/res/wraith_purple/wraith_idle.gif"
        gameOverImg: "qrc:/res/wraith_purple/wraith_idle.gif"
    }

    Hero {
        id: cat
        objectName: "cat"
        enabled: heroManager.currHero === 3
        visible: enabled
        animSpeed: 5
        sizeMultiplier: 2
        boredImg: "qrc:/res/cat/cat_idle.gif"
        leftMouseImg: "qrc:/res/cat/cat_click.gif"
        rightMouseImg: "qrc:/res/cat/cat_run_right.gif"
        leftMouseDrag: "qrc:/res/cat/cat_run_left.gif"
        movingLeftImg: "qrc:/res/cat/cat_run_left.gif"
        movingRightImg: "qrc:/res/cat/cat_run_right.gif"
        leftWithLeg: "qrc:/res/cat/cat_run_left.gif"
        rightWithLeg: "qrc:/res/cat/cat_run_right.gif"
        goingUpImg: "qrc:/res/cat/cat_run_right.gif"
        goingDownImg: "qrc:/res/cat/cat_run_right.gif"
        upLeftArmImg: "qrc:/res/cat/cat_run_left.gif"
        upRightArmImg: "qrc:/res/cat/cat_run_right.gif"
        gameStartImg: "qrc:/res/cat/cat_run_right.gif"
        gameOverImg: "qrc:/res/cat/cat_run_right.gif"
    }

    Hero {
        id: dog
        objectName: "dog"
        enabled: heroManager.currHero === 4
        visible: enabled
        animSpeed: 7
        sizeMultiplier: 2
        boredImg: "qrc:/res/dog/dog_idle.gif"
        leftMouseImg: "qrc:/res/dog/dog_click.gif"
        rightMouseImg: "qrc:/res/dog/dog_run_right.gif"
        leftMouseDrag: "qrc:/res/dog/dog_run_left.gif"
        movingLeftImg: "qrc:/res/dog/dog_run_left.gif"
        movingRightImg: "qrc:/res/dog/dog_run_right.gif"
        leftWithLeg: "qrc:/res/dog/dog_run_left.gif"
        rightWithLeg: "qrc:/res/dog/dog_run_right.gif"
        goingUpImg: "qrc:/res/dog/dog_run_right.gif"
        goingDownImg: "qrc:/res/dog/dog_run_right.gif"
        upLeftArmImg: "qrc:/res/dog/dog_run_left.gif"
        upRightArmImg: "qrc:/res/dog/dog_run_right.gif"
        gameStartImg: "qrc:/res/dog/dog_run_right.gif"
        gameOverImg: "qrc:/res/dog/dog_run_right.gif"
    }

    Hero {
        id: knight
        objectName: "knight"
        enabled: heroManager.currHero === 5
        visible: enabled
        animSpeed: 3
        boredImg: "qrc:/res/knight/knight_idle.gif"
        leftMouseImg: "qrc:/res/knight/knight_click.gif"
        rightMouseImg: "qrc:/res/knight/knight_run_right.gif"
        leftMouseDrag: "qrc:/res/knight/knight_run_left.gif"
        movingLeftImg: "qrc:/res/knight/knight_run_left.gif"
        movingRightImg: "qrc:/res/knight/knight_run_right.gif"
        leftWithLeg: "qrc:/res/knight/knight_run_left.gif"
        rightWithLeg: "qrc:/res/knight/knight_run_right.gif"
        goingUpImg: "qrc:/res/knight/knight_run_right.gif"
        goingDownImg: "qrc:/res/knight/knight_run_right.gif"
        upLeftArmImg: "qrc:/res/knight/knight_run_left.gif"
        upRightArmImg: "qrc:/res/knight/knight_run_right.gif"
        gameStartImg: "qrc:/res/knight/knight_run_right.gif"
        gameOverImg: "qrc:/res/knight/knight_run_right.gif"
    }

    Hero {
        id: pirate
        objectName: "pirate"
        enabled: heroManager.currHero === 6
        visible: enabled
        animSpeed: 3
        boredImg: "qrc:/res/pirate/pirate_idle.gif"
        leftMouseImg: "qrc:/res/pirate/pirate_click.gif"
        rightMouseImg: "qrc:/res/pirate/pirate_run_right.gif"
        leftMouseDrag: "qrc:/res/pirate/pirate_run_left.gif"
        movingLeftImg: "qrc:/res/pirate/pirate_run_left.gif"
        movingRightImg: "qrc:/res/pirate/pirate_run_right.gif"
        leftWithLeg: "qrc:/res/pirate/pirate_run_left.gif"
        rightWithLeg: "qrc:/res/pirate/pirate_run_right.gif"
        goingUpImg: "qrc:/res/pirate/pirate_run_right.gif"
        goingDownImg: "qrc:/res/pirate/pirate_run_right.gif"
        upLeftArmImg: "qrc:/res/pirate/pirate_run_left.gif"
        upRightArmImg: "qrc:/res/pirate/pirate_run_right.gif"
        gameStartImg: "qrc:/res/pirate/pirate_run_right.gif"
        gameOverImg: "qrc:/res/pirate/pirate_run_right.gif"
    }

    Hero {
        id: snowman
        objectName: "snowman"
        enabled: heroManager.currHero === 7
        visible: enabled
        animSpeed: 5
        boredImg: "qrc:/res/snowman/snowman_idle.gif"
        leftMouseImg: "qrc:/res/snowman/snowman_click.gif"
        rightMouseImg: "qrc:/res/snowman/snowman_run_right.gif"
        leftMouseDrag: "qrc:/res/snowman/snowman_run_left.gif"
        movingLeftImg: "qrc:/res/snowman/snowman_run_left.gif"
        movingRightImg: "qrc:/res/snowman/snowman_run_right.gif"
        leftWithLeg: "qrc:/res/snowman/snowman_run_left.gif"
        rightWithLeg: "qrc:/res/snowman/snowman_run_right.gif"
        goingUpImg: "qrc:/res/snowman/snowman_run_right.gif"
        goingDownImg: "qrc:/res/snowman/snowman_run_right.gif"
        upLeftArmImg: "qrc:/res/snowman/snowman_run_left.gif"
        upRightArmImg: "qrc:/res/snowman/snowman_run_right.gif"
        gameStartImg: "qrc:/res/snowman/snowman_run_right.gif"
        gameOverImg: "qrc:/res/snowman/snowman_run_right.gif"
    }

    Hero {
        id: predator
        objectName: "predator"
        enabled: heroManager.currHero === 8
        visible: enabled
        animSpeed: 4
        boredImg: "qrc:/res/predator/predator_idle.gif"
        leftMouseImg: "qrc:/res/predator/predator_click_2.gif"
        rightMouseImg: "qrc:/res/predator/predator_run_right.gif"
        leftMouseDrag: "qrc:/res/predator/predator_run_left.gif"
        movingLeftImg: "qrc:/res/predator/predator_run_left.gif"
        movingRightImg: "qrc:/res/predator/predator_run_right.gif"
        leftWithLeg: "qrc:/res/predator/predator_run_left.gif"
        rightWithLeg: "qrc:/res/predator/predator_run_right.gif"
        goingUpImg: "qrc:/res/predator/predator_run_right.gif"
        goingDownImg: "qrc:/res/predator/predator_run_right.gif"
        upLeftArmImg: "qrc:/res/predator/predator_run_left.gif"
        upRightArmImg: "qrc:/res/predator/predator_run_right.gif"
        gameStartImg: "qrc:/res/predator/predator_run_right.gif"
        gameOverImg: "qrc:/res/predator/predator_run_right.gif"
    }

    Hero {
        id: alien
        objectName: "alien"
        enabled: heroManager.currHero === 9
        visible: enabled
        animSpeed: 4
        boredImg: "qrc:/res/alien/alien_idle.gif"
        leftMouseImg: "qrc:/res/alien/alien_click.gif"
        rightMouseImg: "qrc:/res/alien/alien_run_right.gif"
        leftMouseDrag: "qrc:/res/alien/alien_run_left.gif"
        movingLeftImg: "qrc:/res/alien/alien_run_left.gif"
        movingRightImg: "qrc:/res/alien/alien_run_right.gif"
        leftWithLeg: "qrc:/res/alien/alien_run_left.gif"
        rightWithLeg: "qrc:/res/alien/alien_run_right.gif"
        goingUpImg: "qrc:/res/alien/alien_run_right.gif"
        goingDownImg: "qrc:/res/alien/alien_run_right.gif"
        upLeftArmImg: "qrc:/res/alien/alien_run_left.gif"
        upRightArmImg: "qrc:/res/alien/alien_run_right.gif"
        gameStartImg: "qrc:/res/alien/alien_run_right.gif"
        gameOverImg: "qrc:/res/alien/alien_run_right.gif"
    }

    Hero {
        id: orc
        objectName: "orc"
        enabled: heroManager.currHero === 10
        visible: enabled
        animSpeed: 6
        boredImg: "qrc:/res/orc/orc_idle.gif"
        leftMouseImg: "qrc:/res/orc/orc_click.gif"
        rightMouseImg: "qrc:/res/orc/orc_run_right.gif"
        leftMouseDrag: "qrc:/res/orc/orc_run_left.gif"
        movingLeftImg: "qrc:/res/orc/orc_run_left.gif"
        movingRightImg: "qrc:/res/orc/orc_run_right.gif"
        leftWithLeg: "qrc:/res/orc/orc_run_left.gif"
        rightWithLeg: "qrc:/res/orc/orc_run_right.gif"
        goingUpImg: "qrc:/res/orc/orc_run_right.gif"
        goingDownImg: "qrc:/res/orc/orc_run_right.gif"
        upLeftArmImg: "qrc:/res/orc/orc_run_left.gif"
        upRightArmImg: "qrc:/res/orc/orc_run_right.gif"
        gameStartImg: "qrc:/res/orc/orc_run_right.gif"
        gameOverImg: "qrc:/res/orc/orc_run_right.gif"
    }

    Hero {
        id: pirate2
        objectName: "pirate2"
        enabled: heroManager.currHero === 11
        visible: enabled
        animSpeed: 4
        boredImg: "qrc:/res/pirate_2/pirate_2_idle.gif"
        leftMouseImg: "qrc:/res/pirate_2/pirate_2_click.gif"
        rightMouseImg: "qrc:/res/pirate_2/pirate_2_run_right.gif"
        leftMouseDrag: "qrc:/res/pirate_2/pirate_2_run_left.gif"
        movingLeftImg: "qrc:/res/pirate_2/pirate_2_run_left.gif"
        movingRightImg: "qrc:/res/pirate_2/pirate_2_run_right.gif"
        leftWithLeg: "qrc:/res/pirate_2/pirate_2_run_left.gif"
        rightWithLeg: "qrc:/res/pirate_2/pirate_2_run_right.gif"
        goingUpImg: "qrc:/res/pirate_2/pirate_2_run_right.gif"
        goingDownImg: "qrc:/res/pirate_2/pirate_2_run_right.gif"
        upLeftArmImg: "qrc:/res/pirate_2/pirate_2_run_left.gif"
        upRightArmImg: "qrc:/res/pirate_2/pirate_2_run_right.gif"
        gameStartImg: "qrc:/res/pirate_2/pirate_2_run_right.gif"
        gameOverImg: "qrc:/res/pirate_2/pirate_2_run_right.gif"
    }

    Hero {
        id: knight2
        objectName: "knight2"
        enabled: heroManager.currHero === 12
        visible: enabled
        animSpeed: 3
        boredImg: "qrc:/res/knight_2/knight_2_idle.gif"
        leftMouseImg: "qrc:/res/knight_2/knight_2_click.gif"
        rightMouseImg: "qrc:/res/knight_2/knight_2_run_right.gif"
        leftMouseDrag: "qrc:/res/knight_2/knight_2_run_left.gif"
        movingLeftImg: "qrc:/res/knight_2/knight_2_run_left.gif"
        movingRightImg: "qrc:/res/knight_2/knight_2_run_right.gif"
        leftWithLeg: "qrc:/res/knight_2/knight_2_run_left.gif"
        rightWithLeg: "qrc:/res/knight_2/knight_2_run_right.gif"
        goingUpImg: "qrc:/res/knight_2/knight_2_run_right.gif"
        goingDownImg: "qrc:/res/knight_2/knight_2_run_right.gif"
        upLeftArmImg: "qrc:/res/knight_2/knight_2_run_left.gif"
        upRightArmImg: "qrc:/res/knight_2/knight_2_run_right.gif"
        gameStartImg: "qrc:/res/knight_2/knight_2_run_right.gif"
        gameOverImg: "qrc:/res/knight_2/knight_2_run_right.gif"
    }

    Hero {
        id: troll
        objectName: "troll"
        enabled: heroManager.currHero === 13
        visible: enabled
        animSpeed: 3
        boredImg: "qrc:/res/troll/troll_idle.gif"
        leftMouseImg: "qrc:/res/troll/troll_click.gif"
        rightMouseImg: "qrc:/res/troll/troll_run_right.gif"
        leftMouseDrag: "qrc:/res/troll/troll_run_left.gif"
        movingLeftImg: "qrc:/res/troll/troll_run_left.gif"
        movingRightImg: "qrc:/res/troll/troll_run_right.gif"
        leftWithLeg: "qrc:/res/troll/troll_run_left.gif"
        rightWithLeg: "qrc:/res/troll/troll_run_right.gif"
        goingUpImg: "qrc:/res/troll/troll_run_right.gif"
        goingDownImg: "qrc:/res/troll/troll_run_right.gif"
        upLeftArmImg: "qrc:/res/troll/troll_run_left.gif"
        upRightArmImg: "qrc:/res/troll/troll_run_right.gif"
        gameStartImg: "qrc:/res/troll/troll_run_right.gif"
        gameOverImg: "qrc:/res/troll/troll_run_right.gif"
    }

    Hero {
        id: troll2
        objectName: "troll2"
        enabled: heroManager.currHero === 14
        visible: enabled
        animSpeed: 3
        boredImg: "qrc:/res/troll_2/troll_2_idle.gif"
        leftMouseImg: "qrc:/res/troll_2/troll_2_click.gif"
        rightMouseImg: "qrc:/res/troll_2/troll_2_run_right.gif"
        leftMouseDrag: "qrc:/res/troll_2/troll_2_run_left.gif"
        movingLeftImg: "qrc:/res/troll_2/troll_2_run_left.gif"
        movingRightImg: "qrc:/res/troll_2/troll_2_run_right.gif"
        leftWithLeg: "qrc:/res/troll_2/troll_2_run_left.gif"
        rightWithLeg: "qrc:/res/troll_2/troll_2_run_right.gif"
        goingUpImg: "qrc:/res/troll_2/troll_2_run_right.gif"
        goingDownImg: "qrc:/res/troll_2/troll_2_run_right.gif"
        upLeftArmImg: "qrc:/res/troll_2/troll_2_run_left.gif"
        upRightArmImg: "qrc:/res/troll_2/troll_2_run_right.gif"
        gameStartImg: "qrc:/res/troll_2/troll_2_run_right.gif"
        gameOverImg: "qrc:/res/troll_2/troll_2_run_right.gif"
    }

    Hero {
        id: candy
        objectName: "candy"
        enabled: heroManager.currHero === 15
        visible: enabled
        animSpeed: 3
        boredImg: "qrc:/res/candy/candy_idle.gif"
        leftMouseImg: "qrc:/res/candy/candy_idle.gif"
        rightMouseImg: "qrc:/res/candy/candy_run_right.gif"
        leftMouseDrag: "qrc:/res/candy/candy_run_left.gif"
        movingLeftImg: "qrc:/res/candy/candy_run_left.gif"
        movingRightImg: "qrc:/res/candy/candy_run_right.gif"
        leftWithLeg: "qrc:/res/candy/candy_run_left.gif"
        rightWithLeg: "qrc:/res/candy/candy_run_right.gif"
        goingUpImg: "qrc:/res/candy/candy_run_right.gif"
        goingDownImg: "qrc:/res/candy/candy_run_right.gif"
        upLeftArmImg: "qrc:/res/candy/candy_run_left.gif"
        upRightArmImg: "qrc:/res/candy/candy_run_right.gif"
        gameStartImg: "qrc:/res/candy/candy_run_right.gif"
        gameOverImg: "qrc:/res/candy/candy_run_right.gif"
    }

    Hero {
        id: bird
        objectName: "bird"
        enabled: heroManager.currHero === 16
        visible: enabled
        animSpeed: 1
        sizeMultiplier: 2
        boredImg: "qrc:/res/bird/bird_idle.gif"
        leftMouseImg: "qrc:/res/bird/bird_click.gif"
        rightMouseImg: "qrc:/res/bird/bird_run_right.gif"
        leftMouseDrag: "qrc:/res/bird/bird_run_left.gif"
        movingLeftImg: "qrc:/res/bird/bird_run_left.gif"
        movingRightImg: "qrc:/res/bird/bird_run_right.gif"
        leftWithLeg: "qrc:/res/bird/bird_run_left.gif"
        rightWithLeg: "qrc:/res/bird/bird_run_right.gif"
        goingUpImg: "qrc:/res/bird/bird_run_right.gif"
        goingDownImg: "qrc:/res/bird/bird_run_right.gif"
        upLeftArmImg: "qrc:/res/bird/bird_run_left.gif"
        upRightArmImg: "qrc:/res/bird/bird_run_right.gif"
        gameStartImg: "qrc:/res/bird/bird_run_right.gif"
        gameOverImg: "qrc:/res/bird/bird_run_right.gif"
    }

    Hero {
        id: kunoichi
        objectName: "kunoichi"
        enabled: heroManager.currHero === 17
        visible: enabled
        animSpeed: 3
        sizeMultiplier: 2
        boredImg: "qrc:/res/kunoichi/kunoichi_idle.gif"
        leftMouseImg: "qrc:/res/kunoichi/kunoichi_click.gif"
        rightMouseImg: "qrc:/res/kunoichi/kunoichi_run_right.gif"
        leftMouseDrag: "qrc:/res/kunoichi/kunoichi_run_left.gif"
        movingLeftImg: "qrc:/res/kunoichi/kunoichi_run_left.gif"
        movingRightImg: "qrc:/res/kunoichi/kunoichi_run_right.gif"
        leftWithLeg: "qrc:/res/kunoichi/kunoichi_run_left.gif"
        rightWithLeg: "qrc:/res/kunoichi/kunoichi_run_right.gif"
        goingUpImg: "qrc:/res/kunoichi/kunoichi_run_right.gif"
        goingDownImg: "qrc:/res/kunoichi/kunoichi_run_right.gif"
        upLeftArmImg: "qrc:/res/kunoichi/kunoichi_run_left.gif"
        upRightArmImg: "qrc:/res/kunoichi/kunoichi_run_right.gif"
        gameStartImg: "qrc:/res/kunoichi/kunoichi_run_right.gif"
        gameOverImg: "qrc:/res/kunoichi/kunoichi_run_right.gif"
    }

    Hero {
        id: ninja
        objectName: "ninja"
        enabled: heroManager.currHero === 18
        visible: enabled
        animSpeed: 3
        sizeMultiplier: 2
        boredImg: "qrc:/res/ninja/ninja_idle.gif"
        leftMouseImg: "qrc:/res/ninja/ninja_click.gif"
        rightMouseImg: "qrc:/res/ninja/ninja_run_right.gif"
        leftMouseDrag: "qrc:/res/ninja/ninja_run_left.gif"
        movingLeftImg: "qrc:/res/ninja/ninja_run_left.gif"
        movingRightImg: "qrc:/res/ninja/ninja_run_right.gif"
        leftWithLeg: "qrc:/res/ninja/ninja_run_left.gif"
        rightWithLeg: "qrc:/res/ninja/ninja_run_right.gif"
        goingUpImg: "qrc:/res/ninja/ninja_run_right.gif"
        goingDownImg: "qrc:/res/ninja/ninja_run_right.gif"
        upLeftArmImg: "qrc:/res/ninja/ninja_run_left.gif"
        upRightArmImg: "qrc:/res/ninja/ninja_run_right.gif"
        gameStartImg: "qrc:/res/ninja/ninja_run_right.gif"
        gameOverImg: "qrc:/res/ninja/ninja_run_right.gif"
    }
}
