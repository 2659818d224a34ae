/*
 * Keeps one Updater per appcast address inside a lazily created singleton, so callers can reach it
 * by address alone. getUpdater is the single path in: it looks the address up in m_urls and
 * returns the Updater at the same index of m_updaters, creating, configuring and wiring a new one
 * when the address is missing. Every getter and setter below forwards to that Updater, and three
 * signals of each Updater are relayed as the registry's own. The singleton is torn down by a post
 * routine of the application object.
 */
#include "updateregistry.h"

#include "updater.h"

#include <QCoreApplication>
#include <QMutex>

// Guards the instance pointer in both getInstance and destroyInstance.
static QBasicMutex instanceMutex;
static UpdateRegistry *instance = nullptr;

// Creates the registry on first call and registers destroyInstance as a post routine at the same
// moment. Once that routine has run, a later call would build a fresh registry.
UpdateRegistry *UpdateRegistry::getInstance()
{
    const QMutexLocker lock(&instanceMutex);
    if (!instance) {
        instance = new UpdateRegistry;
        // The checkers own windows: they must go while the application object still exists,
        // not in the static destructors after it.
        qAddPostRoutine(&UpdateRegistry::destroyInstance);
    }
    return instance;
}

// Runs as a post routine while the application object is being destroyed. Resetting the pointer
// under the lock keeps getInstance from handing out a deleted object.
void UpdateRegistry::destroyInstance()
{
    const QMutexLocker lock(&instanceMutex);
    delete instance;
    instance = nullptr;
}

UpdateRegistry::~UpdateRegistry()
{
    m_urls.clear();
    // No event loop runs any more at this point, so a deferred deletion would never happen.
    qDeleteAll(m_updaters);
    m_updaters.clear();
}

// Lookup is linear. An address's position in m_urls is the position of its Updater in m_updaters,
// so both lists must be appended and cleared together. For example, after getUpdater("a") and
// getUpdater("b"), a call with "b" finds index 1 and returns m_updaters[1] without creating
// anything.
Updater *UpdateRegistry::getUpdater(const QString &url)
{
    const qsizetype index = m_urls.indexOf(url);
    if (index >= 0)
        return m_updaters.at(index);
    // The new Updater gets no parent. The registry's destructor is what deletes it.
    auto *updater = new Updater;
    updater->setUrl(url);
    m_urls.append(url);
    m_updaters.append(updater);
    // These are signal-to-signal connections: the registry re-emits each Updater signal with the
    // same arguments, so listeners connect once to the registry rather than to every checker.
    connect(updater, &Updater::checkingFinished, this, &UpdateRegistry::checkingFinished);
    connect(updater, &Updater::appcastDownloaded, this, &UpdateRegistry::appcastDownloaded);
    connect(updater, &Updater::downloadFinished, this, &UpdateRegistry::downloadFinished);
    return updater;
}

// Like the other accessors here, a query on an unknown address creates that address's checker with
// default settings rather than failing.
bool UpdateRegistry::usesCustomAppcast(const QString &url)
{
    return getUpdater(url)->customAppcast();
}

bool UpdateRegistry::getNotifyOnUpdate(const QString &url)
{
    return getUpdater(url)->notifyOnUpdate();
}

bool UpdateRegistry::getNotifyOnFinish(const QString &url)
{
    return getUpdater(url)->notifyOnFinish();
}

bool UpdateRegistry::getUpdateAvailable(const QString &url)
{
    return getUpdater(url)->updateAvailable();
}

bool UpdateRegistry::getDownloaderEnabled(const QString &url)
{
    return getUpdater(url)->downloaderEnabled();
}

bool UpdateRegistry::usesCustomInstallProcedures(const QString &url)
{
    return getUpdater(url)->useCustomInstallProcedures();
}

QString UpdateRegistry::getOpenUrl(const QString &url)
{
    return getUpdater(url)->openUrl();
}

QString UpdateRegistry::getChangelog(const QString &url)
{
    return getUpdater(url)->changelog();
}

QString UpdateRegistry::getModuleName(const QString &url)
{
    return getUpdater(url)->moduleName();
}

QString UpdateRegistry::getDownloadUrl(const QString &url)
{
    return getUpdater(url)->downloadUrl();
}

QString UpdateRegistry::getPlatformKey(const QString &url)
{
    return getUpdater(url)->platformKey();
}

QString UpdateRegistry::getLatestVersion(const QString &url)
{
    return getUpdater(url)->latestVersion();
}

QString UpdateRegistry::getModuleVersion(const QString &url)
{
    return getUpdater(url)->moduleVersion();
}

QString UpdateRegistry::getUserAgentString(const QString &url)
{
    return getUpdater(url)->userAgentString();
}

// Starts the check on this address's checker. Results come back through checkingFinished and the
// other relayed signals.
void UpdateRegistry::checkForUpdates(const QString &url)
{
    getUpdater(url)->checkForUpdates();
}

void UpdateRegistry::setDownloadDir(const QString &url, const QString &dir)
{
    getUpdater(url)->setDownloadDir(dir);
}

void UpdateRegistry::setModuleName(const QString &url, const QString &name)
{
    getUpdater(url)->setModuleName(name);
}

void UpdateRegistry::setNotifyOnUpdate(const QString &url, bool notify)
{
    getUpdater(url)->setNotifyOnUpdate(notify);
}

void UpdateRegistry::setNotifyOnFinish(const QString &url, bool notify)
{
    getUpdater(url)->setNotifyOnFinish(notify);
}

void UpdateRegistry::setPlatformKey(const QString &url, const QString &platform)
{
    getUpdater(url)->setPlatformKey(platform);
}

void UpdateRegistry::setModuleVersion(const QString &url, const QString &version)
{
    getUpdater(url)->setModuleVersion(version);
}

void UpdateRegistry::setDownloaderEnabled(const QString &url, bool enabled)
{
    getUpdater(url)->setDownloaderEnabled(enabled);
}

void UpdateRegistry::setUserAgentString(const QString &url, const QString &agent)
{
    getUpdater(url)->setUserAgentString(agent);
}

void UpdateRegistry::setUseCustomAppcast(const QString &url, bool customAppcast)
{
    getUpdater(url)->setUseCustomAppcast(customAppcast);
}

void UpdateRegistry::setUseCustomInstallProcedures(const QString &url, bool custom)
{
    getUpdater(url)->setUseCustomInstallProcedures(custom);
}

void UpdateRegistry::setMandatoryUpdate(const QString &url, bool mandatory_update)
{
    getUpdater(url)->setMandatoryUpdate(mandatory_update);
}

void UpdateRegistry::setBoxesTakeFocus(const QString &url, bool take)
{
    getUpdater(url)->setBoxesTakeFocus(take);
}
