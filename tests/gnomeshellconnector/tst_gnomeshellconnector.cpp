/*
 * Checks that a chord in the program's text form, once parsed by KeyChords::parse, converts to the
 * accelerator string GNOME Shell expects.
 */
#include "hero/keychords.h"
#include "platform/gnomeshellconnector.h"

#include <QTest>

// The chords as GNOME Shell's accelerator parser reads them. The shell does not tell left from
// right modifiers; its key names are the X key symbols' names.
class TestGnomeShellConnector : public QObject
{
    Q_OBJECT

private slots:
    void accelerator_data();
    void accelerator();
};

void TestGnomeShellConnector::accelerator_data()
{
    // The chord as the program writes it, and the accelerator expected for it.
    QTest::addColumn<QString>("chord");
    QTest::addColumn<QString>("expected");
    QTest::newRow("default hide chord") << "Left Shift + Left Ctrl + Left Alt + X"
                                        << "<Shift><Control><Alt>x";
    QTest::newRow("right-hand modifiers read as either hand")
        << "Right Shift + Right Ctrl + Right Alt + S"
        << "<Shift><Control><Alt>s";
    QTest::newRow("super and a function key") << "Left Super + F5"
                                              << "<Super>F5";
    QTest::newRow("digit") << "Left Ctrl + 7"
                           << "<Control>7";
    QTest::newRow("punctuation by its symbol name") << "Right Alt + -"
                                                    << "<Alt>minus";
    // The shell takes Prior as the name for PgUp.
    QTest::newRow("named key (Prior is Page_Up's first name)") << "Left Ctrl + PgUp"
                                                               << "<Control>Prior";
    QTest::newRow("arrow") << "Left Alt + Left"
                           << "<Alt>Left";
    // Empty text must parse to an empty chord and give an empty accelerator.
    QTest::newRow("no chord") << ""
                              << "";
}

void TestGnomeShellConnector::accelerator()
{
    QFETCH(QString, chord);
    QFETCH(QString, expected);
    const KeyChords::Chord parsed = KeyChords::parse(chord);
    // Checks the parsing first, so that a wrong accelerator can be traced to the conversion and
    // not to the parser.
    QCOMPARE(parsed.isEmpty(), chord.isEmpty());
    QCOMPARE(GnomeShellConnector::accelerator(parsed), expected);
}

QTEST_GUILESS_MAIN(TestGnomeShellConnector)
#include "tst_gnomeshellconnector.moc"
