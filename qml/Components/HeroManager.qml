import QtQuick

// The roster: the hero whose index is currHero, and no other. Only the shown hero exists, so
// hidden heroes hold no frames, run no timer and hear nothing; a newly chosen hero starts at the
// cursor, at rest. The first hero to show greets with the joke bubble; heroes chosen later do not.
Item {
    id: heroManager

    property int currHero: 0
    // The hero on show (made by the roster), or null for an index that names none.
    property Item shownHero: null
    // Whether a hero has been shown yet, and whether the scene has set the stored hero.
    property bool greeted: false
    property bool ready: false
    // Places the hero keeps off (the program's own windows), in the roster's coordinates.
    property var avoidRects: []
    // What the shown hero draws in the overlay's scene: the sprite (where it has no window of its
    // own) and the joke bubble's place (empty without one), in the roster's coordinates.
    readonly property bool onShow: visible && opacity > 0 && shownHero !== null
    readonly property bool spriteInScene: onShow && shownHero.spriteInScene
    readonly property rect bubbleRect: onShow ? Qt.rect(x + shownHero.bubbleRect.x, y + shownHero.bubbleRect.y, shownHero.bubbleRect.width, shownHero.bubbleRect.height) : Qt.rect(0, 0, 0, 0)
    readonly property list<Component> roster: [zorbulonComponent, wraithEmeraldComponent, wraithPurpleComponent, catComponent, dogComponent, knightComponent, pirateComponent, snowmanComponent, predatorComponent, alienComponent, orcComponent, pirate2Component, knight2Component, trollComponent, troll2Component, candyComponent, birdComponent, kunoichiComponent, ninjaComponent]

    // The shown hero tells the day's joke again.
    function tellJoke() {
        if (shownHero)
            shownHero.tellJoke();
    }

    function gameStarted() {
        if (shownHero)
            shownHero.gameStarted();
    }

    function gameOver(dizzy) {
        if (shownHero)
            shownHero.gameOver(dizzy);
    }

    function showSelected() {
        if (shownHero) {
            shownHero.visible = false;
            shownHero.destroy();
        }
        const component = currHero >= 0 && currHero < roster.length ? roster[currHero] : null;
        shownHero = component ? component.createObject(heroManager, {
                "greet": !greeted
            }) : null;
        if (shownHero) {
            greeted = true;
            shownHero.avoidRects = Qt.binding(() => heroManager.avoidRects);
        }
    }

    onCurrHeroChanged: {
        if (ready)
            showSelected();
    }
    // Made once the scene has set the stored hero, so that no other hero is made first.
    Component.onCompleted: Qt.callLater(() => {
            ready = true;
            showSelected();
        })

    Component {
        id: zorbulonComponent

        Hero {
            objectName: "zorbulon"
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
    }

    Component {
        id: wraithEmeraldComponent

        Hero {
            objectName: "wraithEmerald"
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
    }

    Component {
        id: wraithPurpleComponent

        Hero {
            objectName: "wraithPurple"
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
    }

    Component {
        id: catComponent

        Hero {
            objectName: "cat"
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
    }

    Component {
        id: dogComponent

        Hero {
            objectName: "dog"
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
    }

    Component {
        id: knightComponent

        Hero {
            objectName: "knight"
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
    }

    Component {
        id: pirateComponent

        Hero {
            objectName: "pirate"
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
    }

    Component {
        id: snowmanComponent

        Hero {
            objectName: "snowman"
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
    }

    Component {
        id: predatorComponent

        Hero {
            objectName: "predator"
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
    }

    Component {
        id: alienComponent

        Hero {
            objectName: "alien"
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
    }

    Component {
        id: orcComponent

        Hero {
            objectName: "orc"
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
    }

    Component {
        id: pirate2Component

        Hero {
            objectName: "pirate2"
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
    }

    Component {
        id: knight2Component

        Hero {
            objectName: "knight2"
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
    }

    Component {
        id: trollComponent

        Hero {
            objectName: "troll"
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
    }

    Component {
        id: troll2Component

        Hero {
            objectName: "troll2"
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
    }

    Component {
        id: candyComponent

        Hero {
            objectName: "candy"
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
    }

    Component {
        id: birdComponent

        Hero {
            objectName: "bird"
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
    }

    Component {
        id: kunoichiComponent

        Hero {
            objectName: "kunoichi"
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
    }

    Component {
        id: ninjaComponent

        Hero {
            objectName: "ninja"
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
}
