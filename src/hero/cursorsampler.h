#pragma once

#include <QObject>

class CursorSource;
class QTimer;

// The rhythm in which the hero reads the cursor: every 20 ms while it changes; after about
// 200 ms of still samples four times a second, with the source asked to wake it at the next
// pointer motion or button event; back to 20 ms at the wake-up or the first changed sample.
// It decides when a sample is due, never what a sample means: the hero controller reads the
// source on sampleDue() and reports each sample back through sampled().
class CursorSampler : public QObject
{
    Q_OBJECT

public:
    explicit CursorSampler(QObject *parent = nullptr);

    // Not owned; null means "no cursor". A new source takes over the current rhythm.
    void setSource(CursorSource *source);
    CursorSource *source() const { return _source; }

    // Starts the timer at the 20 ms rhythm; without it samples come only when asked for.
    void start();
    // False rests everything (no timer, no wake-up wish); true resumes at the 20 ms rhythm.
    void setEnabled(bool enabled);
    bool enabled() const { return _enabled; }

    // What the last sample was: a still one counts towards the slow rhythm, a changed one
    // after a rest brings back the fast rhythm.
    void sampled(bool still);

signals:
    void sampleDue();

private:
    void sampleFast();
    void sampleSlowly();
    void wake();

    QTimer *_timer = nullptr;
    CursorSource *_source = nullptr;
    int _stillSamples = 0;
    bool _enabled = true;
};
