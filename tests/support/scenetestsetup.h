#pragma once

#include "hero/spriteitem.h"

#include <QQmlEngine>
#include <QQmlPropertyMap>
#include <QTemporaryDir>
#include <QVariantHash>

// What every Quick Test runner of the scene needs before its engine exists: the scene's own types
// (a static library does not register them by itself) and a settings store of its own, so that
// the controllers' writes never reach another test's store or a real user's.
class SceneTestSetup
{
public:
    SceneTestSetup()
    {
        qml_register_types_Zorbulon();
        qputenv("XDG_CONFIG_HOME", _config.path().toLocal8Bit());
    }

protected:
    // A stand-in for the application controller holding just the values a test's scene reads.
    static QQmlPropertyMap *appControllerStandIn(QQmlEngine *engine, const QVariantHash &values)
    {
        auto *map = new QQmlPropertyMap(engine);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            map->insert(it.key(), it.value());
        return map;
    }

private:
    QTemporaryDir _config;
};
