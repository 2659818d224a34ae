// Feeds a million cursor samples through the hero controller's motion and button rules and
// prints the time one sample takes, for four-way and full-turn mode.
#include "hero/cursorsource.h"
#include "hero/herocontroller.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Replays a precomputed path so that the source itself costs next to nothing.
struct ReplaySource : CursorSource
{
    struct Sample
    {
        QPointF pos;
        bool left;
        bool right;
    };
    std::vector<Sample> samples;
    size_t next = 0;
    size_t current = 0;

    QPointF position() override
    {
        current = next;
        next = (next + 1) % samples.size();
        return samples[current].pos;
    }
    bool leftButtonDown() override { return samples[current].left; }
    bool rightButtonDown() override { return samples[current].right; }
};

// A wandering cursor: runs, pauses, small jitters, presses and drags.
std::vector<ReplaySource::Sample> makePath(size_t count)
{
    std::vector<ReplaySource::Sample> path;
    path.reserve(count);
    double x = 640, y = 400;
    for (size_t i = 0; i < count; ++i) {
        const double t = double(i);
        const bool still = (i / 50) % 4 == 3;
        if (!still) {
            x += 12 * std::sin(t / 37) + (double(i % 7) - 3);
            y += 9 * std::cos(t / 23) + (double(i % 5) - 2);
        }
        const bool left = (i / 200) % 5 == 1;
        const bool right = (i / 300) % 7 == 2;
        path.push_back({QPointF(std::round(x), std::round(y)), left, right});
    }
    return path;
}

double nsPerSample(HeroController &controller, size_t samples)
{
    QElapsedTimer timer;
    timer.start();
    for (size_t i = 0; i < samples; ++i)
        controller.updateMousePos();
    return double(timer.nsecsElapsed()) / double(samples);
}

} // namespace

int main(int argc, char **argv)
{
    // Keep the user's own settings file out of it.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
    QCoreApplication app(argc, argv);

    const size_t samples = 1000000;
    ReplaySource source;
    source.samples = makePath(4096);

    HeroController controller(HeroController::Sampling::Manual);
    controller.setCursorSource(&source);

    nsPerSample(controller, samples / 10); // warm-up
    controller.setFullCursorTurn(false);
    const double fourWay = nsPerSample(controller, samples);
    controller.setFullCursorTurn(true);
    const double fullTurn = nsPerSample(controller, samples);

    std::printf("hero motion: %zu samples per mode\n", samples);
    std::printf("four-way:  %.1f ns per sample\n", fourWay);
    std::printf("full-turn: %.1f ns per sample\n", fullTurn);
    return 0;
}
