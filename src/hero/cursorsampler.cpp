/*
 * Runs the sampling rhythm over one timer. sampleFast sets the 20 ms period and cancels any
 * wake-up wish; sampleSlowly drops to 250 ms and asks the source for a wake-up; sampled() counts
 * still samples to choose between the two. Each period change is passed to the source through
 * samplingEvery, with 0 when sampling stops. A timeout only emits sampleDue, and the timer exists
 * only after start().
 */
#include "hero/cursorsampler.h"

#include "hero/cursorsource.h"

#include <QTimer>

namespace {

const int SampleIntervalMs = 20;
// The slow rhythm of a resting cursor, and how many still samples (about 200 ms) lead to it.
const int RestingIntervalMs = 250;
const int StillSamplesBeforeRest = 10;

} // namespace

CursorSampler::CursorSampler(QObject *parent) : QObject(parent) {}

void CursorSampler::start()
{
    // A second start keeps the existing timer and its rhythm.
    if (_timer)
        return;
    _timer = new QTimer(this);
    connect(_timer, &QTimer::timeout, this, &CursorSampler::sampleDue);
    sampleFast();
}

void CursorSampler::setSource(CursorSource *source)
{
    if (_source) {
        _source->wakeOnActivity(nullptr);
        _source->samplingEvery(0);
    }
    _source = source;
    if (_timer && _timer->isActive())
        sampleFast();
}

void CursorSampler::setEnabled(bool enabled)
{
    if (_enabled == enabled)
        return;
    _enabled = enabled;
    if (!_timer)
        return;
    if (enabled) {
        sampleFast();
    } else {
        _timer->stop();
        if (_source) {
            _source->wakeOnActivity(nullptr);
            _source->samplingEvery(0);
        }
    }
}

void CursorSampler::sampled(bool still)
{
    if (still) {
        // Only the tenth still sample switches. The counter keeps growing after that, so later
        // still samples don't restart the slow timer.
        if (++_stillSamples == StillSamplesBeforeRest)
            sampleSlowly();
        return;
    }
    // Only a changed sample after a rest restores 20 ms. Before the tenth still sample the rhythm
    // is still fast and only the count is cleared.
    if (_stillSamples >= StillSamplesBeforeRest)
        sampleFast();
    _stillSamples = 0;
}

void CursorSampler::sampleFast()
{
    _stillSamples = 0;
    if (_source)
        _source->wakeOnActivity(nullptr);
    if (_timer && _enabled) {
        _timer->start(SampleIntervalMs);
        if (_source)
            _source->samplingEvery(SampleIntervalMs);
    }
}

void CursorSampler::sampleSlowly()
{
    if (!_timer || !_enabled)
        return;
    _timer->start(RestingIntervalMs);
    if (_source) {
        _source->samplingEvery(RestingIntervalMs);
        _source->wakeOnActivity([this] { wake(); });
    }
}

// Pointer activity while resting: sample at once and go back to the 20 ms rhythm.
void CursorSampler::wake()
{
    if (!_timer || !_enabled)
        return;
    _timer->start(SampleIntervalMs);
    _stillSamples = 0;
    if (_source)
        _source->samplingEvery(SampleIntervalMs);
    emit sampleDue();
}
