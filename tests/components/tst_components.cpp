/*
 * Runs the QML component tests under Qt Quick Test. A setup object gives each test engine a
 * HeroControllerDouble offering only heroSize. It also gives two generated solid-colour pictures:
 * a square one of 300 by 300 and a wide one of 200 by 100.
 */
#include <QColor>
#include <QImage>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QUrl>
#include <QtQuickTest>

// Only the property the components read from the hero controller.
class HeroControllerDouble : public QObject
{
    Q_OBJECT
    Q_PROPERTY(float heroSize READ heroSize WRITE setHeroSize NOTIFY heroSizeChanged)

public:
    float heroSize() const { return m_heroSize; }
    void setHeroSize(float value)
    {
        // An equal value returns early, so heroSizeChanged fires only on a real change and
        // bindings are not re-evaluated for nothing.
        if (value == m_heroSize)
            return;
        m_heroSize = value;
        emit heroSizeChanged();
    }

signals:
    void heroSizeChanged();

private:
    float m_heroSize = 1.0f;
};

class Setup : public QObject
{
    Q_OBJECT

public slots:
    // Qt Quick Test calls this before loading the QML tests, so the three names exist when the
    // components first bind to them.
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        QQmlContext *context = engine->rootContext();
        context->setContextProperty(QStringLiteral("heroController"), &m_hero);
        context->setContextProperty(QStringLiteral("squarePicture"),
                                    picture(QStringLiteral("square.png"), QSize(300, 300)));
        context->setContextProperty(QStringLiteral("widePicture"),
                                    picture(QStringLiteral("wide.png"), QSize(200, 100)));
    }

private:
    QUrl picture(const QString &name, const QSize &size)
    {
        const QString path = m_pictures.filePath(name);
        // Each picture is written once into the temporary folder and reused by later engines; the
        // folder and its files go when Setup is destroyed.
        if (!QFileInfo::exists(path)) {
            QImage image(size, QImage::Format_ARGB32);
            image.fill(QColor(200, 40, 40));
            image.save(path);
        }
        return QUrl::fromLocalFile(path);
    }

    HeroControllerDouble m_hero;
    QTemporaryDir m_pictures;
};

QUICK_TEST_MAIN_WITH_SETUP(components, Setup)

#include "tst_components.moc"
