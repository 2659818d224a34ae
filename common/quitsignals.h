#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP (a session logging out, Ctrl+C in a terminal) into an
// orderly end of the event loop, so that pending settings are written and the log is closed.
class QuitSignals : public QObject
{
    Q_OBJECT

public:
    // Catches the signals from here on, before any object or event loop exists; they are
    // delivered as quitRequested once a QuitSignals object is created and the event loop runs.
    // False when no pipe could be made (the signals then keep ending the process at once).
    static bool install();

    explicit QuitSignals(QObject *parent = nullptr);
    ~QuitSignals() override;

signals:
    void quitRequested(int signalNumber);

private:
    void readSignal();

    QSocketNotifier *_notifier = nullptr;
};
