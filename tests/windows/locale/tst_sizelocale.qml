import QtQuick
import QtTest
import "../windows"

// Run under a German locale, whose decimal separator is a comma: the size box reads and shows
// numbers with a dot all the same.
WindowTestCase {
    name: "SizeUnderGermanLocale"
    windowName: "SettingsWindow"

    function test_sizeWithADot() {
        compare(Qt.locale().decimalPoint, ",", "the test runs under a comma locale");
        heroController.heroSize = 1.5;
        openWindow();
        const box = field("heroSize");
        compare(box.text, "1.5");
        typeInto(box, "2.5");
        compare(heroController.heroSize, 2.5);
        compare(Number(store.value("heroSettings/0/size")), 2.5);
        typeInto(box, "2,5");
        compare(box.text, "2");
        compare(heroController.heroSize, 2);
    }
}
