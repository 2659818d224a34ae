import QtQuick
import QtTest
import "qrc:/qml/Components"

WindowTestCase {
    id: testCase

    name: "JokeManagerWindow"
    windowName: "JokeManagerWindow"

    function init() {
        appController.jodText = "";
        appController.qodText = "";
        appController.qodAuthor = "";
        appController.contentError = "";
        openWindow();
    }

    // The joke as the bubble has it, line breaks before spaces, shows unbroken.
    function test_showsTheDaysContent() {
        appController.jodText = "I told my computer a joke\n about UDP, but I am not\n sure it got it.";
        appController.qodText = "Well begun is half done.";
        appController.qodAuthor = "Aristotle";
        compare(field("jokeText").text, "I told my computer a joke about UDP, but I am not sure it got it.");
        compare(field("quoteText").text, "Well begun is half done.");
        compare(field("quoteAuthor").text, "\u2014 Aristotle");
    }

    function test_saysWhatIsMissing_data() {
        return [{
                "tag": "not yet",
                "error": "",
                "said": "not arrived yet"
            }, {
                "tag": "fetch failed",
                "error": "Connection refused",
                "said": "could not be fetched today: Connection refused"
            }];
    }

    function test_saysWhatIsMissing(data) {
        appController.contentError = data.error;
        for (const name of ["jokeText", "quoteText"])
            verify(field(name).text.indexOf(data.said) >= 0, field(name).text);
        verify(!field("quoteAuthor").visible);
    }

    function test_tellItAgain() {
        let told = 0;
        const count = () => ++told;
        shown.tellJoke.connect(count);
        mouseClick(field("tellAgainButton"));
        compare(told, 1);
    }

    // The shown hero's bubble comes back with the joke for as long as it takes to read.
    function test_heroTellsTheJokeAgain() {
        appController.jodText = "Knock knock.";
        const roster = createTemporaryObject(rosterComponent, testCase);
        tryVerify(() => roster.shownHero);
        const hero = roster.shownHero;
        for (const name of ["quoteChangeTimer", "qodTimer"]) {
            const timer = findChild(hero, name);
            timer.stop();
            timer.triggered();
        }
        const bubble = findChild(hero, "bubbleLoader");
        verify(!bubble.active);
        roster.tellJoke();
        verify(bubble.active);
        compare(findChild(bubble.item, "bubbleText").text, "Knock knock.");
        compare(findChild(hero, "retellTimer").interval, 3000);
        verify(findChild(hero, "retellTimer").running);
        findChild(hero, "retellTimer").triggered();
        verify(!bubble.active);
    }

    Component {
        id: rosterComponent

        HeroManager {
        }
    }
}
